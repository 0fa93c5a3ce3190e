#!/usr/bin/env bash
# Installs what is missing, builds everything once (with AddressSanitizer and
# UndefinedBehaviorSanitizer, and the threading tests a second time under
# ThreadSanitizer) and runs every test through CTest, under a virtual
# X server when no display is set; then the fuzz step: each fuzz target reads its kept
# seeds, the same on every run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

build="$root/build/test"
# Configured once; after that the build re-runs CMake by itself when a list changes. The
# benchmarks measure an optimised build of their own (build/bench), so no test needs them here.
[ -f "$build/build.ninja" ] ||
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKT_SANITIZE=ON -DKT_TSAN_TESTS=ON -DKT_BENCH=OFF >/dev/null
cmake --build "$build"

# Leak checking is on; tests/lsan.supp lists the outside libraries' own leaks.
# intercept_tls_get_addr=0: this compiler's runtime now and then takes a thread-local
# block of a library opened at run time for a header it is not, and the leak check at
# exit then reads a range starting near address 0 and dies. Those blocks are heap chunks
# the thread's own table points at, so the check still sees what they hold.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
jobs=$(nproc)
if [ -z "${DISPLAY:-}" ]; then
  # -noreset: the server would otherwise reset whenever its last client leaves, and a
  # test connecting in that moment is refused.
  xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --test-dir "$build" --output-on-failure --timeout 600 -j "$jobs"
else
  ctest --test-dir "$build" --output-on-failure --timeout 600 -j "$jobs"
fi

"$root/scripts/fuzz.sh"
