#!/bin/sh
# cprogram.sh BIN LIB CHIPS SOURCE NAME:SIZE...: builds the C program SOURCE as a user
# would, four times (M610 at /Od and at the default options, M620 with /ML at /Od and at
# the default options), each in a folder of its own under the current one, runs each on
# the simulator and prints the runner's stop and values once: every build must give the
# same. The compiler passes run under their markers (/tarn, /TARN) and again under the
# driver, whose assembly file must be the same but for its comment head; the assembler
# and the linker must stay silent.
set -e
bin=$1 lib=$2 chips=$3 source=$4
shift 4
name=$(basename "$source" .c)
PATH=$bin:$PATH
export PATH
prints=
for p in "$@"; do prints="$prints --print $p"; done

fail() { echo "cprogram: $1" >&2; cat "$2" >&2; exit 1; }

# build CHIP VARIANT WINDOW OPTIONS...: one build and run in the current folder.
build() {
  chip=$1 variant=$2 window=$3
  shift 3
  cp "$source" .
  Yelta /tarn /T "$chip" "$@" "$name.c" > yelta.out || fail "Yelta failed" yelta.out
  Yorva /TARN "$@" "/Fa$name.asm" "~\$$name.c" > yorva.out || fail "Yorva failed" yorva.out
  mkdir -p driver
  Tarn /T "$chip" "$@" /Fadriver/ "$name.c" > tarn.out || fail "Tarn failed" tarn.out
  tail -n +4 "$name.asm" > passes.body
  tail -n +4 "driver/$name.asm" > driver.body
  diff passes.body driver.body > driver.diff || fail "the driver's assembly differs" driver.diff
  env DCL="$chips" Kasmo "$name.asm" /SD > kasmo.out || fail "Kasmo failed" kasmo.out
  grep -q "Errors   : 0" kasmo.out && grep -q "Warnings : 0" kasmo.out || fail "Kasmo reported" kasmo.out
  env SORVI="$lib/Zq-J5-100/$variant" Trel "$name.obj,$name,$name.map /CC /S /ROMWIN(0,$window);" < /dev/null \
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

top=$(pwd)
# CPROGRAM_OPTIONS, when set, lists other option sets: each is built on M610 in place of
# the four builds above.
configs="M610 sw 7FFFH /Od;M610 sw 7FFFH;M620 lw 6FFFH /ML /Od;M620 lw 6FFFH /ML"
if [ -n "$CPROGRAM_OPTIONS" ]; then
  configs=
  for o in $CPROGRAM_OPTIONS; do configs="$configs${configs:+;}M610 sw 7FFFH $o"; done
fi
words=$IFS
IFS=';'
for config in $configs; do
  IFS=$words
  folder=$top/$(echo "$config" | tr -d ' /')
  mkdir -p "$folder"
  cd "$folder"
  # shellcheck disable=SC2086
  build $config
  cd "$top"
  if [ -f values.first ]; then
    diff values.first "$folder/values.out" > values.diff || fail "$config gives other values" values.diff
  else
    cp "$folder/values.out" values.first
  fi
done
cat values.first
