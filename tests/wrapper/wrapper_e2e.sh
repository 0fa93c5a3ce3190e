#!/usr/bin/env bash
# The wrapper as a player starts it, under a display, in a fresh home folder, with the
# stand-in player running a script of its own: the warning without a player, the
# start-up calls in order, a save that comes back byte for byte at the next start, a
# bonus exported once, and only an https survey link reaching a recording xdg-open; then
# the shipped demo movie clicked through with the mouse, its answers read from the screen.
# Usage: wrapper_e2e.sh <path of wrapper>
set -euo pipefail
program=$(realpath "$1")
demo=$(dirname "$program")

# shellcheck source=../support/e2e.sh
source "$(dirname "$(realpath "$0")")/../support/e2e.sh"
# A virtual display of its own: the wrapper raises and pins its window, which must not
# take the focus from programs that other tests run at the same time.
if [ -z "${KT_WRAPPER_E2E_DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  export KT_WRAPPER_E2E_DISPLAY=1
  exec xvfb-run -a -s "${e2e_server_args[*]}" "$0" "$@"
fi
if [ -z "${DISPLAY:-}" ]; then
  echo "no display and no xvfb-run: skipped"
  exit 77
fi
e2e_scratch
# Wall time that only a hang reaches: a sanitized program on a machine loaded many times
# over takes minutes for what an idle one does in seconds.
limit=300
export HOME="$tmp/home"
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_DOCUMENTS_DIR
mkdir -p "$HOME"

# Recording stand-ins for the desktop's tools, first on PATH.
mkdir "$tmp/bin"
for tool in xdg-open gsettings; do
  printf '#!/bin/sh\nprintf "%%s\\n" "$*" >> "%s/%s.record"\n' "$tmp" "$tool" > "$tmp/bin/$tool"
  chmod 700 "$tmp/bin/$tool"
done
export PATH="$tmp/bin:$PATH"

# The program in a folder of its own: its configuration and bonus files, our movie.
game="$tmp/game"
mkdir "$game"
cp "$program" "$game/wrapper"
cp -r "$demo/CONFIG" "$demo/MUSIC" "$demo/BONUS" "$game/"
data="$HOME/.local/share/Pelbrook/Mirewood Demo"
save="$data/SAVE"
log="$data/log.ktlog"

calls() { grep -a '\[movie\]\[1\]: call: ' "$log" | sed 's/^.*\]: call: //' | tr -d '\r'; }
request() { printf '<invoke name="command" returntype="xml"><arguments><string>%s</string></arguments></invoke>' "$1"; }
invoke() { printf '<invoke name="%s"><arguments><string>%s</string></arguments></invoke>' "$1" "$2"; }
movie() {
  { echo "#stand-in movie"; cat; echo end; } > "$game/data"
}
run() { # runs the program to its end; its exit status in $status
  status=0
  timeout -k 10 "$limit" "$game/wrapper" --stand-in "$@" || status=$?
}

# Without a player: the warning (on standard error without a display), exit 1 (nothing can
# be played), nothing made.
status=0
out=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout "$limit" "$game/wrapper" 2>&1) || status=$?
[ "$status" = 1 ] || fail "no player: exit status $status"
[[ "$out" == *"This game needs a Flash player"* ]] || fail "no player: warning not shown: $out"
[ ! -e "$HOME/.local" ] || fail "no player: files were made"
[ ! -e "$tmp/xdg-open.record" ] || fail "no player: a link was opened without Ok"

# A save folder that climbs out of the data folder: refused on standard error, exit 1,
# nothing made where it leads (nor the log).
cp "$game/CONFIG/application.ini" "$tmp/application.ini"
printf 'SaveDir=../../escape\r\n' > "$game/CONFIG/application.ini"
movie </dev/null
status=0
out=$(timeout -k 10 "$limit" "$game/wrapper" --stand-in 2>&1) || status=$?
[ "$status" = 1 ] || fail "save folder outside: exit status $status"
[[ "$out" == *"application.ini line 1: SaveDir=../../escape names a save folder outside the data folder"* ]] ||
  fail "save folder outside: not said: $out"
[ ! -e "$HOME/.local/escape" ] || fail "save folder outside: made"
# A configuration file written over (120 bytes, no Name=Value line): refused with the
# file named, exit 1, and no save folder made elsewhere that would look like lost progress.
printf '%s\r\n' '[Mirewood Demo configuration written over by something else]' \
  'SaveDir: Mirewood Demo' 'title - Mirewood Demo' 'garbage!!' > "$game/CONFIG/application.ini"
status=0
out=$(timeout -k 10 "$limit" "$game/wrapper" --stand-in 2>&1) || status=$?
[ "$status" = 1 ] || fail "damaged configuration: exit status $status"
[[ "$out" == *"application.ini holds no Name=Value line: line 1 is"*"the wrapper does not start"* ]] ||
  fail "damaged configuration: not said: $out"
[ ! -e "$HOME/.local/share/Pelbrook/SAVE" ] || fail "damaged configuration: a save folder was made"
cp "$tmp/application.ini" "$game/CONFIG/application.ini"

# First start: defaults sent, a three-line save, a bonus twice, a hostile name, a local survey link.
movie <<EOF2
at 300 send $(request '&lt;data fileName=&quot;options&quot;&gt;\n&lt;sound volume=&quot;80&quot;/&gt;\n&lt;/data&gt;')
at 400 send $(request '&lt;save_bonus tab=&quot;i_mc_music&quot; page=&quot;track1&quot;/&gt;')
at 500 send $(request '&lt;save_bonus tab=&quot;i_mc_music&quot; page=&quot;track1&quot;/&gt;')
at 600 send $(request '&lt;data fileName=&quot;../../escaped&quot;&gt;&lt;/data&gt;')
at 650 send $(request '&lt;set_wallpaper page=&quot;1&quot;/&gt;')
at 700 send $(request '&lt;setSurveyURL param=&quot;file:///bin/sh&quot;/&gt;')
at 900 send $(request '&lt;exit/&gt;')
EOF2
run
[ "$status" = 0 ] || fail "first start: exit status $status"
expected="$(invoke setAppPath "file://$save/")
$(invoke useCheats false)
$(invoke setOptions '<data></data>\r\n')
$(invoke setPlayers '&lt;data&gt;&lt;/data&gt;\r\n')"
[ "$(calls | head -4)" = "$expected" ] || fail "start-up calls: $(calls | head -4)"
stored=$(od -An -c "$save/options" | tr -s ' \n' ' ')
want=$(printf '&lt;data fileName=&quot;options&quot;&gt;\r\n&lt;sound volume=&quot;80&quot;/&gt;\r\n&lt;/data&gt;\r\n' | od -An -c | tr -s ' \n' ' ')
[ "$stored" = "$want" ] || fail "options file:$stored"
[ "$(stat -c %a "$save")" = 700 ] || fail "save folder open to others"
[ "$(stat -c %a "$save/options")" = 600 ] || fail "save file open to others"
[ ! -e "$data/escaped" ] && [ ! -e "$HOME/.local/share/Pelbrook/escaped" ] || fail "a name left the save folder"
bonus="$HOME/Documents/Mirewood Chronicles CE/Music/track1.mp3"
cmp -s "$bonus" "$game/MUSIC/track1.mp3" || fail "bonus not exported"
[ "$(grep -ac 'bonus saved' "$log")" = 1 ] || fail "bonus exported more than once"
grep -q "picture-uri file://$game/BONUS/WALLPAPERS/wallpaper_1_1200_960.bmp" "$tmp/gsettings.record" ||
  fail "wallpaper: $(cat "$tmp/gsettings.record" 2>/dev/null)"
sleep 1
[ ! -e "$tmp/xdg-open.record" ] || fail "a local survey link was opened: $(cat "$tmp/xdg-open.record")"

# Next start, with cheats: the save comes back whole; an https survey link is opened.
movie <<EOF2
at 300 send $(request '&lt;setSurveyURL param=&quot;https://example.test/survey?id=1&amp;amp;x=2&quot;/&gt;')
at 400 send $(request '&lt;exit/&gt;')
EOF2
run useCheats
[ "$status" = 0 ] || fail "second start: exit status $status"
[ "$(calls | sed -n 2p)" = "$(invoke useCheats true)" ] || fail "cheats: $(calls | sed -n 2p)"
back=$(invoke setOptions '&lt;data fileName=&quot;options&quot;&gt;\r\n&lt;sound volume=&quot;80&quot;/&gt;\r\n&lt;/data&gt;\r\n')
[ "$(calls | sed -n 3p)" = "$back" ] || fail "save not returned whole: $(calls | sed -n 3p)"
wait_for '[ -s "$tmp/xdg-open.record" ]' "$limit" || fail "survey link not opened"
[ "$(cat "$tmp/xdg-open.record")" = "https://example.test/survey?id=1&x=2" ] ||
  fail "xdg-open got: $(cat "$tmp/xdg-open.record")"

# An opener that starts and then fails: the player is told, though the program is ending.
mv "$tmp/bin/xdg-open" "$tmp/bin/xdg-open.works"
printf '#!/bin/sh\nexit 1\n' > "$tmp/bin/xdg-open"
chmod 700 "$tmp/bin/xdg-open"
movie <<EOF2
at 300 send $(request '&lt;setSurveyURL param=&quot;https://example.test/failing&quot;/&gt;')
at 400 send $(request '&lt;exit/&gt;')
EOF2
run
[ "$status" = 0 ] || fail "failing opener: exit status $status"
grep -aq "link not opened: the program that opens links failed (xdg-open ended with status 1)" "$log" ||
  fail "failing opener: not logged"
grep -aq "message: The link could not be opened:" "$log" || fail "failing opener: the player was not told"
mv "$tmp/bin/xdg-open.works" "$tmp/bin/xdg-open"

# A close request the movie never answers: one externalExit, the end 5 s later.
movie <<EOF2
on externalExit ignore
EOF2
"$game/wrapper" --stand-in &
pid=$!
pids+=("$pid")
# (The log is written through a buffer: it is read once the program has ended.)
wait_for 'xwininfo -root -tree | grep -q "\"Mirewood Chronicles (demo)\""' "$limit" || fail "third start: no window"
sleep 1
started=$(date +%s)
kill -TERM "$pid"
sleep 1
kill -TERM "$pid" 2>/dev/null || true
# The shell reaps its children as they end, so kill -0 fails once the program is gone.
wait_for '! kill -0 "$pid" 2>/dev/null' "$limit" || fail "unanswered close: still running $limit s after SIGTERM"
status=0
wait "$pid" || status=$?
pids=()
took=$(($(date +%s) - started))
[ "$status" = 0 ] || fail "unanswered close: exit status $status"
[ "$took" -ge 4 ] || fail "unanswered close ended after $took s"
[ "$(calls | grep -c externalExit)" = 1 ] || fail "externalExit sent $(calls | grep -c externalExit) times"
grep -aq "did not end in time" "$log" || fail "no forced end in the log"
# The shipped demo movie, clicked through as a user would with the mouse: it says what it
# is, each button's answer appears beside it, Quit ends the program and the link opens.
cp "$demo/data" "$demo"/movie_*.bmp "$game/"
rm -f "$save/options" "$tmp/xdg-open.record"
title="Mirewood Chronicles (demo)"
# The client area's place on the screen and the movie's left edge in it (the movie is
# 1366 pixels wide, centred; its top is the window's).
place_movie() {
  read -r window_x window_y window_width < <(xwininfo -name "$title" |
    awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2} END{print x, y, w}')
  movie_x=$((window_x + (window_width - 1366) / 2))
  movie_y=$window_y
}
holds() { # movie x, movie y, picture...: whether the screen holds one of the pictures there
  local x=$1 y=$2 picture
  shift 2
  place_movie
  for picture in "$@"; do
    xscreen shows $((movie_x + x)) $((movie_y + y)) "$game/$picture" >/dev/null && return 0
  done
  return 1
}
shows() { # movie x, movie y, picture...: waits until the screen holds one of them there
  local at=("$@")
  wait_for 'holds "${at[@]}"' "$limit" || fail "demo movie: none of ${*:3} shown at $1, $2"
}
click() { # movie x, movie y
  place_movie
  xscreen click $((movie_x + $1)) $((movie_y + $2))
}
# Where the wrapper places its window in the end: centred on the screen (its position
# check, which runs after every change of screen mode, puts it there).
centred() {
  place_movie
  read -r screen_width screen_height < <(xwininfo -root | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')
  read -r window_height < <(xwininfo -name "$title" | awk '/Height:/{print $2}')
  [ "$window_x" = $((screen_width / 2 - window_width / 2)) ] && [ "$window_y" = $((screen_height / 2 - window_height / 2)) ]
}
# Whether the log has, after its line number $1, a click and then the width the position
# check sends the movie once it has placed the window.
placed_after() {
  awk -v from="$1" 'NR > from && /\[movie\]\[1\]: click at / { clicked = 1 }
    clicked && /\[movie\]\[1\]: call: .*invoke name="setWidth"/ { placed = 1 } END { exit !placed }' "$log"
}
mode_click() { # movie x, movie y: a button that changes the screen mode, then the window's final place
  local before
  before=$(wc -l <"$log")
  click "$1" "$2"
  wait_for "placed_after $before" "$limit" || fail "demo movie: the window was not placed again after the click at $1, $2"
  wait_for centred "$limit" || fail "demo movie: the window is not centred after the click at $1, $2"
}
demo_start() {
  "$game/wrapper" --stand-in &
  pid=$!
  pids=("$pid")
  wait_for 'xwininfo -root -tree | grep -qF "\"$title\""' "$limit" || fail "demo movie: no window"
  # Placed at once or by its first position check: nothing moves it after that.
  wait_for centred "$limit" || fail "demo movie: the window was never centred"
}
demo_end() { # waits for the program the Quit button ended
  wait_for '! kill -0 "$pid" 2>/dev/null' "$limit" || fail "demo movie: still running after Quit"
  status=0
  wait "$pid" || status=$?
  pids=()
  [ "$status" = 0 ] || fail "demo movie: exit status $status"
}
demo_start
shows 221 40 movie_title.bmp
for button in save:230 fullscreen:310 window:390 link:470 bonus:550 quit:630; do
  shows 221 "${button#*:}" "movie_${button%:*}.bmp"
done
shows 481 230 movie_answer_nosave.bmp
# Started in a window, the movie was told so.
shows 481 350 movie_answer_windowed.bmp
click 340 260
shows 481 230 movie_answer_saved.bmp
# A second click on the spot soon after is a click too (the display server makes it a
# double click).
clicks() { grep -ac '\[movie\]\[1\]: click at ' "$log" || true; }
before=$(clicks)
click 340 260
click 340 260
wait_for '(($(clicks) >= before + 2))' "$limit" || fail "demo movie: of two quick clicks, $(($(clicks) - before)) reached the movie"
# A display without the wanted mode refuses full screen; either way the host answers.
# Then it places its window again, a second later: the next click waits for that. Window
# asks only from full screen.
mode_click 340 340
shows 481 350 movie_answer_fullscreen.bmp movie_answer_windowed.bmp
if holds 481 350 movie_answer_fullscreen.bmp; then
  mode_click 340 420
fi
shows 481 350 movie_answer_windowed.bmp
click 340 500
shows 481 470 movie_answer_link.bmp
click 340 580
shows 481 550 movie_answer_bonus.bmp
[ ! -e "$tmp/xdg-open.record" ] || fail "demo movie: the link opened before the end"
click 340 660
demo_end
grep -q 'sound volume=&quot;80&quot;' "$save/options" || fail "demo movie: Save stored nothing"
[ -s "$HOME/Documents/Mirewood Chronicles CE/Concept Art/sketch1.jpg" ] || fail "demo movie: no sketch exported"
wait_for '[ -s "$tmp/xdg-open.record" ]' "$limit" || fail "demo movie: link not opened at the end"
[ "$(cat "$tmp/xdg-open.record")" = "https://example.com/" ] || fail "demo movie: xdg-open got $(cat "$tmp/xdg-open.record")"
# The next start loads what Save stored.
demo_start
shows 481 230 movie_answer_loaded.bmp
click 340 660
demo_end
echo "wrapper end to end: ok"
