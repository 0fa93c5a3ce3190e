#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs them side by side, one a core.
#   scripts/fuzz.sh                 the test step: each target reads each of its kept seeds
#                                   (tests/fuzz/seeds/<target>) once, nothing else, so the same
#                                   code always gets the same verdict
#   scripts/fuzz.sh --seconds 600   exploration: each target for that long, from its seeds and the
#                                   corpus its earlier explorations grew (build/fuzz/corpus/<target>)
#   scripts/fuzz.sh --merge         adds to each target's kept seeds the inputs of its grown
#                                   corpus that reach something the seeds do not (libFuzzer's
#                                   -merge=1 into the seeds folder); commit what it adds
#   scripts/fuzz.sh --only xml      targets whose name contains "xml"
# An input that an exploration finds a fault with is copied into the target's seeds, so
# that every later run tries it; give it a name that says what it found and commit it
# with the mend.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=""
only=""
merge=""
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --merge) merge=1; shift ;;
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
common=(-rss_limit_mb=2048)
if [ -n "$seconds" ] && [ -n "$merge" ]; then
  echo "--seconds and --merge are run one after the other, not together" >&2
  exit 2
elif [ -n "$merge" ]; then
  mode="merge"
  common+=(-merge=1 -timeout=30)
elif [ -n "$seconds" ]; then
  mode="exploration"
  # -reload=0: the corpus is not read again while the run goes, whenever that happens to be.
  common+=(-max_total_time="$seconds" -timeout=30 -reload=0)
else
  # Mutation, even from a fixed seed, takes other paths from run to run wherever a target
  # depends on more than its input (temporary names, addresses); the kept inputs alone do
  # not. The time limit only names a hang, far above any input's time on a busy machine.
  mode="step"
  common+=(-timeout=120)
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
cd "$root"
for target in "$build"/tests/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  [ -n "$only" ] && [[ "$name" != *"$only"* ]] && continue
  seeds="$root/tests/fuzz/seeds/${name#fuzz_}"
  if [ "$mode" = merge ]; then
    # libFuzzer adds into the first folder what the others reach beyond it.
    [ -d "$build/corpus/$name" ] || continue
    mkdir -p "$seeds"
    ls "$seeds" >"$out/$name.before"
    inputs=("$seeds" "$build/corpus/$name")
  elif [ "$mode" = exploration ]; then
    # libFuzzer writes what it adds into the first folder.
    mkdir -p "$build/corpus/$name"
    inputs=("$build/corpus/$name")
    [ -d "$seeds" ] && inputs+=("$seeds")
  else
    # Named from the source folder, as a run by hand names them: a target that moves its
    # working folder cannot read the seeds after its first one, and fails.
    inputs=()
    for seed in "$seeds"/*; do inputs+=("${seed#"$root"/}"); done
    [ ${#inputs[@]} -gt 0 ] || { echo "$name has no kept seeds" >&2; exit 1; }
  fi
  rm -rf "$out/$name.failed" "$out/found/$name"
  mkdir -p "$out/found/$name"
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  fuzz_one "$name" "$target" "${inputs[@]}" &
  names+=("$name")
done
wait
status=0
for name in "${names[@]}"; do
  # What the run covered and kept; the test step, how many inputs it read.
  stats=$(grep -Eo 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+' "$out/$name.log" | tail -n 1 || true)
  [ "$mode" = step ] && stats="$(grep -c '^Executed ' "$out/$name.log" || true) inputs read"
  if [ "$mode" = merge ]; then
    seeds="$root/tests/fuzz/seeds/${name#fuzz_}"
    stats="$(ls "$seeds" | comm -13 "$out/$name.before" - | wc -l) seeds added"
  fi
  echo "$name: $(cat "$out/$name.seconds")s $stats"
  if [ -e "$out/$name.failed" ]; then
    echo "$name found a fault:" >&2
    tail -n 60 "$out/$name.log" >&2
    status=1
    # In the test step the input is a seed already.
    [ "$mode" = exploration ] || continue
    seeds="$root/tests/fuzz/seeds/${name#fuzz_}"
    mkdir -p "$seeds"
    for found in "$out/found/$name"/{crash,leak,timeout,oom}-*; do
      cp "$found" "$seeds/"
      echo "kept as a seed: $seeds/$(basename "$found")" >&2
    done
  fi
done
exit $status
