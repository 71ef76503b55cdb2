#!/usr/bin/env bash
# The install test: the tool set installed (DESTDIR into a temporary folder) must serve a
# user who has nothing else. As that user, whose HOME is empty and who cannot write the
# installed tree (nobody, when the test runs as root), with only the tree's bin on PATH:
# the README's first debug session (session.sh), then each sample chip started in the
# installed Vexo with its trace, executed marks and data-match breaks, which must write the
# simulator description the install holds for it.
# A library, chip file or folder fallback that is missing fails it. Exit 77: no such user.
#   install-test.sh BUILD_TREE SOURCE_TREE BUILD_TYPE
set -euo pipefail
build=$1
source=$2
build_type=$3
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "install test: $*" >&2; exit 1; }

as_user=()
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null || { echo "skipped: running as root without setpriv to become another user"; exit 77; }
  uid=$(id -u nobody 2>/dev/null) && gid=$(id -g nobody 2>/dev/null) ||
    { echo "skipped: running as root and there is no user nobody"; exit 77; }
  as_user=(setpriv --reuid="$uid" --regid="$gid" --clear-groups)
fi

tmp=$(mktemp -d /tmp/j5-install.XXXXXX)
prefix=$tmp/stage/opt/j5
trap 'chmod -R u+w "$tmp" 2>/dev/null; rm -rf "$tmp"' EXIT
chmod 755 "$tmp"
DESTDIR=$tmp/stage cmake --install "$build" --prefix /opt/j5 >"$tmp/install.log" || { cat "$tmp/install.log"; fail "cmake --install failed"; }
# No installed file names the trees it came from. The programs of a build with debug
# information or assertions name their sources, so only a release build's are looked at.
if [ "$build_type" = Release ]; then
  found=$(grep -rlF -e "$build" -e "$source" "$prefix" || true)
else
  found=$(grep -rlF -e "$build" -e "$source" "$prefix" --exclude-dir=bin || true)
fi
[ -z "$found" ] || fail "build paths in installed files: $found"

mkdir -p "$tmp/home" "$tmp/work"
cp "$source/examples/first/first.c" "$here/first.mcr" "$here/session.sh" "$tmp/work/"
if [ ${#as_user[@]} -gt 0 ]; then
  chown -R "$uid:$gid" "$tmp/home" "$tmp/work"
else
  chmod -R a-w "$prefix"
fi
user() { "${as_user[@]}" env -i HOME="$tmp/home" PATH=/usr/bin:/bin "$@"; }
if user test -w "$prefix/bin"; then fail "the test user can write the installed tree"; fi

# What the README asks of a user whose tree is not writable: vexo.ini in ~/.config/vorne.
settings() {
  user sh -c 'mkdir -p "$HOME/.config/vorne" && printf "[Settings]\nIceType=4\nTargetMCUName=%s\nOpenComDialog=0\n" "$1" \
    >"$HOME/.config/vorne/vexo.ini"' sh "$1"
}
settings M610
user bash "$tmp/work/session.sh" "$prefix" "$tmp/work" >"$tmp/session.log" 2>&1 || { cat "$tmp/session.log"; fail "the first session failed"; }
user test -f "$tmp/home/.config/vorne/_default.cs8" || fail "Vexo wrote no _default.cs8 into ~/.config/vorne"

# Each chip: first.c built for it, Vexo stopped in average, the description as installed.
tool() { user env -i HOME="$tmp/home" PATH="$prefix/bin" XDG_RUNTIME_DIR="$tmp/work/run" "$@" </dev/null; }
without_comments() { tr -d '\r' <"$1" | grep -v -e '^;' -e '^$'; }
for chip in M610 M620 M630; do
  case $chip in
    M620) options=(/ML) window=6FFFH ;;
    *) options=() window=7FFFH ;;
  esac
  work=$tmp/work/$chip
  user mkdir "$work"
  user cp "$tmp/work/first.c" "$work/"
  user sh -c 'printf "LOD first.abs /R\nSBP average\nG\nDPC\nDTP\nDIE _main\nSRD1\n" >"$1"' sh "$work/start.mcr"
  settings $chip
  for step in "Tarn /T $chip ${options[*]} /Od /SD first.c" "Kasmo first.asm /SD" \
              "Trel first.obj,first,first.map /CC /S /SD /ROMWIN(0,$window);" "Vexo /NTD start.mcr"; do
    read -r -a words <<<"$step"
    (cd "$work" && tool "${words[@]}") >"$work.log" 2>&1 || { cat "$work.log"; fail "$chip: $step failed"; }
  done
  if grep '^VEXO: ' "$work.log" >&2; then fail "$chip: Vexo showed a message"; fi
  # The target information offers the simulator's trace, executed marks and data-match breaks.
  for line in '^PC : _average \(' '^Trace data number : [1-9]' '^[0-9A-F]{2}:[0-9A-F]{4} : 1H$' '^RAM Data Match Break 1 :$'; do
    grep -Eq "$line" "$work.log" || { cat "$work.log"; fail "$chip: Vexo printed no line $line"; }
  done
  diff <(without_comments "$tmp/home/.config/vorne/_default.cs8") <(without_comments "$prefix/trg/$chip.cs8") ||
    fail "$chip: the simulator description Vexo wrote is not the installed $chip.cs8"
done
echo "the installed tool set served the first session and started M610, M620 and M630"
