# frame.sh ASM (DIRECTIVE NAME:SIZE)...: the runner's --frame options for the debug places
# that the directives of ASM give the names: an argument's place is fp plus the 16-bit
# place, a local's fp minus it.
asm=$1
shift
while [ $# -gt 1 ]; do
  kind=$1 name=${2%:*} size=${2#*:}
  shift 2
  place=$(awk -v k="$kind" -v n="\"$name\"" '$1 == k { for (i = 2; i <= NF; i++) if ($i == n) print $4 }' "$asm")
  [ -n "$place" ] || { echo "frame.sh: no $kind for $name" >&2; exit 1; }
  place=$((0x${place%H}))
  if [ "$kind" = CLOCAL ]; then echo "--frame -$place:$size"
  elif [ $place -ge 32768 ]; then echo "--frame -$((65536 - place)):$size"
  else echo "--frame +$place:$size"; fi
done
