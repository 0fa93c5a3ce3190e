#!/usr/bin/env bash
# The game's sound through a sound server of the test's own (two null sinks whose monitors
# are recorded) while the menu plays its music. The case:
#   back   the server goes away and comes back: the loss is told in its own words, not
#          the start-up ones, and the game's stream comes back with the server, heard
#   moved  the desktop's default output moved to the second sink: the stream follows
#   late   no server when the game starts, one started once the menu's music waits:
#          taken up, the music heard
# Usage: sound_server_e2e.sh <path of adventure> <case>
set -euo pipefail
program=$(realpath "$1")
case=$2

# shellcheck source=../../support/e2e.sh
source "$(dirname "$(realpath "$0")")/../../support/e2e.sh"
if ! command -v pulseaudio >/dev/null || ! command -v pactl >/dev/null || ! command -v parec >/dev/null; then
  echo "no pulseaudio: skipped"
  exit 77
fi
e2e_scratch
e2e_offscreen
# The server's socket in the run's own runtime folder, its cookie in its own home; no
# client starts a server of the desktop's by itself.
export ALSOFT_DRIVERS=pulse XDG_DATA_HOME="$tmp/data" HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config"
export PULSE_CLIENTCONFIG="$tmp/client.conf"
unset PULSE_SERVER PULSE_SINK PULSE_COOKIE
mkdir -m 700 "$HOME"
echo "autospawn = no" >"$PULSE_CLIENTCONFIG"
printf '%s\n' 'load-module module-null-sink sink_name=kt_test' 'load-module module-null-sink sink_name=kt_other' \
  'set-default-sink kt_test' 'load-module module-native-protocol-unix' >"$tmp/server.pa"
log="$XDG_DATA_HOME/Demo Studio/Adventure Demo/log.ktlog"
lost="The audio device was lost. The sound comes back when an audio device is available again."

# Started as root too (it warns, and runs).
start_server() {
  pulseaudio -n -F "$tmp/server.pa" --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
    --log-target=stderr >>"$tmp/server.log" 2>&1 &
  server=$!
  pids+=("$server")
  wait_for 'timeout 30 pactl info >/dev/null 2>&1' 60 || fail "the sound server did not start: $(cat "$tmp/server.log")"
}
streams() { { timeout 30 pactl list short sink-inputs 2>/dev/null || true; } | wc -l; }
# The sink the game's one stream plays on, by name.
stream_sink() {
  local index
  index=$(timeout 30 pactl list short sink-inputs 2>/dev/null | awk 'NR == 1 { print $2 }')
  [ -n "$index" ] && timeout 30 pactl list short sinks 2>/dev/null | awk -v i="$index" '$1 == i { print $2 }'
}
# A quarter of a second of what the sink (kt_test unless named) plays holds something
# other than silence.
heard() {
  { timeout 120 parec -d "${1:-kt_test}.monitor" --raw --format=s16le --channels=1 --rate=8000 2>/dev/null || true; } |
    head -c 4000 >"$tmp/heard.raw"
  [ -n "$(tr -d '\0' <"$tmp/heard.raw" | head -c 1)" ]
}
start_game() {
  "$program" >"$tmp/out" 2>&1 &
  game=$!
  pids+=("$game")
}
end_game() {
  kill -TERM "$game"
  status=0
  wait "$game" || status=$?
  [ "$status" = 0 ] || fail "the game ended with status $status: $(cat "$tmp/out")"
  ! grep -aq "message: $lost" "$log" || [ "$case" = back ] || fail "a loss was told: $(cat "$tmp/out")"
  kill -TERM "$server"
  wait "$server" 2>/dev/null || true
}

case $case in
back)
  start_server
  start_game
  # The stream opens with the game; the menu's music comes once the menu is up.
  wait_for heard 180 || fail "the game's music never reached the server"
  # The server killed: the loss is noticed, said once in its own words, and the game
  # plays on.
  kill -KILL "$server"
  wait "$server" 2>/dev/null || true
  wait_for 'grep -aq "no audio output device could be opened" "$log"' 60 || fail "the loss was never noticed"
  wait_for 'grep -aq "message: $lost" "$log"' 60 || fail "the loss was not told"
  ! grep -aq "Cannot initialize audio subsystem" "$log" || fail "the loss was told with the start-up words"
  kill -0 "$game" 2>/dev/null || fail "the game ended with its sound server: $(cat "$tmp/out")"
  # The server back: the game's stream comes back by itself and is heard.
  start_server
  wait_for '[ "$(streams)" -gt 0 ]' 120 || fail "the game's sound never came back: $(cat "$tmp/out")"
  wait_for heard 120 || fail "the game's stream is back but silent"
  grep -aq "an audio output device can be opened again" "$log" || fail "the device taken up was not logged"
  [ "$(grep -ac "message: $lost" "$log")" = 1 ] || fail "the loss was told more than once"
  end_game
  echo "the sound came back with the server"
  ;;
moved)
  start_server
  start_game
  wait_for heard 180 || fail "the game's music never reached the server"
  [ "$(stream_sink)" = kt_test ] || fail "the game's stream is not on the default sink: $(stream_sink)"
  timeout 30 pactl set-default-sink kt_other
  wait_for '[ "$(stream_sink)" = kt_other ]' 120 || fail "the game's stream stayed on $(stream_sink)"
  wait_for 'heard kt_other' 120 || fail "the game's stream moved but is silent"
  [ "$(streams)" = 1 ] || fail "the game left a stream behind: $(pactl list short sink-inputs)"
  grep -aq "default audio device changed" "$log" || fail "the move was not logged"
  end_game
  echo "the sound followed the default output"
  ;;
late)
  start_game
  wait_for 'grep -aq "no audio output device could be opened" "$log"' 120 || fail "the game never looked for a device"
  # The menu's music asked for before there is a server waits for one.
  wait_for 'grep -aq "main_menu.ogg waits for an audio output device" "$log"' 120 || fail "the menu's music was not held"
  start_server
  wait_for '[ "$(streams)" -gt 0 ]' 120 || fail "the server started later was never taken up: $(cat "$tmp/out")"
  wait_for heard 120 || fail "the game's stream is there but silent"
  [ "$(grep -ac "Cannot initialize audio subsystem" "$log")" = 1 ] || fail "the start without sound was not told once"
  end_game
  echo "the server started later was taken up"
  ;;
*) fail "unknown case $case" ;;
esac
