#!/usr/bin/env bash
# A puzzle of the demo solved by recorded input, as a player solves it: a new game
# started from the main menu (normal difficulty, with the tutorial), the hall's desk
# opened and closed again (until then the tutorial lets nothing else in the hall be
# clicked), then the replay's lines, their times counted from there. Checks that the
# puzzle's block is done in the save the game wrote, that no mini-game complained about
# its data, and the frame read back at the end: every "# frame X Y R G B" line of the
# replay names a pixel and its colour, usually the puzzle's solved mark on its
# workshop's door. A "# frame at T X Y R G B" line checks a pixel of the frame seen at
# replay time T instead: the frame a run of the replay's lines up to T ends on (T must be
# a line's time), kept by the first run when it plays those same lines on its way, else
# by a run of its own that ends there; "within D" after its colour lets each channel be D
# away from it, for a video's picture.
# Every "# log TEXT" line names a line the game must have logged (in the "game"
# category) on the way, when the puzzle is played through without a break.
# With a cut script the puzzle is left half way: a first run opens it by the replay's
# doors (its lines before the cut's first), plays the cut's lines and ends, the game
# saving as it closes; a second start continues from the main menu, opens the puzzle by
# its door again (the replay's lines from 2500 ms) and plays the replay's moves.
# With "restart" or "keep" in place of a cut script, the first run plays the replay up to
# the release of half the presses after the puzzle's door (the first press from 2500 ms;
# a puzzle of one press is left as it opens) and ends 100 ms later. Continued, a puzzle
# that restarts is solved by all its moves again, one that keeps its state by the moves
# after the cut.
# Usage: puzzle_e2e.sh <path of adventure> <path of ktreplay> <replay script> <block guid> [<cut script>|restart|keep]
set -euo pipefail
program=$(realpath "$1")
tool=$(realpath "$2")
script=$(realpath "$3")
block=$4
cut=""
half=""
case "${5:-}" in
  "") ;;
  restart | keep) half=$5 ;;
  *) cut=$(realpath "$5") ;;
esac

# shellcheck source=../../support/e2e.sh
source "$(dirname "$(realpath "$0")")/../../support/e2e.sh"
# shellcheck source=../../support/replay_run.sh
source "$(dirname "$(realpath "$0")")/../../support/replay_run.sh"
e2e_display "$@"
replay_scratch

# The desk's close-up opened in the hall, closed by a click outside its frame.
printf '1000 move 200 500\n1100 down 200 500 left\n1200 up 200 500 left\n' >"$tmp/hall.txt"
printf '2000 move 60 600\n2100 down 60 600 left\n2200 up 60 600 left\n' >>"$tmp/hall.txt"
# The replay's lines up to time $1 (all of them without it), on the way into play.
puzzle_replay() {
  local until=${1:-}
  into_play choose 2500 "$tmp/hall.txt"
  grep -v '^#' "$script" | awk -v until="$until" 'NF && (until == "" || $1 <= until) { $1 += 5000; print }'
}
moves=$(grep -v '^#' "$script" | awk 'NF')
if [ -n "$half" ]; then
  door_up=$(awk '$1 >= 2500 && $2 == "up" { print $1; exit }' <<<"$moves")
  presses=$(awk -v door="$door_up" '$1 > door && $2 == "down"' <<<"$moves" | wc -l)
  ((presses >= 1)) || fail "$script has no press after its door to leave the puzzle half way"
  # A puzzle of one press is left as soon as it is open.
  cut_end=$door_up
  ((presses < 2)) ||
    cut_end=$(awk -v door="$door_up" -v half=$((presses / 2)) '$1 > door && $2 == "up" && ++ups == half { print $1; exit }' <<<"$moves")
fi
first=puzzle
[ -z "$cut$half" ] || first=left
# The times of the frames to check, each kept by the first run where it plays the
# replay's lines up to that time as they are.
frames_at=()
while read -r at; do
  if [ -n "$half" ]; then ((at <= cut_end)) || continue; fi
  if [ -n "$cut" ]; then ((at < $(grep -v '^#' "$cut" | awk 'NF { print $1; exit }'))) || continue; fi
  frames_at+=(--replay-frame-at "$((at + 5000))" "$tmp/puzzle_at_$at.ppm")
done < <(grep -E '^# frame at [0-9]+ ' "$script" | awk '{ print $4 }' | sort -un)
if [ -n "$half" ]; then
  puzzle_replay "$cut_end"
  echo "$((cut_end + 5100)) move 600 700"
elif [ -z "$cut" ]; then
  puzzle_replay
else
  from=$(grep -v '^#' "$cut" | awk 'NF { print $1; exit }')
  into_play choose 2500 "$tmp/hall.txt"
  {
    grep -v '^#' "$script" | awk -v from="$from" 'NF && $1 < from'
    grep -v '^#' "$cut"
  } | awk 'NF { $1 += 5000; print }'
fi | replay_file "$first"
run "$first" "$tmp/$first.replay" "" "${frames_at[@]}"
app_lines | grep -qx "replay run: frame of 1024 x 768 written" || fail "no frame"
game_lines | grep -qx "level level_01 begins in hall" || fail "no game started: $(game_lines)"
game_lines | grep -qx "on top: desk_closeup" || fail "the desk was not opened: $(game_lines)"

# The block's saved state byte; done when its lowest bit is set.
saved_state() {
  local save
  save=$(ls "$saves"/*.save 2>/dev/null | head -1)
  [ -n "$save" ] || fail "no save written"
  block_state "$save" "$block" || fail "the save holds no block $block"
}
complaints() {
  local lines
  # Warnings and errors; a note of what a load settles is no complaint.
  lines=$(grep -a '\[minigame\]\[[23]\]' "$log" || true)
  [ -z "$lines" ] || fail "the mini-game complained: $lines"
}

if [ -n "$cut$half" ]; then
  state=$(saved_state)
  (((state & 1) == 0)) || fail "block $block is done before the game was left"
  complaints
  if [ "$half" = keep ]; then
    awk -v door="$door_up" -v end="$cut_end" '$1 >= 2500 && ($1 <= door || $1 > end)' <<<"$moves" >"$tmp/continued.txt"
  else
    awk '$1 >= 2500' <<<"$moves" >"$tmp/continued.txt"
  fi
  into_play chosen 2500 "$tmp/continued.txt" | replay_file puzzle
  run puzzle "$tmp/puzzle.replay" left
  game_lines | grep -q "^loaded the save " || fail "not continued: $(game_lines)"
fi
state=$(saved_state)
(((state & 1) == 1)) || fail "block $block is not done in the save (state $state); scenes: $(game_lines | grep '^on top')"
complaints

# check_pixel FILE X Y R G B WHEN [SPREAD]: each channel SPREAD at most from the colour
# named (0 without it), for pictures whose colours a video's coding moves a little.
check_pixel() {
  local seen spread=${8:-0} c
  seen=$(pixel "$1" "$2" "$3")
  local -a got want=("$4" "$5" "$6")
  read -r -a got <<<"$seen"
  for c in 0 1 2; do
    ((got[c] - want[c] <= spread && want[c] - got[c] <= spread)) ||
      fail "frame $7at $2, $3: $seen, not $4 $5 $6${8:+ within $8}"
  done
}
checked=0
while read -r _ _ x y r g b; do
  check_pixel "$tmp/puzzle.ppm" "$x" "$y" "$r" "$g" "$b" ""
  checked=$((checked + 1))
done < <(grep -E '^# frame [0-9]+ [0-9]+ [0-9]+ [0-9]+ [0-9]+ *$' "$script")
while read -r _ _ _ at x y r g b _ spread; do
  # One run for every line of the same time, unless the first run kept its frame.
  if [ ! -f "$tmp/puzzle_at_$at.ppm" ]; then
    puzzle_replay "$at" | replay_file "puzzle_at_$at"
    run "puzzle_at_$at" "$tmp/puzzle_at_$at.replay" </dev/null
  fi
  check_pixel "$tmp/puzzle_at_$at.ppm" "$x" "$y" "$r" "$g" "$b" "of time $at " "$spread"
  checked=$((checked + 1))
done < <(grep -E '^# frame at [0-9]+ [0-9]+ [0-9]+ [0-9]+ [0-9]+ [0-9]+( within [0-9]+)? *$' "$script")
# The log of a continued game holds only the moves after the continue.
if [ -z "$cut$half" ]; then
  while read -r _ _ text; do
    game_lines | grep -qxF "$text" || fail "the game never logged \"$text\": $(game_lines)"
  done < <(grep -E '^# log ' "$script")
fi
[ "$checked" -gt 0 ] || fail "$script names no pixel of the frame to check (# frame X Y R G B)"
echo "puzzle end to end ($(basename "$script")${cut:+, continued after $(basename "$cut")}${half:+, left half way and continued}): ok"
