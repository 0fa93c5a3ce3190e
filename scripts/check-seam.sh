#!/usr/bin/env bash
# Keeps the platform seam and the layer order honest: SDL and OpenGL headers are included only under
# platform/; OpenAL and the Ogg Vorbis codec only under platform/ and sound/ (the video
# layer reads Theora from Ogg pages of its own, and the sound maker encodes Vorbis).
# Benchmarks may call the libraries directly: a bare program using the library is the
# anchor they measure us against. Only platform/x11/ speaks to the X server: X11's headers
# (and SDL's window-system header, which brings them in) are included there and by the
# tests that drive the X server themselves, nowhere else; nothing outside platform/ but
# those tests includes a platform/x11/ header; and inside platform/, x11/ is at the bottom,
# window/ above it, and dialog/ (the box, which pauses the window's input while it waits)
# above both.
# Every rule is checked and reported before the script fails.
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
check_in() { # pattern, regex of the files it may not be in
  local hits
  hits=$(printf '%s\n' $sources | grep -E "$2" | xargs -r grep -HnE "$1" || true)
  if [ -n "$hits" ]; then echo "$hits"; bad=1; fi
}
failed=0
check '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL2?/|SDL[_.]|GL/|GLES|epoxy/)' '^(\./)?(platform|tests/platform|bench)/'
check '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](AL/|al\.h|alc\.h)' '^(\./)?(platform|sound|tests/platform|tests/sound|bench)/'
check '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]vorbis/' '^(\./)?(platform|sound|tests/platform|tests/sound|bench|tools/soundgen)/'
check '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]ogg/' '^(\./)?(platform|sound|tests/platform|tests/sound|bench|tools/soundgen|graphics/video)/'
if [ $bad -ne 0 ]; then
  echo "platform or codec headers included outside their folders (see above)" >&2
  failed=1
else
  echo "platform seam ok"
fi

# The X server, through X11's own headers or the platform layer's X11 code.
bad=0
check '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](X11/|xcb/|Xlib\.h|SDL_syswm\.h|GL/glx)' '^(\./)?(platform/x11|tests/platform|tests/support)/'
check '^[[:space:]]*#[[:space:]]*include[[:space:]]*"platform/x11/' '^(\./)?(platform|tests)/'
# Inside platform/: a folder, and the folders it may not include.
for rule in 'x11 window|dialog' 'window dialog'; do
  read -r folder below <<<"$rule"
  check_in "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"platform/($below)/" "^(\./)?platform/$folder/"
done
if [ $bad -ne 0 ]; then
  echo "the X server spoken to outside platform/x11/, or platform/'s folders out of order (see above)" >&2
  failed=1
else
  echo "X server seam ok"
fi

# Layers, bottom up. A library includes only itself and the libraries below it; inside
# game/, a folder includes only itself and the folders below it. The play services (the
# interface the game window implements, and the scene stack and close-up views it hands
# out) and the rest of play/ sit below the HUD and the mini-games, so that nothing under
# the game window needs its header and the scene stack reaches the HUD and the mini-games
# only through the services; puzzles see only those services and the mini-game base. The
# game window composes the HUD and the mini-game host, so session/ stands above both.
read -r -d '' layer_rules <<'AWK' || true
function library(path,  part) { split(path, part, "/"); return part[1] }
function rank(name) {
  if (name == "platform") return 0
  if (name == "core") return 1
  if (name == "sound") return 2
  if (name == "graphics") return 3
  if (name == "anim") return 4
  if (name == "gui") return 5
  if (name == "app") return 6
  if (name == "qe") return 7
  return 8 # game, wrapper
}
function folder(path,  part) { # a path inside game/: its layer
  if (path ~ /^play\/(PlayServices|SceneStack|MinisceneView)\.(h|cpp)$/) return "services"
  if (path ~ /^minigames\/RegisterMinigames\.(h|cpp)$/) return "registration"
  if (path !~ /\//) return "top"
  split(path, part, "/")
  if (part[1] == "minigames" && (part[2] == "hog" || part[2] == "puzzles")) return part[1] "/" part[2]
  return part[1]
}
function grank(name) {
  if (name == "profiles") return 1
  if (name == "services") return 2
  if (name == "play") return 2.5
  if (name == "hud") return 3
  if (name == "minigames") return 4
  if (name == "minigames/hog" || name == "minigames/puzzles") return 5
  if (name == "registration") return 5.5 # the one place that names the puzzle classes
  if (name == "commands") return 6
  if (name == "session") return 7
  if (name == "frontend") return 8
  if (name == "shell") return 9
  if (name == "program") return 10
  return -1
}
{
  file = $0; sub(/:.*/, "", file); sub(/^\.\//, "", file)
  included = $0; sub(/^[^"]*"/, "", included); sub(/".*/, "", included)
  from = library(file); to = library(included)
  if (to !~ /^(platform|core|sound|graphics|anim|gui|app|qe|game|wrapper)$/) next
  if (to != from && rank(to) >= rank(from)) { print $0 "  <- " from "/ may not include " to "/"; next }
  if (from != "game") next
  source = file; sub(/^game\//, "", source); source = folder(source)
  if (grank(source) < 0) { print $0 "  <- game/ files belong in one of its sub-folders"; next }
  if (to != "game") next
  target = included; sub(/^game\//, "", target); target = folder(target)
  if (target == source) next
  if (grank(target) < 0 || grank(target) >= grank(source)) print $0 "  <- game/" source "/ may not include game/" target "/"
  else if (source == "minigames/puzzles" && target != "services" && target != "minigames")
    print $0 "  <- puzzles see only the play services and the mini-game base"
}
AWK
layers=$(printf '%s\n' $sources | grep -E '^(\./)?(platform|core|sound|graphics|anim|gui|app|qe|game|wrapper)/' |
  xargs -r grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z]+/' | awk "$layer_rules" || true)
if [ -n "$layers" ]; then
  echo "$layers"
  echo "includes against the layer order (see above)" >&2
  failed=1
else
  echo "layer order ok"
fi
exit $failed
