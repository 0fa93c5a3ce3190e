#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs them side by side, one a core.
#   scripts/fuzz.sh                 the test step: each target mutates only its kept seeds
#                                   (tests/fuzz/seeds/<target>) with a fixed seed for a fixed
#                                   number of runs, so the same code always gets the same verdict
#   scripts/fuzz.sh --seconds 600   exploration: each target for that long, from its seeds and the
#                                   corpus its earlier explorations grew (build/fuzz/corpus/<target>)
#   scripts/fuzz.sh --runs 5000     the test step with another number of runs
#   scripts/fuzz.sh --only xml      targets whose name contains "xml"
# An input that finds a fault is copied into the target's seeds, so that every later run
# tries it; give it a name that says what it found and commit it with the mend.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=""
runs=1000
only=""
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --only) only=$2; shift 2 ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
  esac
done

build="$root/build/fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKT_FUZZ=ON -DKT_TESTS=OFF -DKT_BENCH=OFF >/dev/null
cmake --build "$build"

# Undefined behaviour stops a target as a crash does; without this it is only printed.
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=detect_leaks=1
# -reload=0: the corpus is not read again while the run goes, whenever that happens to be.
common=(-reload=0 -rss_limit_mb=2048)
if [ -n "$seconds" ]; then
  mode="exploration"
  common+=(-max_total_time="$seconds" -timeout=30)
else
  # A fixed seed and number of runs; the time limit only names a hang, so it is far above
  # any input's time on a busy machine.
  mode="step"
  common+=(-seed=1 -runs="$runs" -timeout=120)
fi

# Each kind keeps its logs apart, so a test step may run while an exploration goes on.
out="$build/$mode"
mkdir -p "$out"
shopt -s nullglob
jobs=$(nproc)
fuzz_one() { # name target dirs...
  local name=$1 target=$2
  shift 2
  local start=$SECONDS
  if ! "$target" "${common[@]}" -artifact_prefix="$out/found/$name/" "$@" >"$out/$name.log" 2>&1; then
    touch "$out/$name.failed"
  fi
  echo "$((SECONDS - start))" >"$out/$name.seconds"
}
names=()
for target in "$build"/tests/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  [ -n "$only" ] && [[ "$name" != *"$only"* ]] && continue
  seeds="$root/tests/fuzz/seeds/${name#fuzz_}"
  # libFuzzer writes what it adds into the first folder: the kept corpus when exploring, a
  # fresh one for the test step, so that its verdict never depends on an earlier run.
  if [ "$mode" = exploration ]; then
    corpus="$build/corpus/$name"
  else
    corpus="$out/corpus/$name"
    rm -rf "$corpus"
  fi
  mkdir -p "$corpus"
  dirs=("$corpus")
  [ -d "$seeds" ] && dirs+=("$seeds")
  rm -rf "$out/$name.failed" "$out/found/$name"
  mkdir -p "$out/found/$name"
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  fuzz_one "$name" "$target" "${dirs[@]}" &
  names+=("$name")
done
wait
status=0
for name in "${names[@]}"; do
  # The last line of statistics: what the run covered and kept.
  stats=$(grep -Eo 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+' "$out/$name.log" | tail -n 1 || true)
  echo "$name: $(cat "$out/$name.seconds")s ${stats:-no statistics}"
  if [ -e "$out/$name.failed" ]; then
    echo "$name found a fault:" >&2
    tail -n 60 "$out/$name.log" >&2
    seeds="$root/tests/fuzz/seeds/${name#fuzz_}"
    mkdir -p "$seeds"
    for found in "$out/found/$name"/{crash,leak,timeout,oom}-*; do
      cp "$found" "$seeds/"
      echo "kept as a seed: $seeds/$(basename "$found")" >&2
    done
    status=1
  fi
done
exit $status
