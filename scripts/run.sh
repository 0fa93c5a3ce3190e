#!/usr/bin/env bash
# Installs what is missing, builds the release configuration and starts the game.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKT_TESTS=OFF -DKT_BENCH=OFF >/dev/null
cmake --build "$build"

if [ ! -x "$build/adventure" ]; then
  echo "The game program is not built yet: nothing runs." >&2
  exit 0
fi
exec "$build/adventure" "$@"
