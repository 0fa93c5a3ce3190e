#!/usr/bin/env bash
# The wrapper's own boxes answered as a player answers them, on a 1366 x 768 screen of the
# run's own, where the wrapper goes full screen by itself. First without its movie: the box
# saying the game cannot be played, answered by Return, ends the wrapper with status 1,
# its window never shown and the display mode never asked for. Then the demo movie: its
# Full screen, while full screen, asks nothing and shows no box; its Window gets the box
# refusing a window, answered by a click on its OK (once the game, covered while it waited
# as by a menu, shows again) and by Return, and the movie still
# shows full screen; a save that cannot be kept gets the box telling so, answered by
# Escape, and the movie shows it not saved. A box of the wrapper's own is no other program
# taking the front: each pauses the movie once and resumes it, and the window stays full
# screen, shown and with the keyboard, and takes the next click. Then Escape with Ctrl,
# Alt or Super held is no Escape for the movie, and a plain one is. Under "openbox" Alt+
# Escape is the manager's own key (it lowers the window), so that chord is typed only
# under no manager.
# Usage: wrapper_boxes_e2e.sh <path of wrapper> openbox|none
set -euo pipefail
program=$(realpath "$1")
demo=$(dirname "$program")
window_manager=$2

# shellcheck source=../support/e2e.sh
source "$(dirname "$(realpath "$0")")/../support/e2e.sh"
command -v Xvfb >/dev/null || { echo "no Xvfb: skipped"; exit 77; }
for tool in xwininfo xprop xdpyinfo; do
  command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
e2e_scratch
# The screen of the player who saw it: short enough for full screen at the start.
e2e_server_args=(-screen 0 1366x768x24 -noreset)
e2e_own_display
case "$window_manager" in
  openbox) e2e_openbox ;;
  none) ;;
  *) fail "no window manager named $window_manager" ;;
esac
# Wall time that only a hang reaches (a sanitized program on a loaded machine).
limit=300
# shellcheck source=../support/wrapper_game.sh
source "$(dirname "$(realpath "$0")")/../support/wrapper_game.sh"
wrapper_game_copy "$program" "$demo"
save="$data/SAVE"

# The boxes are shown for real: this run answers them.
start() {
  KT_UNATTENDED=0 "$game/wrapper" --stand-in >"$tmp/out" 2>&1 &
  pid=$!
  pids+=("$pid")
}
alive() { kill -0 "$pid" 2>/dev/null || fail "the wrapper ended: $(cat "$tmp/out")"; }

# box_button, of the box found as below (the box shares the main window's title).
# shellcheck source=../support/box_window.sh
source "$(dirname "$(realpath "$0")")/../support/box_window.sh"
# The main window and the box share the title; the main window has the program's class.
# The whole tree is read: awk ending early would end xwininfo by SIGPIPE, a failure here.
window_id() { xwininfo -root -tree | awk -v name="\"$title\": (\"wrapper\"" 'index($0, name) && !found { print $1; found = 1 }'; }
box_id() { xwininfo -root -tree | awk -v name="\"$title\": ()" 'index($0, name) && !found { print $1; found = 1 }'; }
box_place() {
  local box
  box=$(box_id)
  [ -n "$box" ] || return 0
  xwininfo -id "$box" 2>/dev/null | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /Width:/{w=$2} /Height:/{h=$2} /Map State: IsViewable/{shown=1} END{if (shown) print x, y, w, h}'
}
box_shown() { [ -n "$(box_place)" ]; }
# Whether the keys go to the window: its own focus, or under no manager the pointer's
# (the window covers the screen, so the pointer is on it).
has_keys() { # window id
  local focus
  focus=$(xscreen focus)
  [[ "$focus" == 0x* ]] && (($1 == focus)) && return 0
  [ "$window_manager" = none ] && [ "$focus" = PointerRoot ]
}
box_focused() { local box; box=$(box_id); [ -n "$box" ] && has_keys "$box"; }
# Full screen: the whole screen, shown, and under the manager in its full-screen state
# and not minimised; with the keyboard.
full_screen() {
  local id place state
  id=$(window_id)
  [ -n "$id" ] || return 1
  place=$(xwininfo -id "$id" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /Width:/{w=$2} /Height:/{h=$2} /Map State:/{m=$3} END{print x, y, w, h, m}')
  [ "$place" = "0 0 1366 768 IsViewable" ] || return 1
  if [ "$window_manager" = openbox ]; then
    state=$(xprop -id "$id" _NET_WM_STATE WM_STATE)
    [[ "$state" == *_NET_WM_STATE_FULLSCREEN* && "$state" != *_NET_WM_STATE_HIDDEN* &&
      "$state" == *"window state: Normal"* ]] || return 1
  fi
  has_keys "$id"
}
describe() {
  local id
  id=$(window_id)
  echo "window $id: $(xwininfo -id "$id" 2>/dev/null | grep -E 'Absolute|Width|Height|Map State' | tr -s ' \n' ' ')" \
    "$(xprop -id "$id" _NET_WM_STATE WM_STATE 2>/dev/null | tr -s '\t\n' '  ')focus $(xscreen focus)"
}

# The movie's pictures, at their places in the movie (its left edge is the screen's).
holds() { xscreen shows "$1" "$2" "$game/$3" >/dev/null; }
shows() { # x, y, picture
  local at=("$@")
  wait_for 'alive; holds "${at[@]}"' "$limit" || fail "$3 never showed at $1, $2 ($(describe))"
}
click() { xscreen click "$1" "$2"; }
fullscreen_button() { click 340 340; }
window_button() { click 340 420; }
save_button() { click 340 260; }
bonus_button() { click 340 580; }

# How many times the movie was let run again: once after each box, when the wrapper has
# dropped what the server gave it while the box waited.
unpauses() { grep -ac '\]: call: .*invoke name="externalUnPause"' "$log" || true; }
answer() { # how: click, Return or Escape
  local middle before
  wait_for 'alive; box_shown' "$limit" || fail "no box to answer with $1: $(cat "$tmp/out")"
  before=$(unpauses)
  if [ "$1" = click ]; then
    middle=$(box_button) || fail "the box at $(box_place) shows no button"
    # shellcheck disable=SC2086
    click $middle
  else
    wait_for 'alive; box_focused' "$limit" || fail "the box never took the keyboard for $1 ($(describe))"
    xscreen key "$1"
  fi
  wait_for 'alive; ! box_shown' "$limit" || fail "$1 did not answer the box"
  wait_for 'alive; (($(unpauses) > before))' "$limit" || fail "the movie did not run again after $1"
}
# After the box, the window takes a click again (a minimised window would not) and shows
# the answer; by then the window has heard all the box did, and is still full screen.
# A window over the game goes while the box waits, as a menu of the manager's does: the game
# shows there again, while the box still waits (nobody else keeps its picture).
exposed_while_box_waits() {
  local cover
  wait_for 'alive; box_shown' "$limit" || fail "no box to wait beside"
  cover=$(xscreen cover 200 450 300 200) || fail "no window to cover the game with"
  xscreen holds 221 470 240 60 "255 255 255" || fail "the window over the game does not show"
  xscreen destroy "$cover"
  shows 221 470 movie_link.bmp
  box_shown || fail "the box went while the game showed again"
}
given_back() { # what was answered, the button's action, its answer's picture and place
  $2
  shows "$4" "$5" "$3"
  wait_for full_screen "$limit" || fail "after $1, the window is not full screen with the keyboard ($(describe))"
}

# Without its movie the wrapper cannot play: it says so and ends, failing, as soon as the
# box is answered, leaving the display as it was.
mv "$game/data" "$game/data.away"
start
wait_for 'alive; box_focused' "$limit" || fail "no box saying the game cannot be played ($(describe))"
main=$(window_id)
[ -z "$main" ] || ! xwininfo -id "$main" | grep -q IsViewable || fail "a window shows behind the box saying the game cannot be played"
xscreen key Return
wait_for '! kill -0 "$pid" 2>/dev/null' "$limit" || fail "the wrapper that cannot play still runs after its box"
status=0
wait "$pid" || status=$?
unset 'pids[-1]'
[ "$status" = 1 ] || fail "the wrapper that cannot play ended with status $status: $(cat "$tmp/out")"
grep -aq "message: The game cannot be played: there is no movie file $game/data." "$log" || fail "no box saying the game cannot be played"
! grep -aq "display mode\|full screen" "$log" || fail "the wrapper that cannot play asked for a display mode: $(grep -a "display mode\|full screen" "$log")"
screen_now=$(xdpyinfo | grep dimensions)
[[ "$screen_now" == *" 1366x768 pixels"* ]] || fail "the display is no more 1366 x 768: $screen_now"
mv "$game/data.away" "$game/data"
rm "$log"

start
wait_for 'alive; full_screen' "$limit" || fail "the wrapper never went full screen with the keyboard ($(describe))"
shows 221 40 movie_title.bmp
shows 481 350 movie_answer_fullscreen.bmp
# Full screen already: the button asks for nothing (the boxes are counted at the end).
fullscreen_button
for how in click Return; do
  window_button
  if [ "$how" = click ]; then exposed_while_box_waits; fi
  answer "$how"
  shows 481 350 movie_answer_fullscreen.bmp
  if [ "$how" = click ]; then
    given_back "the refused window answered with $how" save_button movie_answer_saved.bmp 481 230
  else
    given_back "the refused window answered with $how" bonus_button movie_answer_bonus.bmp 481 550
  fi
done
# An entry in the way of the options file, as a player might leave one: the save fails.
rm -f "$save/options"
mkdir "$save/options"
save_button
answer Escape
shows 481 230 movie_answer_notsaved.bmp
save_again() { rmdir "$save/options" && save_button; }
given_back "the lost progress answered with Escape" save_again movie_answer_saved.bmp 481 230

# Escape typed as a chord, then alone; Quit ends the program once it has taken them all.
chords=(Control_L+Escape Super_L+Escape)
if [ "$window_manager" = none ]; then chords+=(Alt_L+Escape); fi
for chord in "${chords[@]}" Escape; do
  xscreen key "$chord"
done
click 340 660
wait_for '! kill -0 "$pid" 2>/dev/null' "$limit" || fail "still running after Quit"
status=0
wait "$pid" || status=$?
[ "$status" = 0 ] || fail "exit status $status: $(cat "$tmp/out")"

# The movie's pauses (P) and resumptions (U) and the boxes (M) in their order: from the
# pause before the first box on, each box had one pause before it and one resumption
# after it, and nothing else.
order=$(awk '/\]: call: .*invoke name="externalPause"/ { printf "P" }
  /\]: call: .*invoke name="externalUnPause"/ { printf "U" }
  /\[wrapper\]\[[0-9]\]: message: / { printf "M" }' "$log")
[[ "$order" == *PMUPMUPMU ]] && [ "${order#*PMUPMUPMU}" = "" ] && [ "$(tr -cd M <<<"$order")" = MMM ] ||
  fail "pauses (P), resumptions (U) and boxes (M) in the order $order"
grep -aq "message: Sorry, windowed mode is not supported" "$log" || fail "no box refusing a window"
grep -aq "message: The game's progress cannot be kept: the save file $save/options is a folder" "$log" ||
  fail "no box telling the progress is not kept"
escapes=$(grep -ac '\]: call: .*invoke name="externalEscape"><arguments><string>"escape"' "$log" || true)
[ "$escapes" = 1 ] || fail "$escapes calls of externalEscape for ${chords[*]} and a plain Escape (one wanted)"
echo "wrapper boxes under $window_manager: ok"
