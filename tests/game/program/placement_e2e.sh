#!/usr/bin/env bash
# Where the game's window opens, with real input through the X server on a display of the
# run's own.
#   second_screen  a display of two screens, no window manager, the game started on the
#                  second (":N.1"), full screen: its window is on that screen, covers it,
#                  and the menu's button under the pointer lights (the pointer is read on
#                  the window's own screen).
#   laptop         a 1366 x 768 screen under openbox: a start in a window, and the first
#                  Alt+Enter after a full-screen start, give a window that fits the screen
#                  with its frame, 15 pixels to spare, centred.
# Usage: placement_e2e.sh <path of adventure> second_screen|laptop
set -euo pipefail
program=$(realpath "$1")
case_name=$2

# shellcheck source=../../support/e2e.sh
source "$(dirname "$(realpath "$0")")/../../support/e2e.sh"
e2e_display "$@"
if [ "$case_name" = second_screen ]; then
  e2e_server_args+=(-screen 1 1024x768x24)
else
  e2e_server_args=(-screen 0 1366x768x24 -noreset)
fi
# shellcheck source=../../support/game_window.sh
source "$(dirname "$(realpath "$0")")/../../support/game_window.sh"
game_window_run xwininfo xprop python3

start_game() {
  ALSOFT_DRIVERS=null "$program" >"$tmp/out" 2>&1 &
  game=$!
  pids+=("$game")
}
alive() { kill -0 "$game" 2>/dev/null || fail "the game ended: $(cat "$tmp/out")"; }
full_screen_next() { sed -i 's/screen_mode="0"/screen_mode="1"/' "$saves/settings.xml"; }
# Told once the game has looked for a window manager, its window shown.
wait_for_first_look() {
  wait_for 'alive; grep -q "window manager runs" "$log" 2>/dev/null' "$limit" ||
    fail "the game never looked for a window manager: $(cat "$tmp/out")"
}

if [ "$case_name" = second_screen ]; then
  first=${DISPLAY%.*}.0
  DISPLAY=${DISPLAY%.*}.1
  full_screen_next
  start_game
  wait_for_first_look
  ! xwininfo -display "$first" -name "$title" >/dev/null 2>&1 || fail "the window opened on the first screen"
  [ "$(window_place)" = "0 0 1024 768" ] || fail "the window does not cover the second screen: $(window_place)"
  button_colour="61 89 147" # the menu's "More games" button
  wait_for 'alive; game_input click 512 200; [ "$(game_pixel 420 494)" = "$button_colour" ]' "$limit" ||
    fail "the main menu never showed: $(game_pixel 420 494)"
  lit_colour="85 117 181" # the button lit, beside the pointer
  game_input move 420 494
  wait_for 'alive; [ "$(game_pixel 440 494)" = "$lit_colour" ]' "$limit" ||
    fail "the button under the pointer does not light ($(game_pixel 440 494))"
  # The pointer starts on the first screen; on the game it is read there.
  grep -aq "keyboard focus: .*the pointer over the game's window" "$log" ||
    fail "the game never read the pointer over its window: $(grep -a "keyboard focus" "$log")"
  end_game_in_order
  echo "placement on the second screen: ok"
  exit 0
fi

e2e_openbox
screen_width=1366
screen_height=768
# "left right top bottom" of the frame openbox draws around the game's window.
frame_extents() { xprop -name "$title" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/^.*= //p' | tr -d ,; }
framed() {
  local left right top bottom
  read -r left right top bottom < <(frame_extents) && ((top > 0)) &&
    xwininfo -name "$title" 2>/dev/null | grep -q IsViewable
}
# fits: the window and its frame lie on the screen, 15 pixels to spare, centred (within
# the pixel an odd spare leaves), the client keeping the game's 4:3; else why not.
fits() {
  local x y width height left right top bottom
  read -r x y width height < <(window_place)
  read -r left right top bottom < <(frame_extents)
  local outer_x=$((x - left)) outer_y=$((y - top))
  local outer_width=$((width + left + right)) outer_height=$((height + top + bottom))
  local spare_x=$((screen_width - outer_width)) spare_y=$((screen_height - outer_height))
  local place="client $width x $height at $x, $y, frame $left $right $top $bottom"
  ((spare_x >= 15 && spare_y >= 15)) || { echo "too big: $place"; return 1; }
  ((outer_x * 2 - spare_x >= -1 && outer_x * 2 - spare_x <= 1)) || { echo "not centred across: $place"; return 1; }
  ((outer_y * 2 - spare_y >= -1 && outer_y * 2 - spare_y <= 1)) || { echo "not centred down: $place"; return 1; }
  ((width * 3 - height * 4 >= -4 && width * 3 - height * 4 <= 4)) || { echo "not 4:3: $place"; return 1; }
}

# Started in a window: it fits from the moment it shows.
start_game
wait_for 'alive; framed' "$limit" || fail "the window never showed framed: $(frame_extents)"
why=$(fits) || fail "started in a window: $why"
end_game_in_order

# Started full screen, then Alt+Enter over the main menu.
full_screen_next
start_game
wait_for_first_look
button_colour="61 89 147"
wait_for 'alive; game_input click 512 200; [ "$(game_pixel 420 494)" = "$button_colour" ]' "$limit" ||
  fail "the main menu never showed: $(game_pixel 420 494)"
switches() { grep -ac "change screen mode complete" "$log" || true; }
before=$(switches)
python3 "$screen" key Alt_L+Return
wait_for 'alive; (($(switches) > before))' "$limit" || fail "Alt+Enter did not switch to a window"
wait_for 'alive; framed && fits >/dev/null' "$limit" || fail "the first window after full screen: $(fits)"
end_game_in_order
echo "placement on a 1366 x 768 screen under openbox: ok"
