#!/usr/bin/env bash
# Keeps the platform seam honest: SDL and OpenGL headers are included only under
# platform/; OpenAL only under platform/ and sound/. Benchmarks may call the libraries
# directly: a bare program using the library is the anchor they measure us against.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"
sources=$(git ls-files -- '*.h' '*.hpp' '*.cpp' '*.c' 2>/dev/null || find . -name '*.[ch]' -o -name '*.[ch]pp')
bad=0
check() { # pattern, allowed-prefix regex
  local hits
  hits=$(printf '%s\n' $sources | grep -Ev "$2" | xargs -r grep -HnE "$1" || true)
  if [ -n "$hits" ]; then echo "$hits"; bad=1; fi
}
check '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL2?/|SDL[_.]|GL/|GLES|epoxy/)' '^(\./)?(platform|tests/platform|bench)/'
check '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](AL/|al\.h|alc\.h)' '^(\./)?(platform|sound|tests/platform|tests/sound|bench)/'
if [ $bad -ne 0 ]; then
  echo "platform headers included outside platform/ (see above)" >&2
  exit 1
fi
echo "platform seam ok"
