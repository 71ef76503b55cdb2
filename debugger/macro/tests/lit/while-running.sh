# while-running.sh OUT MARKER THEN -- COMMAND...: runs COMMAND with its standard output
# into OUT; once a line equal to MARKER has come, runs the shell command THEN (the
# variable first holds COMMAND's process id) while COMMAND goes on, then takes the rest of
# its output and ends with COMMAND's status. Nothing waits on a clock: the wait for the
# marker is a read, and COMMAND cannot end before its output is taken.
set -u
out=$1 marker=$2 then=$3
shift 4
fifo=$out.fifo
rm -f "$fifo"
mkfifo "$fifo"
"$@" > "$fifo" &
first=$!
exec 3< "$fifo"
: > "$out"
while IFS= read -r line <&3; do
  printf '%s\n' "$line" >> "$out"
  [ "$line" = "$marker" ] && break
done
first=$first sh -c "$then"
cat <&3 >> "$out"
exec 3<&-
wait "$first"
status=$?
rm -f "$fifo"
exit $status
