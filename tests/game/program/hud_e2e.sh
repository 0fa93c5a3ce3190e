#!/usr/bin/env bash
# The HUD's hint and notepad buttons driven by recorded input on a fixed 16 ms game clock
# in the demo's first level: the hint's glow on its target read back from the frame, before
# and after the key has been taken, then the notepad opened over the hall on the note the
# intro added; and the Menu tab slid out above the workshops' doors.
# Usage: hud_e2e.sh <path of adventure> <path of ktreplay> <replays folder>
set -euo pipefail
program=$(realpath "$1")
tool=$(realpath "$2")
replays=$(realpath "$3")

# shellcheck source=../../support/e2e.sh
source "$(dirname "$(realpath "$0")")/../../support/e2e.sh"
# shellcheck source=../../support/replay_run.sh
source "$(dirname "$(realpath "$0")")/../../support/replay_run.sh"
e2e_display "$@"
replay_scratch

# The hint: the desk, whose close-up holds the key, its area centred at (252, 492) under
# the glow's bright core; not the bell, which rings for ever and leads nowhere.
into_play choose 2500 "$replays/hint_and_notepad.txt" | replay_file glow
run glow "$tmp/glow.replay"
game_lines | grep -qx "hint: desk_area at 252, 492" || fail "no hint on the desk: $(game_lines)"
[ "$(pixel "$tmp/glow.ppm" 252 492)" = "229 221 169" ] || fail "no glow on the desk: $(pixel "$tmp/glow.ppm" 252 492)"
# The intro's note has flown into the notepad: the button shows its unread mark.
[ "$(pixel "$tmp/glow.ppm" 92 654)" = "224 48 48" ] || fail "the notepad button is not unread: $(pixel "$tmp/glow.ppm" 92 654)"

# With the key taken: the exit door, and the key in the inventory's first cell.
into_play choose 2500 "$replays/hint_after_key.txt" | replay_file key
run key "$tmp/key.replay"
game_lines | grep -qx "hint: exit_door at 875, 400" || fail "no hint on the exit door: $(game_lines)"
[ "$(pixel "$tmp/key.ppm" 875 400)" = "232 221 170" ] || fail "no glow on the exit door: $(pixel "$tmp/key.ppm" 875 400)"
[ "$(pixel "$tmp/key.ppm" 297 729)" = "250 240 175" ] || fail "no glow on the key: $(pixel "$tmp/key.ppm" 297 729)"

# The Menu tab slid out at the top left (its hover frame under the pointer) covers none
# of the first workshop's door: its frame's top edge, its panel and its lower corners.
printf '200 move 512 300\n1000 move 100 30\n2000 move 101 30\n' >"$tmp/tab_moves.txt"
into_play choose 2500 "$tmp/tab_moves.txt" | replay_file tab
run tab "$tmp/tab.replay"
[ "$(pixel "$tmp/tab.ppm" 60 20)" = "113 81 42" ] || fail "the Menu tab is not out: $(pixel "$tmp/tab.ppm" 60 20)"
for point in "70 97 58 32 14" "70 102 107 58 30" "30 150 107 58 30" "110 160 107 58 30"; do
  read -r x y colour <<<"$point"
  [ "$(pixel "$tmp/tab.ppm" "$x" "$y")" = "$colour" ] || fail "the workshop's door at $x, $y: $(pixel "$tmp/tab.ppm" "$x" "$y")"
done

# The notepad: its pages over the hall, the notes tab's bookmark at the left.
cat "$replays/hint_and_notepad.txt" "$replays/hint_and_notepad_open.txt" | grep -v '^2300 move 512 300$' >"$tmp/both.txt"
into_play choose 2500 "$tmp/both.txt" | replay_file open
run open "$tmp/open.replay"
for point in "300 300" "700 500"; do
  # shellcheck disable=SC2086
  [ "$(pixel "$tmp/open.ppm" $point)" = "242 230 200" ] || fail "no notepad page at $point: $(pixel "$tmp/open.ppm" $point)"
done
# On them the intro's note, "The key is in the desk.", centred at (507, 393): its paper,
# and the stem of its first letter.
[ "$(pixel "$tmp/open.ppm" 400 340)" = "255 248 224" ] || fail "no note on the page: $(pixel "$tmp/open.ppm" 400 340)"
[ "$(pixel "$tmp/open.ppm" 401 393)" = "58 36 18" ] || fail "no text on the note: $(pixel "$tmp/open.ppm" 401 393)"
# The notes tab's bookmark (from x 55) on the book's cover, not over the hall.
[ "$(pixel "$tmp/open.ppm" 75 300)" = "74 42 20" ] || fail "the notes bookmark is off the book: $(pixel "$tmp/open.ppm" 75 300)"
echo "hud end to end: ok"
