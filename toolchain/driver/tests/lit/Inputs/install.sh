# install.sh BIN DEST NAME...: DEST/bin/Tarn and the stand-in pass as DEST/bin/NAME.
bin=$1 dest=$2
shift 2
rm -rf "$dest" && mkdir -p "$dest/bin" || exit 1
# A hard link keeps the program's own path (its folder is where it finds its passes).
place() { ln -f "$1" "$2" 2>/dev/null || cp "$1" "$2"; }
place "$bin/Tarn" "$dest/bin/Tarn" || exit 1
for name in "$@"; do place "$bin/tarn_fake_pass" "$dest/bin/$name" || exit 1; done
