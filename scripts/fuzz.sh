#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time.
#   scripts/fuzz.sh                 10 seconds per target (what the tests run)
#   scripts/fuzz.sh --seconds 600   a longer run
#   scripts/fuzz.sh --only xml      targets whose name contains "xml"
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=10
only=""
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --only) only=$2; shift 2 ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
  esac
done

build="$root/build/fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKT_FUZZ=ON -DKT_TESTS=OFF -DKT_BENCH=OFF >/dev/null
cmake --build "$build"

shopt -s nullglob
# One target a core at once, each for its full time, so the run takes the time of a few.
jobs=$(nproc)
fuzz_one() { # name target dirs...
  local name=$1 target=$2
  shift 2
  if ! ASAN_OPTIONS=detect_leaks=1 "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix="$build/" "$@" >"$build/$name.log" 2>&1; then
    touch "$build/$name.failed"
  fi
}
names=()
for target in "$build"/tests/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  [ -n "$only" ] && [[ "$name" != *"$only"* ]] && continue
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  seeds="$root/tests/fuzz/seeds/${name#fuzz_}"
  dirs=("$corpus")
  [ -d "$seeds" ] && dirs+=("$seeds")
  rm -f "$build/$name.failed"
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  echo "fuzzing $name for ${seconds}s"
  fuzz_one "$name" "$target" "${dirs[@]}" &
  names+=("$name")
done
wait
status=0
for name in "${names[@]}"; do
  if [ -e "$build/$name.failed" ]; then
    echo "$name found a fault:" >&2
    tail -n 60 "$build/$name.log" >&2
    status=1
  fi
done
exit $status
