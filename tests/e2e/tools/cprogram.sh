#!/bin/sh
# cprogram.sh BIN LIB CHIPS [--far] [--with "OPTIONS"] [--sets "SETS"] [--link "OPTIONS"]
# [--chip CHIP] SOURCE NAME:SIZE...: builds the C
# program SOURCE as a user would under each option set, each in a folder of its own under
# the current one, runs each on the simulator and prints the runner's stop and values once:
# every build must give the same. The option sets are /Od, the default, /Og, /Om, /Ot and
# /Orp on M610, and /ML at /Od and at the default on M620; with --far all five on M620 under
# /ML. --with adds OPTIONS to every set; --sets builds only the SETS named (as below);
# --link adds OPTIONS to every link; --chip builds the sets of M610 for CHIP, a small-model
# chip of the same memory map. Each is built by Tarn, which must stay silent;
# for the first set a second run of Tarn in another folder must write the same assembly
# file (no name of the driver's private folder may show); the assembler and the linker
# must stay silent too. Each set's intermediate file is also compiled by Yorva with the
# marker /TARN (which runs the marker-only optimisation steps as well), in the folder
# "marker" beside it, with Yorva reporting nothing; where that code differs, it is run and
# must give the same values. A set whose code (past the header's comments) is that of an
# earlier set on the same chip takes that set's values without being run again. A set
# named for SOURCE in c-programs-faults.txt beside this script is left out (a compiler
# fault not mended yet).
set -e
bin=$1 lib=$2 chips=$3
shift 3
far=no with= only= link= small=M610
while :; do
  case $1 in
    --far) far=yes; shift ;;
    --chip) small=$2; shift 2 ;;
    --with) with=$2; shift 2 ;;
    --sets) only=$2; shift 2 ;;
    --link) link=$2; shift 2 ;;
    *) break ;;
  esac
done
source=$1
shift
name=$(basename "$source" .c)
faults=$(dirname "$0")/c-programs-faults.txt
PATH=$bin:$PATH
export PATH
prints=
for p in "$@"; do prints="$prints --print $p"; done

fail() { echo "cprogram: $1" >&2; cat "$2" >&2; exit 1; }

# The options of OPTIONS... that Tarn routes to Yorva.
second_pass_options() {
  for o in "$@"; do
    case $o in
      /SD|/Om|/Ot|/Od|/Ol|/Oa|/Og|/MS|/ML|/LE|/SYS|/Za|/near|/far|/Lv|/Zs|/ZA2|/nofar|/\$nsout|/Orp|/Orpn|/SL*|/W[0-9]*)
        printf '%s\n' "$o" ;;
    esac
  done
}

# link_and_run: $name.asm of the current folder assembled, linked and run on $chip; its
# values in values.out.
link_and_run() {
  env DCL="$chips" Kasmo "$name.asm" /SD > kasmo.out || fail "Kasmo failed" kasmo.out
  grep -q "Errors   : 0" kasmo.out && grep -q "Warnings : 0" kasmo.out || fail "Kasmo reported" kasmo.out
  env SORVI="$lib/Zq-J5-100/$variant" Trel "$name.obj,$name,$name.map /CC /S /ROMWIN(0,$window) $link;" < /dev/null \
    > trel.out || fail "Trel failed" trel.out
  ! grep -q "Warning\|Error" trel.out || fail "Trel reported" trel.out
  Wyst "$name;" < /dev/null > wyst.out || fail "Wyst failed" wyst.out
  model=
  [ "$variant" = lw ] && model="--model large"
  # shellcheck disable=SC2086
  j5run "$name.hex" "$name.map" --chip "$chips/$chip.cs8" $model --romwin "0,0x${window%H}" $prints \
    > run.out 2> run.err || fail "j5run failed" run.err
  grep -v "^pc=\|^cycles=" run.out > values.out
}

# build CHIP VARIANT WINDOW OPTIONS...: one build and run in the current folder, and the
# marker build of its intermediate file in "marker".
build() {
  chip=$1 variant=$2 window=$3
  shift 3
  cp "$source" .
  Tarn /T "$chip" /#1 "$@" "$name.c" > tarn.out || fail "Tarn failed" tarn.out
  if [ "$check_again" = yes ]; then
    mkdir -p again
    (cd again && cp "$source" . && Tarn /T "$chip" "$@" "$name.c") > tarn.out || fail "Tarn failed" tarn.out
    cmp "$name.asm" "again/$name.asm" > again.diff || fail "two runs of Tarn differ" again.diff
  fi
  # Code that an earlier set built for the same chip and model gives the same values: it is
  # assembled, linked and run once.
  grep -v "$header" "$name.asm" > code.asm
  echo "$chip $variant $window" > config.txt
  same=
  while IFS= read -r earlier; do
    if cmp -s "$earlier/config.txt" config.txt && cmp -s "$earlier/code.asm" code.asm; then
      same=$earlier
      break
    fi
  done < "$built"
  if [ -n "$same" ]; then
    cp "$same/values.out" values.out
  else
    link_and_run
    pwd >> "$built"
  fi
  mkdir -p marker
  # shellcheck disable=SC2046
  (cd marker && Yorva /TARN $(second_pass_options "$@") "/Fa$name.asm" "../~\$$name.c") > marker/yorva.out ||
    fail "Yorva /TARN failed" marker/yorva.out
  grep -q "^Error(s)     :  0$" marker/yorva.out && grep -q "^Warning(s)   :  0$" marker/yorva.out ||
    fail "Yorva /TARN reported" marker/yorva.out
  # The same code past the header's comments runs the same; only other code is run.
  grep -v "$header" "marker/$name.asm" > marker/code.asm
  if ! cmp -s code.asm marker/code.asm; then
    (cd marker && link_and_run)
    diff values.out marker/values.out > marker.diff || fail "Yorva /TARN gives other values" marker.diff
  fi
}

if [ $far = yes ]; then
  sets="/ML/Od /ML /ML/Om /ML/Ot /ML/Orp"
else
  sets="/Od - /Og /Om /Ot /Orp /ML/Od /ML"
fi
[ -n "$only" ] && sets=$only
top=$(pwd)
check_again=yes
# The header's comments name the options and the file; the code past them is what runs.
header="^;; Compile Options : \|^;; File Name       : "
built=$top/built.list
: > "$built"
for set in $sets; do
  if grep -q "^$name\.c $set\$" "$faults"; then
    echo "cprogram: $name.c $set left out (c-programs-faults.txt)" >&2
    continue
  fi
  options=$(echo "$set" | sed 's|^-$||; s|/| /|g')
  case $set in
    /ML*) config="M620 lw 6FFFH" ;;
    *) config="$small sw 7FFFH" ;;
  esac
  folder=$top/$(echo "${set#/}" | tr -d '/')
  [ "$set" = - ] && folder=$top/default
  mkdir -p "$folder"
  cd "$folder"
  # shellcheck disable=SC2086
  build $config $options $with
  check_again=no
  cd "$top"
  if [ -f values.first ]; then
    diff values.first "$folder/values.out" > values.diff || fail "$set gives other values" values.diff
  else
    cp "$folder/values.out" values.first
  fi
done
cat values.first
