#!/usr/bin/env bash
# A window title beyond ASCII in game.xml reaches the window manager whole: xprop reads it
# in _NET_WM_NAME as UTF-8, and in WM_NAME as far as Latin-1 holds it (a "?" for the en
# dash). On a display of the run's own; the game is then ended with SIGTERM.
# Usage: title_e2e.sh <path of adventure>
set -euo pipefail
program=$(realpath "$1")

# shellcheck source=../../support/e2e.sh
source "$(dirname "$(realpath "$0")")/../../support/e2e.sh"
e2e_display "$@"
for tool in xprop xwininfo iconv; do
  command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
e2e_scratch
e2e_own_display

title="Lantern Attic – Dachbodenträume"
e2e_game_copy "$program" "$tmp/game"
sed "s/window_title=\"[^\"]*\"/window_title=\"$title\"/" "$tmp/game/game.xml" >"$tmp/game.xml"
rm "$tmp/game/game.xml" && mv "$tmp/game.xml" "$tmp/game/game.xml"
grep -qF "window_title=\"$title\"" "$tmp/game/game.xml" || fail "game.xml was not given the title"

export XDG_DATA_HOME="$tmp/data" ALSOFT_DRIVERS=null
"$tmp/game/adventure" >"$tmp/out" 2>&1 &
game=$!
pids+=("$game")
# The game's window: the one whose name starts with the title's ASCII part.
window_id() { xwininfo -root -tree 2>/dev/null | awk '/"Lantern Attic/ {print $1; exit}'; }
wait_for 'kill -0 '"$game"' 2>/dev/null || fail "the game ended: $(cat "$tmp/out")"; [ -n "$(window_id)" ]' 120 ||
  fail "no window named \"Lantern Attic...\": $(cat "$tmp/out")"
id=$(window_id)

# Each property's bytes: xprop prints a string's bytes beyond ASCII as octal escapes.
bytes() { printf '%b' "$(LC_ALL=C xprop -id "$id" "$1" | sed -n 's/^[^=]*= "\(.*\)"$/\1/p' | sed 's/\\\([0-7]\{3\}\)/\\0\1/g')"; }
LC_ALL=C xprop -id "$id" _NET_WM_NAME | grep -q '^_NET_WM_NAME(UTF8_STRING) = ' ||
  fail "no _NET_WM_NAME of type UTF8_STRING: $(LC_ALL=C xprop -id "$id" _NET_WM_NAME)"
[ "$(bytes _NET_WM_NAME)" = "$title" ] || fail "_NET_WM_NAME holds \"$(bytes _NET_WM_NAME)\", not \"$title\""
LC_ALL=C xprop -id "$id" WM_NAME | grep -q '^WM_NAME(STRING) = ' || fail "WM_NAME is no STRING: $(LC_ALL=C xprop -id "$id" WM_NAME)"
latin1=$(printf '%s' "Lantern Attic ? Dachbodenträume" | iconv -f UTF-8 -t ISO-8859-1)
[ "$(bytes WM_NAME)" = "$latin1" ] || fail "WM_NAME holds \"$(bytes WM_NAME | iconv -f ISO-8859-1 -t UTF-8)\""

kill -TERM "$game"
status=0
wait "$game" || status=$?
[ "$status" = 0 ] || fail "exit status $status after SIGTERM: $(cat "$tmp/out")"
echo "the title reached the window manager whole"
