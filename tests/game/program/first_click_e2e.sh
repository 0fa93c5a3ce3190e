#!/usr/bin/env bash
# The click that brings the game back to the player, with real input through the X server
# on a display of the run's own, the game in a window of a 1280 x 1024 screen, the main
# menu shown. Each round waits for the game to count itself inactive, then clicks a menu
# button the moment the pointer comes onto the game, and waits for what the button opens.
#   none     no window manager: the pointer rests on the bare desktop, then moves onto
#            "Change player" and clicks at once; the players' box opens each time.
#   fluxbox  xev's window focused by a click, then a click on "Options", which focuses the
#            game and opens the box; a click on its "Cancel" made while xev is focused again
#            closes the box, and never reaches "Quit" beneath it.
# Usage: first_click_e2e.sh <path of adventure> <none|fluxbox>
set -euo pipefail
program=$(realpath "$1")
manager=$2

# shellcheck source=../../support/e2e.sh
source "$(dirname "$(realpath "$0")")/../../support/e2e.sh"
e2e_display "$@"
# shellcheck source=../../support/game_window.sh
source "$(dirname "$(realpath "$0")")/../../support/game_window.sh"
case $manager in
none) game_window_run xwininfo ;;
fluxbox) game_window_run xwininfo xprop xev fluxbox ;;
*) fail "no such manager: $manager" ;;
esac
rounds=5

# How often the game has gone inactive so far.
inactive_count() { local count; count=$(grep -ac "the game is inactive" "$log" 2>/dev/null) || true; echo "${count:-0}"; }
menu_colour="61 89 147"  # the menu's "Play" button, bare: no box over it
field_colour="244 236 216" # the players' list, and the check boxes of the options
menu_bare() { [ "$(game_pixel 420 314)" = "$menu_colour" ]; }
players_shown() { [ "$(game_pixel 400 400)" = "$field_colour" ]; }
options_shown() { [ "$(game_pixel 298 357)" = "$field_colour" ]; }

show_menu() {
  wait_for 'alive; game_input click 512 200; menu_bare' "$limit" || fail "the main menu never showed"
}

if [ "$manager" = fluxbox ]; then
  # Its settings in the scratch folder, not the user's: focus on a click, as it comes.
  mkdir -m 700 "$tmp/home"
  HOME="$tmp/home" fluxbox >"$tmp/fluxbox.log" 2>&1 &
  pids+=("$!")
  wait_for 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' "$limit" ||
    fail "fluxbox did not start: $(cat "$tmp/fluxbox.log")"
  xev -geometry 200x100+1070+880 >"$tmp/xev" 2>&1 &
  pids+=("$!")
  wait_for 'xwininfo -name "Event Tester" 2>/dev/null | grep -q IsViewable' "$limit" || fail "xev's window did not show"
fi

xscreen move 50 50
start_game_looking
show_menu

# focus_xev: a click on xev's window, which the manager focuses; the game goes inactive.
focus_xev() {
  local before
  before=$(inactive_count)
  xscreen click 1150 950
  wait_for 'alive; (($(inactive_count) > before))' "$limit" || fail "$1: the game stayed active"
}

for ((round = 1; round <= rounds; round++)); do
  if [ "$manager" = none ]; then
    before=$(inactive_count)
    xscreen move 50 50
    wait_for 'alive; (($(inactive_count) > before))' "$limit" ||
      fail "round $round: the game stayed active with the pointer on the desktop"
    # "Change player", the pointer brought and the button pressed in one go.
    game_input click 512 434
    wait_for 'alive; players_shown' "$limit" || fail "round $round: the click on \"Change player\" was lost"
    # "OK" closes the box; the game is active now, so one click does.
    game_input click 512 546
    wait_for 'alive; menu_bare' "$limit" || fail "round $round: the players' box did not close"
  else
    focus_xev "round $round, before Options"
    game_input move 512 374
    game_input click 512 374
    wait_for 'alive; options_shown' "$limit" || fail "round $round: the click on \"Options\" that focused the game was lost"
    focus_xev "round $round, before Cancel"
    game_input move 591 553
    game_input click 591 553
    # The menu bare again: the box closed, and "Quit" beneath "Cancel" asked nothing.
    wait_for 'alive; ! options_shown' "$limit" || fail "round $round: the click on \"Cancel\" that focused the game was lost"
    wait_for 'alive; menu_bare' "$limit" || fail "round $round: the click on \"Cancel\" reached what lies beneath"
  fi
done
end_game_in_order
echo "first click ($manager) end to end: ok"
