#!/usr/bin/env bash
# The HUD's hint and notepad buttons driven by recorded input on a fixed 16 ms game clock
# in the demo's first level: the hint's glow on its target read back from the frame, then
# the notepad opened over the hall.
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

# The notepad: its pages over the hall, the notes tab's bookmark at the left.
cat "$replays/hint_and_notepad.txt" "$replays/hint_and_notepad_open.txt" | grep -v '^2300 move 512 300$' >"$tmp/both.txt"
into_play choose 2500 "$tmp/both.txt" | replay_file open
run open "$tmp/open.replay"
for point in "300 300" "700 500"; do
  # shellcheck disable=SC2086
  [ "$(pixel "$tmp/open.ppm" $point)" = "242 230 200" ] || fail "no notepad page at $point: $(pixel "$tmp/open.ppm" $point)"
done
echo "hud end to end: ok"
