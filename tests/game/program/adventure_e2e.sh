#!/usr/bin/env bash
# The program as a player starts it, on the demo data beside it and a fresh data folder:
# the version switch, the window titled from "game.xml", the log lines in order, a
# second start that says why it ends and leaves the first running, the quest dumps
# loaded, and an orderly end on SIGTERM.
# Usage: adventure_e2e.sh <path of adventure>
set -euo pipefail
program=$(realpath "$1")

# shellcheck source=../../support/e2e.sh
source "$(dirname "$(realpath "$0")")/../../support/e2e.sh"
e2e_display "$@"
e2e_scratch
export XDG_DATA_HOME="$tmp/data" XDG_RUNTIME_DIR="$tmp/run"
# Sound plays into OpenAL Soft's null output: no sound card here, and no box to click.
export ALSOFT_DRIVERS=null
mkdir -m 700 "$XDG_RUNTIME_DIR"
data="$XDG_DATA_HOME/Demo Studio/Adventure Demo"
log="$data/log.ktlog"

app_lines() { grep -a '\[app\]' "$log" | sed 's/^.*\]: //' | tr -d '\r'; }
window_line() { xwininfo -root -tree | grep '"Adventure Demo":' || true; }

# --version: the banner on standard output only (without a display there is no box),
# anywhere in the command line, and nothing else.
banner=$'Rev.448\nQuillfen Framework Library 1.4.2:14498 (stable, branches)\nQuillfen Framework Quest Engine 2.1.2:14090 (stable, branches)'
for argument in --version x--versiony; do
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 30 "$program" "$argument" 2>"$tmp/version.err") ||
    fail "$argument: exit status $?"
  [ "$out" = "$banner" ] || fail "$argument printed: $out"
  [ ! -s "$tmp/version.err" ] || fail "$argument wrote to standard error: $(cat "$tmp/version.err")"
done
[ ! -e "$XDG_DATA_HOME" ] || fail "--version went on to start the game"

# Without a display the program says so and fails, rather than running unseen.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 "$program" >"$tmp/nodisplay.out" 2>&1 || status=$?
[ "$status" = 1 ] || fail "without a display: exit status $status"
grep -q "cannot open a display" "$tmp/nodisplay.out" || fail "without a display it said: $(cat "$tmp/nodisplay.out")"

# Beside no "game.xml" it names the file and fails (the box goes to standard error here).
mkdir "$tmp/bare"
cp "$program" "$tmp/bare/adventure"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY timeout 60 "$tmp/bare/adventure" >"$tmp/bare.out" 2>&1 || status=$?
[ "$status" = 1 ] || fail "without game.xml: exit status $status"
grep -q "$tmp/bare/game.xml" "$tmp/bare.out" || fail "without game.xml it said: $(cat "$tmp/bare.out")"
rm -rf "$XDG_DATA_HOME"

# The players' settings ask for a window (a first start without them is full screen).
mkdir -m 700 "$XDG_DATA_HOME" "$XDG_DATA_HOME/Demo Studio" "$data" "$data/saves"
printf '<?xml version="1.0" encoding="UTF-8"?>\n<GameSettings screen_mode="0"/>\n' >"$data/saves/settings.xml"

# The first instance opens its window.
"$program" &
first=$!
pids+=("$first")
wait_for '[ -n "$(window_line)" ]' 90 || fail "no window titled \"Adventure Demo\""
window_line | grep -q '1024x768' || fail "window is not 1024 x 768: $(window_line)"
[ "$(stat -c %a "$XDG_DATA_HOME/Demo Studio")" = 700 ] || fail "company folder open to others"
[ "$(stat -c %a "$data")" = 700 ] || fail "data folder open to others"

# The log is written as it goes: the start is in it while the game runs.
wait_for 'grep -q "app init complete" "$log" 2>/dev/null' 30 || fail "the log holds nothing while running"

# Another window covers the game (mapped last, it lies on top). The root's children
# are listed in stacking order; raising the game reverses the two.
xmessage -title "kt cover" -geometry 1280x1024+0+0 "cover" &
cover=$!
pids+=("$cover")
stack_order() { xwininfo -root -children | grep -E '"(Adventure Demo|kt cover)":' | sed 's/^[^"]*"\([^"]*\)".*$/\1/' | tr '\n' ,; }
# Only once it is shown: a window mapped later could be raised above the game again.
wait_for 'xwininfo -name "kt cover" 2>/dev/null | grep -q "Map State: IsViewable"' 30 || fail "no cover window"
covered=$(stack_order)
raised=$(echo "$covered" | tr , '\n' | grep . | tac | tr '\n' ,)

# A second start ends at once, says why on standard error only, leaves the first running
# (and its log whole), and brings the first to the front.
status=0
timeout 30 "$program" >"$tmp/second.out" 2>"$tmp/second.err" || status=$?
[ "$status" = 0 ] || fail "second instance exit status $status"
[ ! -s "$tmp/second.out" ] || fail "second instance said on standard output: $(cat "$tmp/second.out")"
grep -q "^adventure: not started: the game runs already (a process holds $XDG_RUNTIME_DIR/.*\.lock)" "$tmp/second.err" ||
  fail "second instance did not say why it ended: $(cat "$tmp/second.err")"
kill -0 "$first" 2>/dev/null || fail "the first instance ended"
wait_for 'grep -q "another start asked for the window" "$log" 2>/dev/null' 30 ||
  fail "the first instance never heard of the second start"
# Raising is the window system's to grant; a loaded virtual display may lag behind.
wait_for '[ "$(stack_order)" = "$raised" ]' 30 ||
  echo "warning: the game did not come to the front: $(stack_order)" >&2
kill "$cover" 2>/dev/null || true

# SIGTERM asks the program to close: it shuts down in order and exits with status 0.
sleep 1
kill -TERM "$first"
# The shell reaps its children as they end, so kill -0 fails once the program is gone.
wait_for '! kill -0 "$first" 2>/dev/null' 60 || fail "still running 60 s after SIGTERM"
status=0
wait "$first" || status=$?
pids=()
[ "$status" = 0 ] || fail "exit status $status after SIGTERM"
[ -z "$(window_line)" ] || fail "window left behind"

# Quitting kept the player made at the first start (named by string 11) as current.
[ "$(stat -c %a "$data/saves")" = 700 ] || fail "saves folder open to others"
profiles=("$data"/saves/*.prf)
[ "${#profiles[@]}" = 1 ] && [ -f "${profiles[0]}" ] || fail "not one player profile: ${profiles[*]}"
uid=$(basename "${profiles[0]}" .prf)
grep -q "name=\"Player\" uid=\"$uid\"" "${profiles[0]}" || fail "profile: $(cat "${profiles[0]}")"
grep -q "screen_mode=\"0\" preserve_aspect_ratio=\"false\" current_profile_uid=\"$uid\"" "$data/saves/settings.xml" ||
  fail "settings: $(cat "$data/saves/settings.xml")"

expected="app created
app init...
app init complete...
change screen mode...
screen mode changed
change screen mode complete
another start asked for the window
shutdown...
shutdown complete...
app destroyed"
# Also shows that the second start never reached the log (it would have emptied it). Whether
# a window manager runs, the frame it draws, and whether the game has the keys depend on the
# display.
lifecycle_lines() {
  app_lines | grep -v -e "window manager runs$" -e "^the window manager's frame: " -e "^the game is \(in\)\?active$"
}
[ "$(lifecycle_lines)" = "$expected" ] || fail "log lines: $(app_lines)"
# The quest and script dumps made by the build load in place: no complaint about them,
# and the quest XML is never read.
! grep -aq 'bindump' "$log" || fail "the quest dumps were refused"
! grep -aq 'LoadXml loading properties/quest.xml' "$log" || fail "the quest was built from its XML"
echo "adventure end to end: ok"
