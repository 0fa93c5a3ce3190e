#!/usr/bin/env bash
# The HUD's hint and notepad buttons driven by recorded input on a fixed 16 ms game clock
# in the demo's first level: the hint's glow on its target read back from the frame, then
# the notepad opened over the hall on the note the intro added.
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

# The hint: the bell, centred at (590, 130), under the glow's bright core.
into_play choose 2500 "$replays/hint_and_notepad.txt" | replay_file glow
run glow "$tmp/glow.replay"
game_lines | grep -qx "hint: bell at 590, 130" || fail "no hint on the bell: $(game_lines)"
[ "$(pixel "$tmp/glow.ppm" 590 130)" = "228 222 172" ] || fail "no glow on the bell: $(pixel "$tmp/glow.ppm" 590 130)"
# The intro's note has flown into the notepad: the button shows its unread mark.
[ "$(pixel "$tmp/glow.ppm" 92 654)" = "224 48 48" ] || fail "the notepad button is not unread: $(pixel "$tmp/glow.ppm" 92 654)"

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
