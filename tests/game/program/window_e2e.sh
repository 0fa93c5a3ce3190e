#!/usr/bin/env bash
# The game's window when what stands around it goes, with real input through the X server
# on a display of the run's own. Under openbox, with the game focused and the pointer moved
# on to another application's window, openbox ends: the keys go to that window, also after
# the pointer crossed the bare desktop. Then, with the other window focused and the pointer
# resting on the game, the window manager is ended in order, and once more killed outright:
# the game's window is drawn, and a click on it, then on Options, opens the box; its pointer
# follows a move. Alt+Enter then asks for full screen with no manager to carry it out, and
# the game still draws and takes clicks, and an openbox started then shows it full screen
# with no frame. Last the window is destroyed from outside: the game ends as a close ends
# it, with the quit's save written and no X error.
# Usage: window_e2e.sh <path of adventure>
set -euo pipefail
program=$(realpath "$1")

# shellcheck source=../../support/e2e.sh
source "$(dirname "$(realpath "$0")")/../../support/e2e.sh"
e2e_display "$@"
# shellcheck source=../../support/game_window.sh
source "$(dirname "$(realpath "$0")")/../../support/game_window.sh"
game_window_run xwininfo openbox

e2e_openbox
ALSOFT_DRIVERS=null "$program" >"$tmp/out" 2>&1 &
game=$!
pids+=("$game")
alive() { kill -0 "$game" 2>/dev/null || fail "the game ended: $(cat "$tmp/out")"; }
wait_for 'alive; xwininfo -name "$title" 2>/dev/null | grep -q IsViewable' "$limit" || fail "no window: $(cat "$tmp/out")"

button_colour="61 89 147" # the menu's "More games" button
menu_colour="22 34 67"    # the menu's sky where the Options box shows
pointer_colour="208 64 32" # the middle of the drawn pointer
# The splash's logos each take a click, then the menu shows its buttons.
wait_for 'alive; game_input click 512 200; [ "$(game_pixel 420 494)" = "$button_colour" ]' "$limit" ||
  fail "the main menu never showed"

# drawn_pointer_at X Y: the pointer moved there, the game draws its pointer there, within
# the rounding of a stretched screen.
drawn_pointer_at() {
  local point
  game_input move "$1" "$2"
  point=$(on_screen "$(($1 - 2))" "$(($2 - 2))")
  # shellcheck disable=SC2086
  wait_for 'alive; xscreen holds '"$point"' 6 6 "$pointer_colour"' "$limit"
}
# options_open_and_closed WHEN: a real click on Options opens its box, one on its Cancel
# closes it.
options_open_and_closed() {
  game_input click 512 374
  wait_for 'alive; [ "$(game_pixel 262 180)" != "$menu_colour" ]' "$limit" || fail "$1: the click did not open Options"
  game_input click 592 553
  wait_for 'alive; [ "$(game_pixel 262 180)" = "$menu_colour" ]' "$limit" || fail "$1: Cancel did not close Options"
}

# Another application's window beside the game's, which tells of each key it gets.
game_id=$(xwininfo -name "$title" | awk '/Window id:/{print $4}')
show_other_window
read -r other_x other_y other_width other_height < <(title=Other window_place)
middle_x=$((other_x + other_width / 2))
middle_y=$((other_y + other_height / 2))
read -r game_x game_y game_width game_height < <(window_place)
if ((middle_x >= game_x && middle_x < game_x + game_width && middle_y >= game_y && middle_y < game_y + game_height))
then
  fail "openbox put the other window over the game's, at $middle_x, $middle_y"
fi
managers_gone() { grep -ac "no window manager runs" "$log" || true; }
# stop_manager SIGNAL: openbox ends so, and the game has seen it go and looked at the
# focus without it.
stop_manager() {
  local manager=$KT_WINDOW_MANAGER_PID gone
  gone=$(managers_gone)
  kill "-$1" "$manager"
  wait "$manager" 2>/dev/null || true
  e2e_forget "$manager"
  wait_for 'alive; (($(managers_gone) > gone))' "$limit" || fail "the game never saw openbox end (SIG$1)"
}
# looks WHAT: how often the game told in its log of a new look at the focus with the
# pointer over WHAT.
looks() { grep -ac "keyboard focus: .*, the pointer over $1" "$log" || true; }
# Started again, openbox frames the window and gives it the focus on a click.
start_openbox_again() {
  e2e_openbox
  wait_for '! xwininfo -name "$title" -tree | grep -q "Parent window id: .*(the root window)"' "$limit" ||
    fail "openbox started again did not frame the window"
  game_input click 100 100
  wait_for '[ "$(xscreen focus)" = "$game_id" ]' "$limit" ||
    fail "openbox started again did not give the game the focus: $(xscreen focus)"
}

# The game focused under openbox, the pointer moved on to the other window without a
# click: openbox ends, and the keys go to the window under the pointer. The pointer then
# crosses the bare desktop and comes back: the other window keeps its keys.
game_input click 100 100
wait_for '[ "$(xscreen focus)" = "$game_id" ]' "$limit" ||
  fail "openbox did not give the game the focus: $(xscreen focus)"
xscreen move "$middle_x" "$middle_y"
stop_manager TERM
focus=$(xscreen focus)
[ "$focus" != "$game_id" ] || fail "openbox ended: the game took the keyboard of the window under the pointer"
typed_to_other a "$middle_x" "$middle_y" "openbox ended"
desktop_looks=$(looks "the bare desktop")
xscreen move 1270 1010
wait_for 'alive; (($(looks "the bare desktop") > desktop_looks))' "$limit" ||
  fail "the game never looked at the focus with the pointer over the bare desktop"
focus=$(xscreen focus)
[ "$focus" = PointerRoot ] || fail "the pointer crossed the bare desktop: the focus went to $focus"
typed_to_other b "$middle_x" "$middle_y" "the pointer back from the bare desktop"
start_openbox_again

# Another application's window focused by a click, the pointer resting on the game: the
# manager ends in order, then (started again) is killed outright, leaving its check window
# named on the root with nothing behind it. The game's window is drawn, not left black, and
# a click on the game, then on Options, plays on.
signal_x=300
for signal in TERM KILL; do
  drawn_pointer_at "$signal_x" 150 || fail "the game does not draw under openbox"
  xscreen click "$middle_x" "$middle_y"
  wait_for '[ "$(xscreen focus)" = "$other_id" ]' "$limit" ||
    fail "openbox did not give the other window the focus: $(xscreen focus)"
  game_input move "$signal_x" 150
  stop_manager "$signal"
  wait_for 'alive; [ "$(game_pixel 420 494)" = "$button_colour" ]' "$limit" ||
    fail "openbox ended with SIG$signal: the game's window is not drawn ($(game_pixel 420 494))"
  game_input click 100 100
  options_open_and_closed "openbox ended with SIG$signal"
  signal_x=$((signal_x + 100))
  drawn_pointer_at "$signal_x" 150 || fail "openbox ended with SIG$signal: the game does not draw"
  [ "$signal" = KILL ] && break
  start_openbox_again
done

# Full screen asked for with no manager to carry it out.
switches() { grep -ac "change screen mode complete" "$log"; }
before=$(switches)
xscreen key Alt_L+Return
wait_for 'alive; (($(switches) > before))' "$limit" || fail "Alt+Enter did not switch"
drawn_pointer_at 300 250 || fail "full screen without a manager: the game does not draw"
options_open_and_closed "full screen without a manager"

# A manager that starts then frames the window as it finds it, unless asked again for
# full screen: the window covers the screen with no title bar.
e2e_openbox
wait_for 'alive; grep -q "full screen asked again of the window manager" "$log"' "$limit" ||
  fail "full screen was not asked again of openbox"
framed_full_screen() {
  ! xwininfo -name "$title" -tree | grep -q "Parent window id: .*(the root window)" &&
    [ "$(window_place)" = "0 0 1280 1024" ]
}
wait_for 'alive; framed_full_screen' "$limit" ||
  fail "openbox started under full screen: the window stands at $(window_place)"

# Destroyed from outside: the quit's save writes the settings again.
rm "$saves/settings.xml"
xscreen destroy "$(xwininfo -name "$title" | awk '/Window id:/{print $4}')"
wait_for '! kill -0 "$game" 2>/dev/null || grep -q "X Error" "$tmp/out"' "$limit" ||
  fail "still running after its window was destroyed: $(cat "$tmp/out")"
status=0
wait "$game" || status=$?
e2e_forget "$game"
! grep -q "X Error" "$tmp/out" || fail "an X error: $(cat "$tmp/out")"
[ "$status" = 0 ] || fail "exit status $status after the window was destroyed: $(cat "$tmp/out")"
grep -q 'screen_mode="1"' "$saves/settings.xml" 2>/dev/null ||
  fail "the quit's save was not written: $(cat "$saves/settings.xml" 2>&1)"
echo "window end to end: ok"
