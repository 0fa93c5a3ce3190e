#!/usr/bin/env bash
# The keys raced against the pointer where no window manager runs, with real input through
# the X server on a display of the run's own: xev's window beside the game's (the game in
# a window at 128, 128 of a 1280 x 1024 screen), the game's name editor open. Each round's
# key is counted where it must arrive: xev's own window, and the game's window through a
# second xev that watches its keys; at the end, the name the game took. A key typed over
# xev after the pointer crossed the bare desktop from the game reaches xev, never the game;
# a key typed over the game right after the pointer came from xev reaches the game, which
# takes it. The server routes each key by the pointer, so the counts hold at any speed;
# the pauses are those the races showed with.
# Usage: key_race_e2e.sh <path of adventure>
set -euo pipefail
program=$(realpath "$1")

# shellcheck source=../../support/e2e.sh
source "$(dirname "$(realpath "$0")")/../../support/e2e.sh"
e2e_display "$@"
# shellcheck source=../../support/game_window.sh
source "$(dirname "$(realpath "$0")")/../../support/game_window.sh"
game_window_run xwininfo xev
rounds=10 # the name editor takes ten letters

# presses FILE KEY: the presses of the key (its X key name) xev told in FILE.
presses() {
  awk -v key=", $2)" '/^KeyPress event/ { press = 1; next }
    press && /keysym/ { if (index($0, key)) n++; press = 0 } END { print n + 0 }' "$1"
}
focus_is_pointers() {
  local focus
  focus=$(xscreen focus)
  [ "$focus" = PointerRoot ] || fail "$1: the focus is $focus, not the pointer's"
}

xev -geometry 200x100+1070+910 >"$tmp/beside" 2>&1 &
pids+=("$!")
wait_for 'xwininfo -name "Event Tester" 2>/dev/null | grep -q IsViewable' "$limit" || fail "xev's window did not show"

xscreen move 50 50
start_game_looking
[ "$(window_place)" = "128 128 1024 768" ] || fail "the game's window is not at 128, 128: $(window_place)"

# The game's keys, watched beside the game itself; watching once a Shift typed over the
# game shows (the game does nothing on a Shift alone).
game_id=$(xwininfo -name "$title" | awk '/Window id:/ { print $4 }')
xev -id "$game_id" -event keyboard >"$tmp/game" 2>&1 &
pids+=("$!")
xscreen move 700 500
wait_for 'alive; xscreen key Shift_L; (($(presses "$tmp/game" Shift_L) > 0))' "$limit" ||
  fail "the game's keys cannot be watched: $(cat "$tmp/game")"

# The name editor: "Change player", then "New"; it opens with the name "Player" selected,
# so that the first letter it takes stands in for it.
button_colour="61 89 147" # the menu's "More games" button
wait_for 'alive; game_input click 512 200; [ "$(game_pixel 420 494)" = "$button_colour" ]' "$limit" ||
  fail "the main menu never showed"
game_input click 512 434
field_colour="244 236 216" # the name's field, once it shows
wait_for 'alive; game_input click 650 272; [ "$(game_pixel 572 363)" = "$field_colour" ]' "$limit" ||
  fail "the name editor never showed"

# race KEY TO ELSEWHERE STEP...: each round drives the steps and types KEY, which reaches
# the window whose keys the file TO holds, never the one of ELSEWHERE.
race() {
  local key=$1 to=$2 elsewhere=$3 round
  shift 3
  for ((round = 1; round <= rounds; round++)); do
    xscreen drive "$@" "key $key"
    wait_for 'alive; (($(presses "$to" "$key") + $(presses "$elsewhere" "$key") >= round))' "$limit" ||
      fail "round $round: the $key reached no window"
    (($(presses "$elsewhere" "$key") == 0)) || fail "round $round: the $key reached the window of $elsewhere"
    focus_is_pointers "round $round of the $key"
  done
  (($(presses "$to" "$key") == rounds)) || fail "the window of $to got $(presses "$to" "$key") of $rounds"
}
# From the game over the bare desktop onto xev: every x is xev's.
race x "$tmp/beside" "$tmp/game" "move 700 500" "sleep 0.05" "move 50 50" "sleep 0.15" "move 1150 960"
# From xev onto the game: every a is the game's.
race a "$tmp/game" "$tmp/beside" "move 1150 960" "sleep 0.3" "move 700 500"

# What the game took: Return makes the player of the name typed, saved at once.
xscreen key Return
made() { grep -l 'name="[ax]' "$saves"/*.prf 2>/dev/null || true; }
wait_for 'alive; [ -n "$(made)" ]' "$limit" || fail "no player was made of the letters typed: $(ls "$saves")"
name=$(sed -n 's/.* name="\([^"]*\)".*/\1/p' "$(made)")
[ "$name" = aaaaaaaaaa ] || fail "the game took the name \"$name\", not the $rounds a's typed over it"
end_game_in_order
focus_is_pointers "the game ended"
echo "key race end to end: ok"
