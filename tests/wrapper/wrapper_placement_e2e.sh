#!/usr/bin/env bash
# The wrapper started in a window under i3, on a 1280 x 800 screen of the run's own: i3
# tells no frame and takes the place asked for as the client area's, its title bar above.
# The window is centred with the frame i3 draws, the title bar on the screen.
# Usage: wrapper_placement_e2e.sh <path of wrapper>
set -euo pipefail
program=$(realpath "$1")
demo=$(dirname "$program")

# shellcheck source=../support/e2e.sh
source "$(dirname "$(realpath "$0")")/../support/e2e.sh"
command -v Xvfb >/dev/null || { echo "no Xvfb: skipped"; exit 77; }
for tool in xwininfo i3; do
  command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
e2e_scratch
e2e_server_args=(-screen 0 1280x800x24 -noreset)
e2e_own_display
e2e_i3
# Wall time that only a hang reaches (a sanitized program on a loaded machine).
limit=300
# shellcheck source=../support/wrapper_game.sh
source "$(dirname "$(realpath "$0")")/../support/wrapper_game.sh"
wrapper_game_copy "$program" "$demo"

KT_UNATTENDED=0 "$game/wrapper" --stand-in noCheckFS >"$tmp/out" 2>&1 &
pid=$!
pids+=("$pid")
alive() { kill -0 "$pid" 2>/dev/null || fail "the wrapper ended: $(cat "$tmp/out")"; }

window_id() { xwininfo -root -tree | awk -v name="\"$title\": (\"wrapper\"" 'index($0, name) && !found { print $1; found = 1 }'; }
# i3's frame around the window.
frame_id() {
  local id
  id=$(window_id)
  [ -z "$id" ] || top_level "$id"
}
place() { # x y width height
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'
}
centred() {
  local frame x y w h
  frame=$(frame_id)
  [ -n "$frame" ] || return 1
  read -r x y w h < <(place "$frame")
  ((h > 768 && x == (1280 - w) / 2 && y == (800 - h) / 2))
}
wait_for 'alive; centred' "$limit" ||
  fail "the window is not centred with its frame on the screen: frame at $(place "$(frame_id)"), client at $(place "$(window_id)")"
kill "$pid"
wait "$pid" 2>/dev/null || true
e2e_forget "$pid"
echo "wrapper placed under i3: ok"
