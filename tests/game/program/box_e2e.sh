#!/usr/bin/env bash
# Boxes answered as a player answers them, with real clicks through the X server on a
# display of the run's own: the link of "More games" clicked on a machine with no program
# to open links raises its box during the press, and a real click on the box's button
# closes it; a click made on the game meanwhile is not played afterwards, and the game
# draws on and takes the next click. A box raised while a button is held (an opener
# failing late, during a drag) takes its click too, and one raised with no button held
# takes Return. With "openbox" after the path, all of it runs under that window manager.
# Usage: box_e2e.sh <path of adventure> [openbox]
set -euo pipefail
program=$(realpath "$1")
window_manager=${2:-}

# shellcheck source=../../support/e2e.sh
source "$(dirname "$(realpath "$0")")/../../support/e2e.sh"
e2e_display "$@"
# shellcheck source=../../support/game_window.sh
source "$(dirname "$(realpath "$0")")/../../support/game_window.sh"
game_window_run xwininfo
if [ "$window_manager" = openbox ]; then e2e_openbox; fi
# No program to open links on the game's path, at first.
mkdir "$tmp/bin"
# The boxes are shown for real: this run answers them. Sound goes to OpenAL's null
# output, so that no box tells of a missing sound card first.
ALSOFT_DRIVERS=null KT_UNATTENDED=0 PATH="$tmp/bin" "$program" >"$tmp/out" 2>&1 &
game=$!
pids+=("$game")
wait_for 'xwininfo -name "$title" 2>/dev/null | grep -q IsViewable' "$limit" || fail "no window: $(cat "$tmp/out")"

# shellcheck source=../../support/box_window.sh
source "$(dirname "$(realpath "$0")")/../../support/box_window.sh"
answer_box() { # a real click on the middle of the box's button
  local middle
  box_shown || fail "no box to answer"
  middle=$(box_button) || fail "the box at $(box_place) shows no button"
  # shellcheck disable=SC2086
  xscreen click $middle
}
alive() { kill -0 "$game" 2>/dev/null || fail "the game ended: $(cat "$tmp/out")"; }
# The box gone and its processes ended: the game no more waits on it. What the server
# gave the game while it waited is dropped (the next click would be lost with it).
box_over() { ! box_shown && ! pgrep -P "$game" >/dev/null; }

# The menu's "More games" button, and the picture of the dialog it opens: the link's area.
button_colour="61 89 147"
picture_colour="216 195 138"
menu_colour="22 34 67" # the menu's sky where the Options box would show
more_games() {
  game_input click 512 494
  wait_for '[ "$(game_pixel 416 334)" = "$picture_colour" ]' "$limit" || fail "$1: the More games dialog did not open"
}
# The splash's logos each take a click, then the menu shows its buttons.
wait_for 'alive; game_input click 512 200; [ "$(game_pixel 420 494)" = "$button_colour" ]' "$limit" ||
  fail "the main menu never showed"

# The link, with no program to open it: the box comes during the press.
more_games "first"
game_input click 416 334
wait_for box_shown "$limit" || fail "no box for the link: $(cat "$tmp/out")"
grep -aq "No program to open links was found (xdg-open is not installed)." "$log" || fail "the box does not say why"
# A click on the game's Options button while the box waits, clear of the box. (Only where
# no window manager runs: box_owner_e2e.sh clicks the game under one.) The box shows over
# the middle of the game: where it covers the button, the player drags it aside first.
if [ -z "$window_manager" ]; then
  read -r options_x options_y < <(on_screen 512 374)
  covers() {
    local box_x box_y box_width box_height
    read -r box_x box_y box_width box_height < <(box_place)
    ((options_x >= box_x && options_x < box_x + box_width && options_y >= box_y && options_y < box_y + box_height))
  }
  if covers; then
    xscreen place "$(box_id)" 0 0
    wait_for '[ "$(box_place | cut -d" " -f1-2)" = "0 0" ]' "$limit" || fail "the box was not moved aside: $(box_place)"
    ! covers || fail "the box at $(box_place) covers the Options button"
  fi
  game_input click 512 374
fi
answer_box
wait_for box_over "$limit" || fail "the box raised during the press took no click on its button"
# The game draws on: the dialog, closed by the press, is gone from the screen.
wait_for '[ "$(game_pixel 416 334)" != "$picture_colour" ]' "$limit" || fail "no frame after the box"
alive
# No click made while the box waited is played: the next click is the game's first.
more_games "after the box"
[ "$(game_pixel 262 180)" = "$menu_colour" ] || fail "a click made while the box waited opened Options"

# The press on the link held until the box shows, and let go over the box: the game never
# hears of the release, and the first click after the box is answered is still the game's.
game_input down 416 334
wait_for box_shown "$limit" || fail "no box for the held press: $(cat "$tmp/out")"
read -r box_x box_y _ < <(box_place)
xscreen up $((box_x + 4)) $((box_y + 4))
answer_box
wait_for box_over "$limit" || fail "the box raised during a held press took no click on its button"
alive
more_games "after the box raised during a press let go over it"

# An opener that starts and fails while the button that opened it is still held (a drag):
# its box comes on a later frame, with the button down.
gate="$tmp/opener-fails"
printf '#!/bin/sh\nwhile [ ! -e "%s" ]; do /bin/sleep 0.1; done\nexit 1\n' "$gate" >"$tmp/bin/xdg-open"
chmod 700 "$tmp/bin/xdg-open"
game_input down 416 334
touch "$gate"
wait_for box_shown "$limit" || fail "no box for the opener that failed: $(cat "$tmp/out")"
grep -aq "The program that opens links failed (xdg-open ended with status 1)." "$log" || fail "the late box does not say why"
game_input up 416 334
answer_box
wait_for box_over "$limit" || fail "the box raised while a button was held took no click on its button"
alive
more_games "after the box raised while a button was held"

# With no button held, the box takes the keyboard: Return answers it.
game_input click 416 334
wait_for box_shown "$limit" || fail "no third box: $(cat "$tmp/out")"
wait_for box_focused "$limit" || fail "the third box never took the keyboard"
xscreen key Return
wait_for box_over "$limit" || fail "Return did not reach the box"
alive
more_games "after the box answered with Return"

# An orderly end.
end_game_in_order
echo "box end to end${window_manager:+ under $window_manager}: ok"
