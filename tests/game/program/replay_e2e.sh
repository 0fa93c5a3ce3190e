#!/usr/bin/env bash
# The program driven by recorded input, as the end-to-end tests run it: the replay plays
# from the first frame on a fixed 16 ms game clock, then the last frame is read back and
# the program quits. Checks the log, the frame, that two runs give the same frame, and
# that a damaged replay is refused with the message and no crash.
# Usage: replay_e2e.sh <path of adventure> <path of ktreplay> <replay script>
set -euo pipefail
program=$(realpath "$1")
tool=$(realpath "$2")
script=$(realpath "$3")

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

# Runs the program on a replay with a fresh data folder; sets $log.
run() {
  local name=$1 replay=$2
  export XDG_DATA_HOME="$tmp/$name.data"
  log="$XDG_DATA_HOME/Demo Studio/Adventure Demo/log.ktlog"
  # A window, as the players' settings ask (a first start without them is full screen).
  mkdir -m 700 "$XDG_DATA_HOME" "$XDG_DATA_HOME/Demo Studio" "$XDG_DATA_HOME/Demo Studio/Adventure Demo" \
    "$XDG_DATA_HOME/Demo Studio/Adventure Demo/saves"
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<GameSettings screen_mode="0"/>\n' \
    >"$XDG_DATA_HOME/Demo Studio/Adventure Demo/saves/settings.xml"
  local status=0
  timeout 120 "$program" --replay "$replay" --replay-frame "$tmp/$name.ppm" >"$tmp/$name.out" 2>&1 || status=$?
  [ "$status" = 0 ] || { cat "$tmp/$name.out" >&2; fail "$name: exit status $status"; }
}
app_lines() { grep -a '\[app\]' "$log" | sed 's/^.*\]: //' | tr -d '\r'; }
# "r g b" of a pixel of a PPM whose header is "P6\n1024 768\n255\n" (16 bytes).
pixel() {
  local file=$1 x=$2 y=$3
  od -An -tu1 -j $((16 + 3 * (y * 1024 + x))) -N3 "$file" | xargs
}

# How many different colours a row of a PPM holds from x for n pixels.
row_colours() {
  local file=$1 x=$2 y=$3 n=$4
  od -An -tu1 -v -w3 -j $((16 + 3 * (y * 1024 + x))) -N $((3 * n)) "$file" | sort -u | wc -l
}

"$tool" write "$script" "$tmp/replay" || fail "ktreplay could not write $script"
records=$(( ($(stat -c %s "$tmp/replay") - 8) / 16 ))

run first "$tmp/replay"
app_lines | grep -qx "replay run: fixed frame clock of 16 ms" || fail "no fixed clock"
app_lines | grep -qx "replay run: playing $tmp/replay, $records records" || fail "playback did not start"
app_lines | grep -q "^replay run: finished at game time " || fail "playback did not finish"
app_lines | grep -qx "replay run: frame of 1024 x 768 written" || fail "no frame"
frame="$tmp/first.ppm"
[ "$(head -c 16 "$frame" | tr '\n' ' ')" = "P6 1024 768 255 " ] || fail "the frame is not a 1024 x 768 PPM"
[ "$(stat -c %a "$frame")" = 600 ] || fail "the frame is open to others"
# The demo window's body, its gold frame, the black around it; the player's green
# indicator is gone once the last record has played.
[ "$(pixel "$frame" 512 420)" = "36 54 96" ] || fail "window body: $(pixel "$frame" 512 420)"
[ "$(pixel "$frame" 100 100)" = "0 0 0" ] || fail "outside the window: $(pixel "$frame" 100 100)"
[ "$(pixel "$frame" 5 25)" != "0 255 0" ] || fail "the playback indicator is still drawn"
finished=$(app_lines | grep "^replay run: finished")
# The clicks reached the demo windows as the widgets' events: "Show"; the gallery's
# table row, its scroll bar (which takes the table template's id), the tab buttons (which
# take the tab template's), the pages and the image box; and its "Back".
game_lines() { grep -a '\[game\]' "$log" | sed 's/^.*\]: //' | tr -d '\r'; }
tab='demo window: "overed" from "demo_tabs"
demo window: "pressed" from "demo_tabs"
demo window: "panel_selected" from "gallery_tabs"'
expected="demo window: \"overed\" from \"show_button\"
demo window: \"pressed\" from \"show_button\"
demo window: \"overed\" from \"gallery_button\"
demo window: \"lost_over\" from \"show_button\"
demo window: \"pressed\" from \"gallery_button\"
demo window: \"row_selected\" from \"levels_table\"
demo window: \"value_changed\" from \"demo_table\"
$tab
demo window: \"on_mouse_down\" from \"emblem_box\"
$tab
$tab
demo window: \"overed\" from \"close_gallery\"
demo window: \"pressed\" from \"close_gallery\""
[ "$(game_lines)" = "$expected" ] || fail "demo window events: $(game_lines)"
# ... and showed the hidden label: its text crosses the row through the label.
[ "$(row_colours "$frame" 300 462 424)" -gt 1 ] || fail "the label's text is not drawn"

# The same replay gives the same frame at the same game time.
run second "$tmp/replay"
cmp -s "$tmp/first.ppm" "$tmp/second.ppm" || fail "two runs of one replay drew different frames"
[ "$(app_lines | grep "^replay run: finished")" = "$finished" ] || fail "two runs ended at different times"

# A damaged replay: refused with the message, and the program still ends in order.
printf '\x10\x00\x00\x00\x05\x00\x00\x00' >"$tmp/damaged.replay"
run damaged "$tmp/damaged.replay"
grep -aq "replay $tmp/damaged.replay refused: record count 5 needs 88 bytes, the file has 8" "$log" || fail "no reason logged"
grep -aq "caption: Ошибка" "$log" || fail "no message box"
app_lines | grep -qx "replay run: $tmp/damaged.replay could not be loaded" || fail "no refusal"
app_lines | grep -qx "app destroyed" || fail "no orderly end"
[ ! -e "$tmp/damaged.ppm" ] || fail "a frame from a refused replay"
echo "replay end to end: ok"
