#!/usr/bin/env bash
# Play driven by recorded input on a fixed 16 ms game clock. The first run starts a new
# game from the main menu and plays the demo's first level with plain clicks (a close-up
# opened and closed, a faded change of location, the coach's cutscene skipped, the level
# completed), then quits; a second start on the same data continues where it stopped and
# ends the game at the garden's gate, which deletes the save. Checks the scenes shown, the saves and the frame,
# and that two runs of one replay give the same frame.
# Usage: play_e2e.sh <path of adventure> <path of ktreplay> <replays folder>
set -euo pipefail
program=$(realpath "$1")
tool=$(realpath "$2")
replays=$(realpath "$3")

if [ -z "${DISPLAY:-}" ]; then
  if command -v xvfb-run >/dev/null; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
  fi
  echo "no display and no xvfb-run: skipped"
  exit 77
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export XDG_RUNTIME_DIR="$tmp/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
log=""

fail() {
  echo "FAIL: $*" >&2
  if [ -n "$log" ] && [ -f "$log" ]; then echo "--- log:" >&2; cat "$log" >&2; fi
  exit 1
}

# Runs the program on a replay with a fresh data folder, or a copy of the one an earlier
# run left (third argument: that run's name); sets $log and $saves.
run() {
  local name=$1 replay=$2 from=${3:-}
  export XDG_DATA_HOME="$tmp/$name.data"
  saves="$XDG_DATA_HOME/Demo Studio/Adventure Demo/saves"
  log="$XDG_DATA_HOME/Demo Studio/Adventure Demo/log.ktlog"
  if [ -n "$from" ]; then
    cp -a "$tmp/$from.data" "$XDG_DATA_HOME"
    rm -f "$log"
  else
    # A window, as the players' settings ask (a first start without them is full screen).
    mkdir -m 700 "$XDG_DATA_HOME" "$XDG_DATA_HOME/Demo Studio" "$XDG_DATA_HOME/Demo Studio/Adventure Demo" "$saves"
    printf '<?xml version="1.0" encoding="UTF-8"?>\n<GameSettings screen_mode="0"/>\n' >"$saves/settings.xml"
  fi
  local status=0
  timeout 120 "$program" --replay "$replay" --replay-frame "$tmp/$name.ppm" >"$tmp/$name.out" 2>&1 || status=$?
  [ "$status" = 0 ] || { cat "$tmp/$name.out" >&2; fail "$name: exit status $status"; }
}
app_lines() { grep -a '\[app\]' "$log" | sed 's/^.*\]: //' | tr -d '\r'; }
game_lines() { grep -a '\[game\]' "$log" | sed 's/^.*\]: //' | tr -d '\r'; }
# "r g b" of a pixel of a PPM whose header is "P6\n1024 768\n255\n" (16 bytes).
pixel() {
  local file=$1 x=$2 y=$3
  od -An -tu1 -j $((16 + 3 * (y * 1024 + x))) -N3 "$file" | xargs
}
# A replay file from replay lines on standard input.
replay_file() {
  cat >"$tmp/$1.txt"
  "$tool" write "$tmp/$1.txt" "$tmp/$1.replay" || fail "ktreplay could not write $1"
}
# The main menu's way into play: two clicks skip the splash's logos, then "Play"; a new
# player answers the difficulty window with OK (normal). Then the given replay's lines,
# the given milliseconds later.
into_play() {
  local difficulty=$1 shift=$2 script=$3
  printf '100 move 512 200\n500 down 512 200 left\n600 up 512 200 left\n700 down 512 200 left\n800 up 512 200 left\n'
  printf '1100 move 512 314\n1200 down 512 314 left\n1300 up 512 314 left\n'
  if [ "$difficulty" = choose ]; then
    printf '1600 move 430 464\n1700 down 430 464 left\n1800 up 430 464 left\n'
  fi
  grep -v '^#' "$script" | awk -v shift="$shift" 'NF { $1 += shift; print }'
}

# The first level: the close-up, the street through the fades, the coach; then the quit.
into_play choose 2500 "$replays/level_one.txt" | replay_file first
run first "$tmp/first.replay"
app_lines | grep -qx "replay run: fixed frame clock of 16 ms" || fail "no fixed clock"
app_lines | grep -qx "replay run: frame of 1024 x 768 written" || fail "no frame"
expected="level level_01 begins in hall
on top: hall
on top: desk_closeup
on top: hall
on top: street
level level_02 begins in garden
on top: garden"
[ "$(game_lines | grep -E '^(level|on top)')" = "$expected" ] || fail "scenes shown: $(game_lines)"
# The coach's cutscene, both videos skipped by the skip text.
expected="cutscene coach_ride starts: 2 videos
cutscene coach_ride: video 1 of 2 skipped
cutscene coach_ride: video 2 of 2 skipped
cutscene coach_ride ends"
[ "$(game_lines | grep '^cutscene')" = "$expected" ] || fail "cutscene: $(game_lines | grep '^cutscene')"
# The garden's sun, no black cover left.
frame="$tmp/first.ppm"
[ "$(pixel "$frame" 820 110)" = "255 244 192" ] || fail "the garden's sun: $(pixel "$frame" 820 110)"
save=$(ls "$saves"/*.save)
[ "$(stat -c %a "$save")" = 600 ] || fail "the save is open to others"
finished=$(app_lines | grep "^replay run: finished")

# The same replay gives the same frame at the same game time.
run again "$tmp/first.replay"
cmp -s "$tmp/first.ppm" "$tmp/again.ppm" || fail "two runs of one replay drew different frames"
[ "$(app_lines | grep "^replay run: finished")" = "$finished" ] || fail "two runs ended at different times"

# A second start continues in the garden; the gate ends the game, which deletes the save
# and its copy and goes back to the main menu.
printf '500 move 500 400\n600 down 500 400 left\n700 up 500 400 left\n1500 move 100 100\n' >"$tmp/gate.txt"
into_play chosen 2000 "$tmp/gate.txt" | replay_file continued
run continued "$tmp/continued.replay" first
game_lines | grep -q "^loaded the save .*: level level_02, scene garden$" || fail "not continued: $(game_lines)"
[ -z "$(ls "$saves" | grep -E '\.save(\.bp)?$' || true)" ] || fail "the finished game left its save: $(ls "$saves")"
echo "play end to end: ok"
