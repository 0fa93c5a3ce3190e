#!/usr/bin/env bash
# The players told in real boxes: the current player's profile cut in half beside its
# save (kept aside, and the player made again), a player's profile cut without a save
# (kept aside, and the player gone), and another player whose volumes were set (music
# 12, sound 100). The first start is ended by SIGTERM while its first box shows, the
# second by SIGKILL: nobody's volumes change, and every message stays kept. The third
# start shows them all, and Return answers each; the start after that says nothing.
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
# Every run may take long on a loaded machine; only a hang should reach the limit.
limit=300

export XDG_DATA_HOME="$tmp/data"
saves="$XDG_DATA_HOME/Demo Studio/Adventure Demo/saves"
log="$XDG_DATA_HOME/Demo Studio/Adventure Demo/log.ktlog"
mkdir -p -m 700 "$saves"
ann=aaaaaaaa
gone=cccccccc
remade=rrrrrrrr
profile() { # uid name order
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<Profile name="%s" uid="%s" sound_vol="100" music_vol="12"' "$2" "$1"
  printf ' custom_cursors="true" difficulty="1" tutorial_enabled="true" order="%s"/>\n' "$3"
}
profile "$ann" Ann 1 >"$saves/$ann.prf"
robin=$(profile "$remade" Robin 2)
printf '%s' "${robin:0:60}" >"$saves/$remade.prf"
printf 'progress' >"$saves/$remade.save"
cleo=$(profile "$gone" Cleo 3)
printf '%s' "${cleo:0:60}" >"$saves/$gone.prf"
printf '<?xml version="1.0" encoding="UTF-8"?>\n<GameSettings screen_mode="0" current_profile_uid="%s"/>\n' \
  "$remade" >"$saves/settings.xml"
cut() { echo "Can't load profile '$saves/$1.prf': it is cut short. It is kept as '$saves/$1.prf.bad'."; }
# What is told, in the order told; each kept until its box is answered.
messages=("$(cut "$gone")" "$(cut "$remade")"
  "/saves/$remade.save' had lost its player. It is kept, and its player is back as 'Player'")
kept=("$saves/$gone.prf.untold" "$saves/$remade.prf.untold" "$saves/$remade.untold")

# shellcheck source=../../support/box_window.sh
source "$(dirname "$(realpath "$0")")/../../support/box_window.sh"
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
# signal, the status it ends the game with, what for
stop() {
  kill "-$1" "$game"
  wait_for '! kill -0 "$game" 2>/dev/null' "$limit" || fail "$3: still running after SIG$1"
  local status=0
  wait "$game" || status=$?
  e2e_forget "$game"
  [ "$status" = "$2" ] || fail "$3: exit status $status: $(cat "$tmp/out")"
}
last_told() { grep -a 'message: ' "$log" | tail -n1; }
all_kept() {
  local file
  for file in "${kept[@]}"; do
    [ -s "$file" ] || fail "$1: a message never answered was not kept ($file): $(ls "$saves")"
  done
}

# Ended while its first box (the profile without a save kept aside) shows: the box goes
# with the game, the boxes after it never show, and every message stays.
for end in "TERM 0 first start" "KILL 137 second start"; do
  read -r signal status what <<<"$end"
  start
  wait_for box_shown "$limit" || fail "$what: no box: $(cat "$tmp/out")"
  last_told | grep -qF "${messages[0]}" || fail "$what: the first box is not the cut profile's: $(last_told)"
  stop "$signal" "$status" "$what"
  wait_for '! box_shown' "$limit" || fail "$what: the box outlived the game"
  volumes_kept "$what"
  all_kept "$what"
  [ -s "$saves/$gone.prf.bad" ] || fail "$what: the cut profile was not kept: $(ls "$saves")"
done

# Told again, and answered one by one: a message is removed once its box is answered,
# after its box is gone, so the box shown next is the next message's.
start
for i in "${!messages[@]}"; do
  wait_for box_shown "$limit" || fail "third start: box $((i + 1)) was not told again: $(cat "$tmp/out")"
  last_told | grep -qF "${messages[$i]}" || fail "third start: box $((i + 1)) does not say why: $(last_told)"
  wait_for box_focused "$limit" || fail "third start: box $((i + 1)) never took the keyboard"
  xscreen key Return
  wait_for "[ ! -e '${kept[$i]}' ]" "$limit" || fail "third start: Return did not answer box $((i + 1))"
done
wait_for window_shown "$limit" || fail "third start: no game window after the boxes"
! box_shown || fail "third start: a box is left"
stop TERM 0 "third start"
volumes_kept "third start"
grep -q 'name="Cleo"' "$saves"/*.prf && fail "the player without a save came back: $(ls "$saves")"

# Answered once, told no more.
start
wait_for window_shown "$limit" || fail "fourth start: no game window: $(cat "$tmp/out")"
stop TERM 0 "fourth start"
! grep -aq "message: " "$log" || fail "fourth start: an answered message was told again: $(grep -a 'message: ' "$log")"
echo "players' box end to end: ok"
