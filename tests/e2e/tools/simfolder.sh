#!/bin/sh
# simfolder.sh BIN TESTS CHIPS FOLDER CHIP: fills FOLDER as the debugger's folder would be
# for the simulator: its libraries and plug-ins (links into the build), the description of
# CHIP as "_default.cs8", and a copy of sivro-trace, which finds them beside itself.
set -e
bin=$1 tests=$2 chips=$3 folder=$4 chip=$5
mkdir -p "$folder"
for f in libSivro.so libSivroengine.so Fennet.so Grisk.so Harlo.so; do ln -sf "$bin/$f" "$folder/$f"; done
ln -sf "$tests/TickPeripheral.so" "$folder/TickPeripheral.so"
cp "$tests/sivro-trace" "$folder/sivro-trace"
cp "$chips/$chip.cs8" "$folder/_default.cs8"
