# vexo-folder.sh FOLDER BIN SOURCE: a program folder for a windowless session on the
# simulator. The profile and the simulator's lock live in the folder too.
set -e
folder=$1 bin=$2 source=$3
rm -rf "$folder"
mkdir -p "$folder"
cp "$bin/Vexo" "$folder/Vexo"
for lib in libSivro.so libSivroengine.so Fennet.so Grisk.so Harlo.so; do ln -s "$bin/$lib" "$folder/$lib"; done
cp "$source/debugger/target/tests/data/regs.cs8" "$folder/_default.cs8"
cp "$source/debugger/app/tests/session/M610.TRG" "$folder/M610.TRG"
cp "$source/tests/chips/M610.dcl" "$folder/M610.DCL"
printf '[Settings]\nIceType=4\nTargetMCUName=M610\nOpenComDialog=0\n' > "$folder/vexo.ini"
