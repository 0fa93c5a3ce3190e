#!/usr/bin/env bash
# A box stays above the game and answers under a window manager, in a window and full
# screen. Started with the splash's logo missing, the game tells it in a box before
# it has drawn anything: the box stands alone, with no window of the game behind it and no
# owner named, and a click on its OK lets the game go on (under jwm the game's window, not
# shown yet, is made active from outside: the box takes the keyboard, and Return). Then the link of "More games",
# with no program to open links, raises a box twice. Each box names the game's window as
# its owner; a window over the game and gone again leaves the game's picture as it was;
# two clicks on the game beside it leave it above the game with the keyboard (or
# bring it back there, where the manager stacks by the last click or hands the game the
# keys); the first is then answered by a click on its OK, the second by Return, and the
# game takes the first click after each. Return and Escape typed with Alt, Ctrl or Super
# held do not answer a box, nor Return held on after the modifier is let go (where the
# manager keeps none of these keys for itself). Full screen, the game stays full screen
# after the clicks beside its box (i3 leaves a full-screen window to show one activated
# over it). In a window, before Return, another application is made active (the box stays
# behind it), then the game is made active from outside, as a taskbar does: the box takes
# the game's place, above it with the keyboard. Under fvwm the keyboard follows the pointer
# onto the game; dwm raises the game clicked beside the box and gives it the keyboard.
# Usage: box_owner_e2e.sh <path of adventure> mutter|openbox|i3|icewm|jwm|fvwm|dwm|wm:NAME window|full_screen
# (wm:NAME: the window manager run as NAME with its default settings, for
# scripts/try-window-managers.sh)
set -euo pipefail
program=$(realpath "$1")
window_manager=$2
mode=$3

# shellcheck source=../../support/e2e.sh
source "$(dirname "$(realpath "$0")")/../../support/e2e.sh"
e2e_display "$@"
# shellcheck source=../../support/game_window.sh
source "$(dirname "$(realpath "$0")")/../../support/game_window.sh"
game_window_run xwininfo xprop wmctrl
case "$window_manager" in
  mutter) e2e_mutter ;;
  openbox) e2e_openbox ;;
  i3) e2e_i3 ;;
  icewm) e2e_icewm ;;
  jwm) e2e_jwm ;;
  fvwm) e2e_fvwm ;;
  dwm) e2e_dwm ;;
  wm:*) e2e_window_manager "${window_manager#wm:}" ;;
  *) fail "no window manager named $window_manager" ;;
esac
# The manager's own ways, however it was started.
manager=${window_manager#wm:}
# icewm takes Ctrl+Escape and the Super keys for its menu, dwm Alt+Return.
chords_reach_box=1
case "$manager" in icewm | dwm) chords_reach_box="" ;; esac
if [ "$mode" = full_screen ]; then
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<GameSettings screen_mode="1"/>\n' >"$saves/settings.xml"
fi
e2e_game_copy "$program" "$tmp/game"
picture=textures/frontend/logo_en.png
rm -f "$tmp/game/$picture"
# The games offered under "More games", with their pictures.
cp -al "$(dirname "$program")/omg.xml" "$(dirname "$program")/omg" "$tmp/game/"
# No program to open links on the game's path.
mkdir "$tmp/bin"

# The box is shown for real: this run answers it.
ALSOFT_DRIVERS=null KT_UNATTENDED=0 PATH="$tmp/bin" "$tmp/game/adventure" >"$tmp/out" 2>&1 &
game=$!
pids+=("$game")

# shellcheck source=../../support/box_window.sh
source "$(dirname "$(realpath "$0")")/../../support/box_window.sh"
window_id() { xwininfo -name "$1" 2>/dev/null | awk '/Window id:/{print $4}'; }
game_shown() { xwininfo -name "$title" 2>/dev/null | grep -q IsViewable; }
# The manager's order of its windows, bottom first, as ids that xwininfo prints.
stacking() {
  local listed
  listed=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/^[^#]*# //; s/,//g')
  # A manager that keeps no such list (dwm, xmonad, wm2): the X server's order of the root's
  # windows says it (xwininfo lists them top first), frames and all.
  case $listed in
    0x*) ;;
    *) listed=$(xwininfo -root -children | awk '/^ +0x/{print $1}' | tac) ;;
  esac
  # jwm lists its windows top first (the X server's order of their frames says so).
  if [ "$manager" = jwm ]; then listed=$(printf '%s\n' $listed | tac); fi
  echo $listed
}
above_game() { # the box is above the game in the manager's order
  local id listed seen_game="" game_top=$game_id box_top=$box
  listed=$(stacking)
  # A list that leaves either out (ctwm lists no box; the server's order lists a reparenting
  # manager's frames: wm2, 9wm): the server's order, each window by the one that holds it.
  if ! printf '%d\n' $listed | grep -qx "$((game_id))" || ! printf '%d\n' $listed | grep -qx "$((box))"; then
    listed=$(xwininfo -root -children | awk '/^ +0x/{print $1}' | tac)
    game_top=$(top_level "$game_id")
    box_top=$(top_level "$box")
  fi
  for id in $listed; do
    [ "$((id))" = "$((game_top))" ] && seen_game=1
    [ "$((id))" = "$((box_top))" ] && [ -n "$seen_game" ] && return 0
  done
  return 1
}
settled() { above_game && box_focused; }
# Full screen: the manager's state, or where it offers none, the client covering the screen.
full_screen() {
  xprop -id "$game_id" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN ||
    { ! xprop -root _NET_SUPPORTED | grep -q _NET_WM_STATE_FULLSCREEN &&
      [ "$(window_place)" = "0 0 $(xwininfo -root | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')" ]; }
}
focused_on() { [ "$(($(xscreen focus)))" = "$(($1))" ]; }
# The box gone and its processes ended: the game no more waits on it.
box_over() { ! box_shown && ! pgrep -P "$game" >/dev/null; }

# The box raised as the game starts: nothing of the game shows behind it.
wait_for 'alive; box_shown' "$limit" || fail "no box for the missing logo: $(cat "$tmp/out")"
grep -aqF "A picture cannot be shown: $picture is missing." "$log" || fail "no box named $picture"
box=$(box_id)
! game_shown || fail "the game's window shows behind the box raised as the game starts"
xprop -id "$box" WM_TRANSIENT_FOR | grep -q "not found" ||
  fail "the box raised as the game starts names an owner: $(xprop -id "$box" WM_TRANSIENT_FOR)"
if [ "$manager" = jwm ]; then
  # Another application made active, then the game's window, not shown yet, from outside
  # as a taskbar does (jwm shows it and gives it the keyboard): the box takes the
  # keyboard, and Return answers it.
  hidden_id=$(window_id "$title")
  show_other_window
  wmctrl -i -a "$other_id"
  wait_for 'alive; focused_on "$other_id"' "$limit" || fail "the other window never became active (focus $(xscreen focus))"
  wmctrl -i -a "$hidden_id"
  wait_for 'alive; box_focused' "$limit" ||
    fail "with the game's window made active from outside, the box raised as it starts never took the keyboard (focus $(xscreen focus))"
  xscreen key Return
  wait_for 'alive; box_over' "$limit" || fail "the box raised as the game starts took no Return once the game was made active"
else
  button=$(box_button) || fail "the box shows no button"
  read -r button_x button_y <<<"$button"
  xscreen click "$button_x" "$button_y"
  wait_for 'alive; box_over' "$limit" || fail "the box raised as the game starts took no click on its button"
fi
wait_for 'alive; game_shown' "$limit" || fail "the game's window never showed after the box"
game_id=$(window_id "$title")

# The splash's logos each take a click, then the menu shows its buttons; "More games" opens
# the dialog whose link raises a box, and the press on the link closes it.
# Stretched onto the full screen, a colour may come a step or two off.
button_colour="61 89 147"
picture_colour="216 195 138"
shows_near() { # logical x, y, "r g b"
  local seen red green blue want_red want_green want_blue
  # Read whole before the next call: the driver's answer ends with its status line.
  seen=$(game_pixel "$1" "$2")
  read -r red green blue <<<"$seen"
  read -r want_red want_green want_blue <<<"$3"
  ((${red:-999} - want_red <= 3 && want_red - ${red:-999} <= 3 && green - want_green <= 3 &&
    want_green - green <= 3 && blue - want_blue <= 3 && want_blue - blue <= 3))
}
wait_for 'alive; game_input click 512 200; shows_near 420 494 "$button_colour"' "$limit" ||
  fail "the main menu never showed (at 420, 494: $(game_pixel 420 494); the window at $(window_place))"
more_games() {
  wait_for '! shows_near 416 334 "$picture_colour"' "$limit" || fail "$1: the More games dialog stays open"
  game_input click 512 494
  wait_for 'shows_near 416 334 "$picture_colour"' "$limit" || fail "$1: the More games dialog did not open"
}

more_games "the first time"
for answer in click Return; do
  game_input click 416 334
  wait_for 'alive; box_shown' "$limit" || fail "no box to answer by $answer: $(cat "$tmp/out")"
  grep -aq "No program to open links was found (xdg-open is not installed)." "$log" || fail "the box does not say why"
  box=$(box_id)
  xprop -id "$box" WM_TRANSIENT_FOR | grep -q "# $game_id\$" ||
    fail "the box does not name the game's window ($game_id) as its owner: $(xprop -id "$box" WM_TRANSIENT_FOR)"
  wait_for settled "$limit" || fail "the box never came above the game with the keyboard ($(stacking); focus $(xscreen focus))"

  # The box's button, and a place in the box clear of it.
  read -r box_x box_y box_width box_height < <(box_place)
  button=$(box_button) || fail "the box shows no button"
  read -r button_x button_y <<<"$button"
  # The button's word lit while the pointer is on it (the toolkit's colour), as the box
  # drew it: mutter on a virtual screen may leave the screen unrepainted for good when the
  # pointer moves within moments of a chord.
  lit() { xscreen holds $((button_x - box_x - 30)) $((button_y - box_y - 12)) 100 24 "205 202 53" "$box"; }
  # The pointer onto the button, or off it into the box's corner, a pixel aside at each
  # look: the box lights and darkens the button on a move it hears while it has the
  # keyboard, which a chord's grab takes from it for a moment.
  nudge=0
  onto_button() { nudge=$((1 - nudge)); xscreen move $((button_x + nudge)) "$button_y"; lit; }
  off_button() { nudge=$((1 - nudge)); xscreen move $((box_x + 4 + nudge)) $((box_y + 4)); ! lit; }
  if [ "$answer" = click ] && [ -n "$chords_reach_box" ]; then
    wait_for off_button "$limit" || fail "the box's button stays lit with the pointer off it"
    # Each chord typed, then the pointer onto the button: the box lights it once it has
    # taken every event before the move, the chords among them, and it still shows.
    for chord in Alt_L+Return Control_L+Escape Super_L+Return Alt_L+KP_Enter; do
      xscreen key "$chord"
      wait_for onto_button "$limit" || fail "the box never lit its button after $chord"
      box_shown || fail "$chord answered the box"
      wait_for off_button "$limit" || fail "the box's button stays lit after $chord"
    done
    # The key of a chord held on after its modifier is let go: the server repeats it with
    # no modifier, and it is still the chord till it is let go (the grab it started lasts so).
    for modifier in Control_L Alt_L; do
      xscreen drive "press $modifier" "press Return" "release $modifier" "sleep 1.2" "release Return"
      wait_for onto_button "$limit" || fail "the box never lit its button after Return held past $modifier"
      box_shown || fail "Return held past $modifier answered the box"
      wait_for off_button "$limit" || fail "the box's button stays lit after Return held past $modifier"
    done
  fi

  read -r game_x game_y _ < <(window_place)
  # A menu over the game's corner and gone again while the box waits: the game shows
  # there what it showed (where no compositor keeps a window's picture).
  if [ "$answer" = click ]; then
    corner=$(xscreen pixel $((game_x + 8)) $((game_y + 8)))
    [ "$corner" != "255 255 255" ] || fail "the game's corner is white: a menu over it would not show"
    cover=$(xscreen cover "$game_x" "$game_y" 60 40) || fail "no window to cover the game with"
    # A compositing manager shows it at its next repaint.
    wait_for 'xscreen holds $((game_x + 8)) $((game_y + 8)) 1 1 "255 255 255"' "$limit" ||
      fail "the window over the game does not show"
    xscreen destroy "$cover"
    wait_for '[ "$(xscreen pixel $((game_x + 8)) $((game_y + 8)))" = "$corner" ]' "$limit" ||
      fail "where a window over the game went while its box waited, the game shows $(xscreen pixel $((game_x + 8)) $((game_y + 8))), not $corner"
    box_shown || fail "the box went while the game showed again"
  fi
  # Two clicks on the game beside the box, each taken by the manager before the next
  # click (its grab of the button holds the pointer till then): the box is above the game
  # with the keyboard again.
  beside_x=$((game_x + 8))
  beside_y=$((game_y + 8))
  if ((beside_x >= box_x && beside_x < box_x + box_width && beside_y >= box_y && beside_y < box_y + box_height)); then
    fail "the box at $box_x, $box_y covers the game's corner"
  fi
  for click in first second; do
    xscreen click "$beside_x" "$beside_y"
    wait_for 'alive; settled' "$limit" ||
      fail "after the $click click on the game, the box is not above it with the keyboard ($(stacking); focus $(xscreen focus))"
  done
  # Shown anew over the game, the box is still the modal box off the taskbar it was made
  # (icewm drops a window's states when it is withdrawn), in so far as the manager keeps
  # such states (jwm keeps no modal one).
  states=$(xprop -id "$box" _NET_WM_STATE)
  supported=$(xprop -root _NET_SUPPORTED)
  for state in _NET_WM_STATE_MODAL _NET_WM_STATE_SKIP_TASKBAR; do
    [[ "$supported" == *"$state"* ]] || continue
    [[ "$states" == *"$state"* ]] || fail "after the clicks on the game the box lost $state ($states)"
  done
  if [ "$mode" = full_screen ]; then
    full_screen || fail "after the clicks beside the box the game left full screen ($(xprop -id "$game_id" _NET_WM_STATE))"
  fi
  # dwm only marks a window asked to be activated; xmonad with no settings hears no such
  # request.
  if [ "$mode" = window ] && [ "$answer" = Return ] && [ "$manager" != dwm ] &&
    [[ "$supported" == *_NET_ACTIVE_WINDOW* ]]; then
    [ -n "${other_id:-}" ] || show_other_window
    wmctrl -i -a "$other_id"
    wait_for 'alive; focused_on "$other_id"' "$limit" || fail "the other window never became active (focus $(xscreen focus))"
    wmctrl -i -a "$game_id"
    wait_for 'alive; settled' "$limit" ||
      fail "with the game made active from outside, the box is not above it with the keyboard ($(stacking); focus $(xscreen focus))"
  fi
  if [ "$answer" = click ]; then
    xscreen click "$button_x" "$button_y"
  else
    xscreen key Return
  fi
  wait_for 'alive; box_over' "$limit" || fail "the box took no $answer after the clicks on the game"
  # The first click after the box is the game's.
  more_games "after the box answered by $answer"
  if [ "$mode" = full_screen ]; then full_screen || fail "the game left full screen after its box"; fi
done
end_game_in_order
echo "box over the game under $window_manager, $mode: ok"
