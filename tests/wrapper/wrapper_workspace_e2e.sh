#!/usr/bin/env bash
# The wrapper full screen under i3, on a 1366 x 768 screen of the run's own where it goes
# full screen by itself: the player goes to another workspace and back. Whatever the
# manager then shows, the wrapper keeps to it: the window covers the screen again, or the
# movie is told it plays in a window; then the movie's Full screen covers the screen.
# Usage: wrapper_workspace_e2e.sh <path of wrapper>
set -euo pipefail
program=$(realpath "$1")
demo=$(dirname "$program")

# shellcheck source=../support/e2e.sh
source "$(dirname "$(realpath "$0")")/../support/e2e.sh"
command -v Xvfb >/dev/null || { echo "no Xvfb: skipped"; exit 77; }
for tool in xwininfo xprop i3 i3-msg; do
  command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
e2e_scratch
e2e_server_args=(-screen 0 1366x768x24 -noreset)
e2e_own_display
e2e_i3
# Wall time that only a hang reaches (a sanitized program on a loaded machine).
limit=300
# shellcheck source=../support/wrapper_game.sh
source "$(dirname "$(realpath "$0")")/../support/wrapper_game.sh"
wrapper_game_copy "$program" "$demo"

KT_UNATTENDED=0 "$game/wrapper" --stand-in >"$tmp/out" 2>&1 &
pid=$!
pids+=("$pid")
alive() { kill -0 "$pid" 2>/dev/null || fail "the wrapper ended: $(cat "$tmp/out")"; }

window_id() { xwininfo -root -tree | awk -v name="\"$title\": (\"wrapper\"" 'index($0, name) && !found { print $1; found = 1 }'; }
place() { # of the client area: x y width height
  xwininfo -id "$(window_id)" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'
}
# Full screen: the whole screen, shown, in the manager's full-screen state.
full_screen() {
  local id
  id=$(window_id)
  [ -n "$id" ] && xwininfo -id "$id" | grep -q IsViewable && [ "$(place)" = "0 0 1366 768" ] &&
    xprop -id "$id" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN
}
describe() { echo "window at $(place), $(xprop -id "$(window_id)" _NET_WM_STATE 2>/dev/null)"; }
told() { grep -ac "\]: call: .*invoke name=\"checkFullScreen\".*$1" "$log" || true; }

wait_for 'alive; full_screen' "$limit" || fail "the wrapper never went full screen ($(describe))"
# The wrapper looks at its window twice a second: the workspace changes once it has seen it
# cover the screen.
wait_for 'alive; grep -aq "\]: the window covers the screen" "$log"' "$limit" ||
  fail "the wrapper never saw its window cover the screen ($(describe))"
wait_for 'alive; xscreen shows 481 350 "$game/movie_answer_fullscreen.bmp" >/dev/null' "$limit" ||
  fail "the movie was never told full screen"
windowed=$(told false)
i3-msg -q workspace 2 || fail "i3 refused workspace 2"
wait_for 'alive; grep -aq "\]: the window is hidden" "$log"' "$limit" || fail "the wrapper never saw its window hidden on workspace 2"
i3-msg -q workspace 1 || fail "i3 refused workspace 1"
wait_for 'alive; full_screen || (($(told false) > windowed))' "$limit" ||
  fail "back on its workspace, the window does not cover the screen and the movie was not told ($(describe))"
if ! full_screen; then
  # The movie shows a window: its Full screen button, where the window shows it.
  read -r x y w _ < <(place)
  left=$(((1366 - w) / 2))
  wait_for 'alive; xscreen shows $((x + 481 - left)) $((y + 350)) "$game/movie_answer_windowed.bmp" >/dev/null' "$limit" ||
    fail "the movie does not show a window ($(describe))"
  xscreen click $((x + 340 - left)) $((y + 340))
  wait_for 'alive; full_screen' "$limit" || fail "the movie's Full screen after the workspace did not cover the screen ($(describe))"
fi
kill "$pid"
wait "$pid" 2>/dev/null || true
e2e_forget "$pid"
echo "wrapper full screen across workspaces: ok"
