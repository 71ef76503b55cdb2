# Sourced by the benchmark scripts, from the top of the source tree: the peer tools from
# Debian's packages, the release build of the targets a benchmark runs, and the
# timing of a command beside its peer's (bench/measure.py), whose rows go to the table
# that bench/run prints when BENCH_TABLE names it.

bench_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# Installs the Debian packages that are missing.
need_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Builds the targets in the release tree (only those: a benchmark never waits for the
# whole tree and its tests).
build_release() {
  cmake --preset release >/dev/null
  cmake --build --preset release --target "$@" >/dev/null
}

measure() {
  python3 "$bench_dir/measure.py" ${BENCH_TABLE:+--table "$BENCH_TABLE"} "$@"
}

# A line of its own in the table (a heading, or a figure measured otherwise).
table_line() {
  echo "$1"
  [ -n "${BENCH_TABLE:-}" ] && echo "$1" >> "$BENCH_TABLE"
  return 0
}

# The rows go to bench/run's table; a script run on its own keeps one in its work folder
# (for --growth, which reads the rows back).
use_table() {
  [ -z "${BENCH_TABLE:-}" ] && export BENCH_TABLE="$1/table"
  return 0
}

# A folder from which a benchmark binds the simulator: the simulator's libraries and the
# target tests' description as "_default.cs8" beside a copy of the benchmark program.
prepare_simulator_folder() {
  local folder="$1" program="$2" f
  for f in libSivro.so libSivroengine.so Fennet.so Grisk.so Harlo.so; do
    ln -s "$root/build/release/bin/$f" "$folder/$f"
  done
  cp "$root/debugger/target/tests/data/regs.cs8" "$folder/_default.cs8"
  cp "$root/build/release/bench/$program" "$folder/"
}
