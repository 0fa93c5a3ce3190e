#!/usr/bin/env bash
# The keyboard where no window manager runs, with real input through the X server on a
# display of the run's own: the keys go to the window under the pointer. Another
# application's window shows beside the game, with the pointer on it, when the game starts:
# that window keeps its keys, also after a click on it; the pointer on the game gives the
# game its keys, in a window and full screen; the game ended, the keyboard is the pointer's
# again and the other window gets its keys. Another program that gives the other window the
# focus keeps the keys from the game until a click on the game. A focus fallen back to the
# root window, the pointer on the game, leaves the game playing; the pointer moved on to a
# window on the display's second screen takes the keys there.
# Usage: focus_e2e.sh <path of adventure>
set -euo pipefail
program=$(realpath "$1")

# shellcheck source=../../support/e2e.sh
source "$(dirname "$(realpath "$0")")/../../support/e2e.sh"
e2e_display "$@"
# A second screen of the same display, for the pointer to move on to.
e2e_server_args+=(-screen 1 1024x768x24)
# shellcheck source=../../support/game_window.sh
source "$(dirname "$(realpath "$0")")/../../support/game_window.sh"
game_window_run xwininfo

# The other window in the screen's top left corner, clear of the game's centred window.
show_other_window
typed_to_other a 50 40 "before the game"

xscreen move 50 40
start_game_looking
focus=$(xscreen focus)
[ "$focus" = PointerRoot ] || fail "the game took the keyboard as its window showed: the focus is $focus"
typed_to_other b 50 40 "the game started"
xscreen click 50 40
typed_to_other c 50 40 "the other window clicked"

# A program gives the other window the focus: keys typed with the pointer on the game go
# there, until a click on the game gives the game its keys.
xscreen give-focus "$other_id"
# shellcheck disable=SC2046
typed_to_other e $(on_screen 512 200) "the other window given the focus, the pointer on the game"
game_input click 512 200

# The pointer on the game: its clicks and keys act, in a window and full screen.
button_colour="61 89 147" # the menu's "More games" button
wait_for 'alive; game_input click 512 200; [ "$(game_pixel 420 494)" = "$button_colour" ]' "$limit" ||
  fail "the main menu never showed"
switches() { grep -ac "change screen mode complete" "$log" || true; }
for mode in "full screen" "a window"; do
  before=$(switches)
  xscreen key Alt_L+Return
  wait_for 'alive; (($(switches) > before))' "$limit" || fail "Alt+Enter over the game did not switch to $mode"
done

# looks WHAT: how often the game told in its log of a new look at the focus, as WHAT.
looks() { grep -acF "keyboard focus: $1" "$log" || true; }

# A program that held the focus ends, and the focus falls back to the root window, as one
# held with RevertToParent does: the keys go to the window under the pointer, the game's,
# and the game plays on: the button under the pointer lights.
game_input move 512 200
on_game_by_root="the root window, the pointer over the game's window"
before=$(looks "$on_game_by_root")
xscreen give-focus root
wait_for 'alive; (($(looks "$on_game_by_root") > before))' "$limit" ||
  fail "the game never looked at the focus fallen back to the root window"
lit_colour="85 117 181" # the "More games" button lit, beside the pointer
game_input move 420 494
wait_for 'alive; [ "$(game_pixel 440 494)" = "$lit_colour" ]' "$limit" ||
  fail "the focus on the root window, the pointer on the game: the button does not light ($(game_pixel 440 494))"
xscreen give-focus PointerRoot

# The pointer moved on to a window on the second screen: the game does not take the keys
# there, they reach that window.
beyond="${DISPLAY%.*}.1"
if xwininfo -root -display "$beyond" >/dev/null 2>&1; then
  DISPLAY=$beyond "$KT_XSCREEN" window Beyond 100 80 >"$tmp/beyond" &
  pids+=("$!")
  wait_for '[ -s "$tmp/beyond" ]' "$limit" || fail "the window on the second screen did not show"
  game_input click 512 200
  elsewhere="the window under the pointer, the pointer on another screen"
  before=$(looks "$elsewhere")
  DISPLAY=$beyond xscreen move 50 40
  wait_for 'alive; (($(looks "$elsewhere") > before)) || [ "$(xscreen focus)" != PointerRoot ]' "$limit" ||
    fail "the game never looked at the focus with the pointer on the second screen"
  focus=$(xscreen focus)
  [ "$focus" = PointerRoot ] || fail "the pointer on the second screen: the game took the keyboard ($focus)"
  xscreen key f
  wait_for 'grep -q "^key f$" "$tmp/beyond"' "$limit" ||
    fail "the key typed on the second screen did not reach its window (the focus: $(xscreen focus))"
fi

# The game ends: the keys go to the window under the pointer.
end_game_in_order
focus=$(xscreen focus)
[ "$focus" = PointerRoot ] || fail "the game ended: the focus is $focus"
typed_to_other d 50 40 "the game ended"
echo "focus end to end: ok"
