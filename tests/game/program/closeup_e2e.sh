#!/usr/bin/env bash
# Each kind of close-up left as a player leaves it, driven by recorded input on a fixed
# 16 ms game clock: a close-up scene (the hall's desk) and the talking video, a puzzle as
# large as the screen that takes every click and every move and has no Skip button where
# the Menu button slides down, each opened, closed by the close button it draws (the scene
# below comes back on top), opened again and left by the Menu button, clicked as soon as
# it has slid down, for the main menu; and the garden's search, a puzzle on a screen of
# its own, left by the Menu button.
# Usage: closeup_e2e.sh <path of adventure> <path of ktreplay> <replays folder>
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

# click T X Y: a move, then a press and its release 100 and 200 ms later.
click() { printf '%d move %d %d\n%d down %d %d left\n%d up %d %d left\n' "$1" "$2" "$3" $(($1 + 100)) "$2" "$3" $(($1 + 200)) "$2" "$3"; }
# menu T: the pointer into the top left corner, then a click on the Menu button 340 ms
# later, as soon as it has slid down (2 pixels a frame from 40 above the screen).
menu() { printf '%d move 60 30\n%d down 62 20 left\n%d up 62 20 left\n%d move 500 500\n' "$1" $(($1 + 340)) $(($1 + 440)) $(($1 + 1000)); }
# left NAME BELOW CLOSEUP: the scenes the run put on top end with the close-up, the
# scene below it, the close-up again, and the frame is the main menu's.
left() {
  local shown
  shown=$(game_lines | grep '^on top' | tail -3 | xargs)
  [ "$shown" = "on top: $3 on top: $2 on top: $3" ] || fail "$1: scenes on top: $(game_lines | grep '^on top')"
  [ "$(pixel "$tmp/$1.ppm" 300 300)" = "29 43 80" ] || fail "$1: Menu did not lead to the main menu: $(pixel "$tmp/$1.ppm" 300 300)"
}

# The desk's close-up (600 x 400), whose close button sits at 778, 162 (32 x 32).
{ click 1000 200 500; click 2000 794 178; click 3000 200 500; menu 4000; } >"$tmp/desk_steps.txt"
into_play choose 2500 "$tmp/desk_steps.txt" | replay_file desk
run desk "$tmp/desk.replay"
left desk hall desk_closeup

# The search on the shelf, a screen of its own in the HUD's search mode; it reads its
# way back itself and shows no close button, so the Menu button is its way out here.
{
  grep -v '^#' "$replays/key_and_search.txt" | awk 'NF && $1 <= 6400'
  menu 8000
} >"$tmp/search_steps.txt"
into_play choose 2500 "$tmp/search_steps.txt" | replay_file search
run search "$tmp/search.replay"
[ "$(game_lines | grep '^on top' | tail -1)" = "on top: shelf" ] || fail "search: scenes on top: $(game_lines | grep '^on top')"
[ "$(pixel "$tmp/search.ppm" 300 300)" = "29 43 80" ] || fail "search: Menu did not lead to the main menu: $(pixel "$tmp/search.ppm" 300 300)"

# The talking video, from the second workshop (the desk opened and closed first, for the
# tutorial): its close button lies on the screen at 990, 3 (32 x 32). Reopened, its video
# starts again and still plays when the Menu button is clicked.
{
  click 1000 200 500
  click 2000 60 600
  click 3000 190 55
  click 4500 508 500
  click 6000 1006 19
  click 7000 508 500
  menu 8500
} >"$tmp/video_steps.txt"
into_play choose 2500 "$tmp/video_steps.txt" | replay_file video
run video "$tmp/video.replay"
left video workshop_b video_closeup
echo "close-ups end to end: ok"
