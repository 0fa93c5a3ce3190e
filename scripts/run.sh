#!/usr/bin/env bash
# Installs what is missing, builds the release configuration and starts the game.
# "run.sh wrapper [switches]" starts the Flash-movie host instead, on its demo data with
# the stand-in player (no Flash player exists on Linux).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

build="$root/build/release"
# Configured once; after that the build re-runs CMake by itself when a list changes.
[ -f "$build/build.ninja" ] ||
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKT_TESTS=OFF -DKT_BENCH=OFF >/dev/null
cmake --build "$build"

if [ "${1:-}" = wrapper ]; then
  shift
  exec "$build/wrapper-demo/wrapper" --stand-in "$@"
fi

if [ ! -x "$build/adventure" ]; then
  echo "The game program is not built yet: nothing runs." >&2
  exit 0
fi
exec "$build/adventure" "$@"
