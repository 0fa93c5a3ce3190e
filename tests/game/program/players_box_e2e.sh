#!/usr/bin/env bash
# A player made again, told in a real box: the current player's profile cut in half
# beside its save, and another player whose volumes were set (music 12, sound 100). The
# first start is ended by SIGTERM while its first box shows: nobody's volumes change, and
# the message about the player made again is kept. The next start shows it, and Return
# answers it; the start after that says nothing of it.
# Usage: players_box_e2e.sh <path of adventure>
set -euo pipefail
program=$(realpath "$1")

# shellcheck source=../../support/e2e.sh
source "$(dirname "$(realpath "$0")")/../../support/e2e.sh"
e2e_display "$@"
command -v xwininfo >/dev/null || { echo "no xwininfo: skipped"; exit 77; }
e2e_scratch
export XDG_RUNTIME_DIR="$tmp/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
e2e_own_display
screen="$(dirname "$(realpath "$0")")/../../support/xscreen.py"
# Every run may take long on a loaded machine; only a hang should reach the limit.
limit=300

export XDG_DATA_HOME="$tmp/data"
saves="$XDG_DATA_HOME/Demo Studio/Adventure Demo/saves"
log="$XDG_DATA_HOME/Demo Studio/Adventure Demo/log.ktlog"
mkdir -p -m 700 "$saves"
ann=aaaaaaaa
remade=rrrrrrrr
profile() { # uid name order
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<Profile name="%s" uid="%s" sound_vol="100" music_vol="12"' "$2" "$1"
  printf ' custom_cursors="true" difficulty="1" tutorial_enabled="true" order="%s"/>\n' "$3"
}
profile "$ann" Ann 1 >"$saves/$ann.prf"
robin=$(profile "$remade" Robin 2)
printf '%s' "${robin:0:60}" >"$saves/$remade.prf"
printf 'progress' >"$saves/$remade.save"
printf '<?xml version="1.0" encoding="UTF-8"?>\n<GameSettings screen_mode="0" current_profile_uid="%s"/>\n' \
  "$remade" >"$saves/settings.xml"
message="/saves/$remade.save' had lost its player. It is kept, and its player is back as 'Player'"

box_shown() { xwininfo -name Error 2>/dev/null | grep -q IsViewable; }
window_shown() { xwininfo -name "Adventure Demo" 2>/dev/null | grep -q IsViewable; }
volumes_kept() {
  local uid
  for uid in "$ann" "$remade"; do
    grep -q 'sound_vol="100" music_vol="12"' "$saves/$uid.prf" ||
      fail "$1: the volumes of $uid changed: $(cat "$saves/$uid.prf")"
  done
}
start() {
  rm -f "$log"
  # The boxes are shown for real: this run answers them. Sound goes to OpenAL's null
  # output, so that no box tells of a missing sound card first.
  ALSOFT_DRIVERS=null KT_UNATTENDED=0 "$program" >"$tmp/out" 2>&1 &
  game=$!
  pids+=("$game")
}
stop() {
  kill -TERM "$game"
  wait_for '! kill -0 "$game" 2>/dev/null' "$limit" || fail "$1: still running after SIGTERM"
  local status=0
  wait "$game" || status=$?
  pids=("${pids[@]/$game/}")
  [ "$status" = 0 ] || fail "$1: exit status $status: $(cat "$tmp/out")"
}

# Ended while its first box (the cut profile kept aside) shows: the box goes with the
# game, the box about the player made again never shows, and its message stays.
start
wait_for box_shown "$limit" || fail "first start: no box: $(cat "$tmp/out")"
grep -aqF "Can't load profile '$saves/$remade.prf': it is cut short." "$log" ||
  fail "first start: the first box is not the cut profile's"
stop "first start"
wait_for '! box_shown' "$limit" || fail "first start: the box outlived the game"
volumes_kept "first start"
[ -s "$saves/$remade.untold" ] || fail "the message never answered was not kept: $(ls "$saves")"

# Told again, and answered.
start
wait_for box_shown "$limit" || fail "second start: the message never answered was not told again: $(cat "$tmp/out")"
grep -aqF "$message" "$log" || fail "second start: the box does not say why"
python3 "$screen" key Return
wait_for '! box_shown' "$limit" || fail "second start: Return did not reach the box"
wait_for window_shown "$limit" || fail "second start: no game window after the box"
[ ! -e "$saves/$remade.untold" ] || fail "the message answered was kept"
stop "second start"
volumes_kept "second start"

# Answered once, told no more.
start
wait_for window_shown "$limit" || fail "third start: no game window: $(cat "$tmp/out")"
stop "third start"
! grep -aq "had lost its player" "$log" || fail "third start: the answered message was told again"
echo "players' box end to end: ok"
