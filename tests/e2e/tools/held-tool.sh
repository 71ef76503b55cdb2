#!/bin/sh
# held-tool.sh REAL WORD STARTED HOLD ARGS...: stands in for the tool REAL. When one of ARGS
# is WORD, it writes its process id to the fifo STARTED and waits for a line on the fifo
# HOLD before it runs REAL; a test thus stops a build inside that step, or lets it go on,
# without waiting on a clock. Every other run is REAL's at once.
real=$1 word=$2 started=$3 hold=$4
shift 4
for a; do
  if [ "$a" = "$word" ]; then
    echo $$ > "$started"
    read -r line < "$hold"
    break
  fi
done
exec "$real" "$@"
