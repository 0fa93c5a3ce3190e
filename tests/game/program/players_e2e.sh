#!/usr/bin/env bash
# A game killed the first time a player plays keeps the player: the first run makes the
# player "Robin" in the players' dialogs, starts a new game and plays the first level
# into the second, and is killed (SIGKILL) once the save names the second level; the
# next start offers Robin, and Play continues that save in the garden. Then Robin's
# profile cut in half: two starts, the second one's Play and difficulty OK continue the
# save in the garden.
# Usage: players_e2e.sh <path of adventure> <path of ktreplay> <replays folder>
set -euo pipefail
program=$(realpath "$1")
tool=$(realpath "$2")
replays=$(realpath "$3")

# shellcheck source=../../support/e2e.sh
source "$(dirname "$(realpath "$0")")/../../support/e2e.sh"
# shellcheck source=../../support/replay_run.sh
source "$(dirname "$(realpath "$0")")/../../support/replay_run.sh"
e2e_display "$@"
replay_scratch

# The level named by the first save in the folder (the text of its first name record).
saved_level() {
  local save
  save=$(ls "$saves"/*.save 2>/dev/null | head -n1)
  [ -n "$save" ] && dd if="$save" bs=1 skip=8 count=88 2>/dev/null | tr '\0' '\n' | head -n1
}

# The front end's way to a new player Robin (up to the players' list's OK at 3300), then
# "Play" and the difficulty's OK, then the first level; the last line keeps the replay
# going until the kill.
{
  grep -v '^#' "$replays/front_end.txt" | awk 'NF && $1 <= 3300'
  printf '3600 move 512 314\n3700 down 512 314 left\n3800 up 512 314 left\n'
  printf '4100 move 430 464\n4200 down 430 464 left\n4300 up 430 464 left\n'
  grep -v '^#' "$replays/level_one.txt" | awk 'NF { $1 += 5000; print }'
  printf '3600000 move 100 100\n'
} | replay_file killed
run_killed killed "$tmp/killed.replay" '[ "$(saved_level)" = level_02 ]'
robin=$(grep -l 'name="Robin"' "$saves"/*.prf 2>/dev/null || true)
[ -n "$robin" ] || fail "no profile of Robin after the kill: $(ls "$saves")"
uid=$(basename "$robin" .prf)
[ -s "$saves/$uid.save" ] || fail "the save is not Robin's: $(ls "$saves")"
grep -q "current_profile_uid=\"$uid\"" "$saves/settings.xml" || fail "Robin is not current: $(cat "$saves/settings.xml")"
grep -q 'difficulty="1"' "$robin" || fail "the difficulty was not kept: $(cat "$robin")"
[ "$(ls "$saves"/*.prf | wc -l)" = 2 ] || fail "the first start's player was not kept: $(ls "$saves")"

# The next start: Robin is the current player with a difficulty, so "Play" continues.
printf '500 move 500 400\n' >"$tmp/look.txt"
into_play chosen 2000 "$tmp/look.txt" | replay_file continued
run continued "$tmp/continued.replay" killed
game_lines | grep -qx "loaded the save $saves/$uid.save: level level_02, scene garden" ||
  fail "Robin's save was not continued: $(game_lines)"
[ "$(ls "$saves"/*.prf | wc -l)" = 2 ] || fail "players made or lost: $(ls "$saves")"

# Robin's profile cut in half beside the level-two save. The first start keeps the
# profile aside, says so, and makes the player again (with no difficulty chosen, and a
# name the first start's player does not have); the second start tells both again
# (nobody answered the first boxes), its Play asks for the difficulty, and its OK
# continues the save in the garden.
cp -a "$tmp/killed.data" "$tmp/cut.data"
cut_profile="$tmp/cut.data/Demo Studio/Adventure Demo/saves/$uid.prf"
truncate -s $(($(stat -c %s "$cut_profile") / 2)) "$cut_profile"
run remade "$tmp/continued.replay" cut
cut_told="/saves/$uid.prf': it is cut short. It is kept as '"
grep -aqF "message: Can't load profile '$saves/$uid.prf': it is cut short. It is kept as '$saves/$uid.prf.bad'." \
  "$log" || fail "the cut profile was not told: $(grep -a 'message: ' "$log")"
grep -aqF "message: The saved game '$saves/$uid.save' had lost its player. It is kept, and its player is back as \
'Player2'" "$log" || fail "the player made again was not told: $(grep -a 'message: ' "$log")"
[ -s "$saves/$uid.prf.bad" ] || fail "the cut profile was not kept: $(ls "$saves")"
grep -q 'difficulty="0"' "$saves/$uid.prf" || fail "the player made again chose a difficulty: $(cat "$saves/$uid.prf")"
[ "$(saved_level)" = level_02 ] || fail "the first start did not keep the level-two save: $(ls "$saves")"
into_play choose 2000 "$tmp/look.txt" | replay_file chose
run chose "$tmp/chose.replay" remade
# Nobody answered that box (a replay's boxes go to standard error, as when the game ends
# while the box shows): the next start says it again, as it was said (the folder then
# was the copy's source).
grep -aqF "/saves/$uid.save' had lost its player. It is kept, and its player is back as 'Player2'" "$log" ||
  fail "the untold message about the player made again was not told at the next start: $(grep -a 'message: ' "$log")"
[ -s "$saves/$uid.untold" ] || fail "the message not yet answered was not kept: $(ls "$saves")"
grep -aqF "$cut_told" "$log" ||
  fail "the untold message about the cut profile was not told at the next start: $(grep -a 'message: ' "$log")"
[ -s "$saves/$uid.prf.untold" ] || fail "the message about the cut profile was not kept: $(ls "$saves")"
game_lines | grep -qx "loaded the save $saves/$uid.save: level level_02, scene garden" ||
  fail "the save of the player made again was not continued: $(game_lines)"
grep -q 'difficulty="1"' "$saves/$uid.prf" || fail "the difficulty chosen was not kept: $(cat "$saves/$uid.prf")"
[ "$(saved_level)" = level_02 ] || fail "the level-two save was replaced: $(ls "$saves")"
echo "players end to end: ok"
