#!/usr/bin/env bash
# The game shipped as MAKING_A_GAME.md's step 10 ships it: the step's own commands, run in
# a folder holding the demo's program and data, give a folder whose game offers "More
# games" and logs the pack it mounts. The same folder without omg.xml tells why the
# button is gone; packs beside game.pack are logged as mounted in turn, and a pack under
# a name the game does not read as passed over. Drawn offscreen.
# Usage: shipped_game_e2e.sh <path of adventure> <path of ktpack> <path of ktreplay> <path of MAKING_A_GAME.md>
set -euo pipefail
program=$(realpath "$1")
ktpack=$(realpath "$2")
tool=$(realpath "$3")
page=$(realpath "$4")

# shellcheck source=../../support/offscreen_data.sh
source "$(dirname "$(realpath "$0")")/../../support/offscreen_data.sh"

# Usage: told NAME TEXT: a line of the log of run NAME holds TEXT, once.
told() {
  local count
  count=$(grep -acF -- "$2" "$log" || true)
  [ "$count" = 1 ] || fail "$1: the log says it $count times, not once: $2"
}

# The step's commands as the page gives them (its first sh block), /tmp/ship put in the
# scratch folder; "$T" is the build's tools folder, as step 1 sets it.
step=$(awk '/^## 10\./ { on = 1 } on && /^```sh$/ { code = 1; next } code && /^```$/ { exit } code' "$page")
[ -n "$step" ] || fail "MAKING_A_GAME.md has no sh block in step 10"
step=${step//\/tmp\/ship/$root/ship}
game="$root/mygame"
e2e_game_copy "$program" "$game"
cp -al "$here/branch" "$here/omg" "$here/omg.xml" "$game/"
(cd "$game" && export T && T=$(dirname "$(dirname "$ktpack")") && eval "$step") >"$root/step.out" 2>&1 ||
  fail "step 10 failed: $(cat "$root/step.out")"
shipped=$(cd "$root/ship" && echo *)
[ "$shipped" = "adventure game.pack omg.xml" ] || fail "step 10 shipped more or less than the page says: $shipped"

printf '3000 move 600 600\n' | replay_file wait
program="$root/ship/adventure"
run shipped "$tmp/wait.replay"
told shipped "[gamepack][1]: game.pack is mounted"
! grep -aqE "omg\.xml|is passed over|episode[0-9]+\.pack is mounted" "$log" ||
  fail "shipped: the log says: $(grep -aE "omg\.xml|is passed over|\.pack is mounted" "$log")"
grep -aq "replay run: finished" "$log" || fail "shipped: the run did not reach its end"

# The same game without omg.xml, an episode pack beside it and a pack of another name.
mkdir "$root/episode"
printf 'an episode\n' >"$root/episode/readme.txt"
"$ktpack" create "$root/episode" "$root/ship/episode34.pack" >/dev/null || fail "ktpack could not make episode34.pack"
cp "$root/ship/episode34.pack" "$root/ship/patch.pack"
rm "$root/ship/omg.xml"
run others "$tmp/wait.replay"
told others "[game][1]: omg.xml is not beside the program; no more games are offered"
told others "[gamepack][2]: patch.pack is passed over: only game.pack, episode34.pack and episode56.pack are read"
# Mounted in turn: game.pack as the files are first read, then the episode's.
mounted=$(grep -a " is mounted" "$log" | sed 's/^.*\]: //' | tr -d '\r' | xargs)
[ "$mounted" = "game.pack is mounted episode34.pack is mounted" ] || fail "others: mounted in this order: $mounted"
echo "shipped game: More games offered beside its pack, the packs mounted and passed over told"
