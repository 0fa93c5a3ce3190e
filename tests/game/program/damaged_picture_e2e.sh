#!/usr/bin/env bash
# A picture the player must find, cut short: the hidden-object search's cup, cut in half.
# The route of the key and the search still reaches the closing scene: the cup is found
# by a click on its place. The player is told once, in a box (standard error here: no
# display, nobody to answer), which file cannot be shown and why. Drawn offscreen, the
# save check left to the replay tests of the intact game.
# Usage: damaged_picture_e2e.sh <path of adventure> <path of ktreplay> <replays folder>
set -euo pipefail
program=$(realpath "$1")
tool=$(realpath "$2")
replays=$(realpath "$3")

# shellcheck source=../../support/offscreen_data.sh
source "$(dirname "$(realpath "$0")")/../../support/offscreen_data.sh"

# The cup's picture a new file in place of its link.
game="$tmp/game"
e2e_game_copy "$program" "$game"
cup=textures/quest/hog_cup.png
head -c $(($(stat -c %s "$here/$cup") / 2)) "$here/$cup" >"$tmp/cup.half"
rm -f "$game/$cup" && mv "$tmp/cup.half" "$game/$cup"

into_play choose 2500 "$replays/key_and_search.txt" | replay_file search
run_data search
status=0
# Only a hang reaches the limit (see replay_run.sh).
timeout 600 "$game/adventure" --replay "$tmp/search.replay" >"$tmp/search.out" 2>&1 || status=$?
[ "$status" = 0 ] || fail "exit status $status; it said: $(cat "$tmp/search.out")"
game_lines | grep -qx "on top: shelf" || fail "the search never opened: $(game_lines)"
game_lines | grep -qx "cutscene the_end starts: 1 videos" || fail "no closing scene: $(game_lines)"
told="Error: A picture cannot be shown: $cup is cut short."
[ "$(grep -cxF "$told" "$tmp/search.out")" = 1 ] || fail "not told once: $told
it said: $(cat "$tmp/search.out")"
echo "damaged picture: the search is still finished, the picture named"
