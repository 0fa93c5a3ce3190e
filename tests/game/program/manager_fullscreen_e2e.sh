#!/usr/bin/env bash
# Full screen switched by the window manager itself (i3's "fullscreen toggle", as its own
# key does), with real keys through the X server on a display of the run's own: the game,
# started in a window, counts itself full screen and keeps it in its settings, and the
# next Alt+Enter gives a window that the manager no longer shows full screen; switched to
# full screen again by Alt+Enter, the manager's toggle takes it back to a window. The
# game's own switches are never taken for the manager's.
# Usage: manager_fullscreen_e2e.sh <path of adventure>
set -euo pipefail
program=$(realpath "$1")

# shellcheck source=../../support/e2e.sh
source "$(dirname "$(realpath "$0")")/../../support/e2e.sh"
e2e_display "$@"
# shellcheck source=../../support/game_window.sh
source "$(dirname "$(realpath "$0")")/../../support/game_window.sh"
game_window_run xwininfo xprop i3 i3-msg

# No bar, no keys of its own: Alt+Enter is the game's.
printf 'default_border none\ndefault_floating_border none\n' >"$tmp/i3.conf"
i3 -c "$tmp/i3.conf" >"$tmp/i3.log" 2>&1 &
pids+=("$!")
wait_for 'xprop -root I3_SOCKET_PATH 2>/dev/null | grep -q "\""' "$limit" || fail "i3 did not start: $(cat "$tmp/i3.log")"

start_game_looking
manager_switches() { grep -ac "the window manager switched the window to" "$log" || true; }
kept_mode() { sed -n 's/.*screen_mode="\([0-9]*\)".*/\1/p' "$saves/settings.xml"; }
stated_full() { xprop -name "$title" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN; }
width() { local x y w h; read -r x y w h < <(window_place); echo "$w"; }
toggle() { i3-msg -q "[title=\"^$title\$\"] fullscreen toggle" || fail "i3 refused the toggle"; }
alt_enter() { xscreen key Alt_L+Return; }

toggle
wait_for 'alive; [ "$(kept_mode)" = 1 ]' "$limit" || fail "the manager's full screen was not kept: $(cat "$saves/settings.xml")"
grep -aq "the window manager switched the window to full screen" "$log" || fail "the manager's full screen was not taken"

alt_enter
wait_for 'alive; [ "$(kept_mode)" = 0 ] && ! stated_full && [ "$(width)" = 1024 ]' "$limit" ||
  fail "Alt+Enter after the manager's full screen: mode $(kept_mode), $(xprop -name "$title" _NET_WM_STATE), $(window_place)"

alt_enter
wait_for 'alive; [ "$(kept_mode)" = 1 ] && stated_full && [ "$(width)" = 1280 ]' "$limit" ||
  fail "Alt+Enter to full screen: mode $(kept_mode), $(xprop -name "$title" _NET_WM_STATE), $(window_place)"

toggle
wait_for 'alive; [ "$(kept_mode)" = 0 ]' "$limit" || fail "the manager's window was not kept: $(cat "$saves/settings.xml")"
grep -aq "the window manager switched the window to a window" "$log" || fail "the manager's window was not taken"
[ "$(manager_switches)" = 2 ] || fail "the game's own switches were taken for the manager's: $(grep -a "switched the window" "$log")"
end_game_in_order
echo "manager's full screen end to end: ok"
