#!/usr/bin/env bash
# The README's first debug session without a display, with the tool set installed in
# PREFIX (scripts/demo and the install test run it): builds examples/first/first.c in
# FOLDER as the README does (Tarn at /Od, /SD on Tarn, Kasmo and Trel, Wyst for the HEX
# file), runs first.mcr in Vexo and checks what it prints. Every tool runs with PREFIX/bin alone on PATH and no
# variable of the tool set, so each finds its folders by itself; HOME and XDG_CONFIG_HOME
# pass through (vexo.ini is the caller's), the single-instance lock lies in FOLDER.
#   session.sh PREFIX FOLDER     (FOLDER holds first.c and first.mcr)
set -euo pipefail
prefix=$1
folder=$2
cd "$folder"
tool() {
  env -i HOME="$HOME" PATH="$prefix/bin" ${XDG_CONFIG_HOME:+XDG_CONFIG_HOME="$XDG_CONFIG_HOME"} \
    XDG_RUNTIME_DIR="$folder/run" "$@" </dev/null
}
build() {
  local log=$1
  shift
  echo "\$ $*"
  tool "$@" >"$log" 2>&1 || { cat "$log"; echo "session: $* failed" >&2; exit 1; }
}
mkdir -p -m 700 run
build tarn.out Tarn /T M610 /Od /SD first.c
build kasmo.out Kasmo first.asm /SD
build trel.out Trel 'first.obj,first,first.map /CC /S /SD /ROMWIN(0,7FFFH);'
build wyst.out Wyst 'first;'

# The first address of a line of first.c: the listing gives the offset of its first
# instruction in the function's segment, the map where the segment lies.
address() {
  local want segment="" offset="" start=""
  want=$(printf '%04XH' "$1")
  read -r segment offset < <(awk -v want="$want" '
    /rseg / { segment = $NF }
    /CLINEA / { for (i = 1; i < NF; i++) if ($i == "CLINEA") taking = ($(i + 3) == want); if (taking) found = segment; next }
    taking && $1 ~ /^[0-9A-F][0-9A-F]:[0-9A-F][0-9A-F][0-9A-F][0-9A-F]$/ && $2 ~ /^[0-9A-F]/ {
      split($1, a, ":"); print found, a[2]; exit }' first.prn) || true
  start=$(awk -v segment="$segment" '$NF == segment && $2 == "CODE" { split($3, a, ":"); print a[2]; exit }' first.map)
  [ -n "$offset" ] && [ -n "$start" ] || { echo "session: no code for line $1 of first.c" >&2; exit 1; }
  printf '%04X' $((16#$start + 16#$offset))
}
call=$(address 25)
next=$(address 26)
# As the macro language writes a number: H after it, a 0 before a leading letter.
number() { [[ $1 == [A-F]* ]] && echo "0$1H" || echo "$1H"; }
sed -e "s/@line:25@/$(number "$call")/" -e "s/@line:26@/$(number "$next")/" first.mcr >session.mcr

status=0
echo "\$ Vexo /NTD session.mcr"
tool Vexo /NTD session.mcr >transcript.txt 2>vexo-errors.txt || status=$?
cat transcript.txt
if [ "$status" -ne 0 ]; then
  cat vexo-errors.txt >&2
  echo "session: Vexo ended with status $status" >&2
  exit 1
fi
missing=0
# A message Vexo shows (a file it did not find, a setting it refused) fails the session.
if grep '^VEXO: ' vexo-errors.txt >&2; then missing=1; fi
expect() {
  grep -Eq "$1" transcript.txt || { echo "session: Vexo did not print $2" >&2; missing=1; }
}
expect "^PC : 00H:${call}H\$" "the stop at line 25 (00H:${call}H)"
expect '^count +0x4\(4\) +int +STACK ' "count = 4"
expect '^ -\*values +0x3 +int +RAM ' "*values = 3"
expect '^ER2 : 4H$' "ER2 = 4H"
expect "^PC : 00H:${next}H\$" "the stop at line 26 (00H:${next}H)"
expect '^total +0x1C\(28\) +int +STACK ' "total = 28"
expect '^largest +0xC\(12\) +int +RAM ' "largest = 12"
expect '^ER0 : 1CH$' "ER0 = 1CH"
exit "$missing"
