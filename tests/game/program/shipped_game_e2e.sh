#!/usr/bin/env bash
# The game shipped as MAKING_A_GAME.md's step 10 ships it: the step's own commands, run in
# a folder holding the demo's program and data and a French copy of its texts (step 5),
# give a folder whose game offers "More games", logs the pack it mounts and, under
# LANG=fr_FR.UTF-8, draws the main menu in French from the pack, a letter its fonts lack
# told once. The same folder without omg.xml tells why the button is gone; packs beside
# game.pack are logged as mounted in turn, an episode whose quest holds only its own
# level (which ktpack refuses to make beside game.pack) as dropping the game's, the episode's picture as read in place of the game's (and
# its texts drawn), and a pack under a name the game does not read as passed over. Drawn
# offscreen.
# Usage: shipped_game_e2e.sh <path of adventure> <path of ktpack> <path of ktreplay> <path of MAKING_A_GAME.md>
#                            <path of ktquest>
set -euo pipefail
program=$(realpath "$1")
ktpack=$(realpath "$2")
tool=$(realpath "$3")
page=$(realpath "$4")
ktquest=$(realpath "$5")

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
# The French copy: "Play" and "More games" translated, the second with a letter the
# demo's fonts lack.
mkdir -p "$game/!langs/fr/properties"
sed 's|>Play<|>Jouer<|; s|>More games<|>Œuvres<|' "$here/properties/strings.xml" >"$game/!langs/fr/properties/strings.xml"
(cd "$game" && export T && T=$(dirname "$(dirname "$ktpack")") && eval "$step") >"$root/step.out" 2>&1 ||
  fail "step 10 failed: $(cat "$root/step.out")"
shipped=$(cd "$root/ship" && echo *)
[ "$shipped" = "adventure game.pack omg.xml" ] || fail "step 10 shipped more or less than the page says: $shipped"

# Two clicks skip the splash's logos; the main menu is drawn from then on.
printf '100 move 512 200\n500 down 512 200 left\n600 up 512 200 left\n700 down 512 200 left\n800 up 512 200 left\n3000 move 600 600\n' |
  replay_file wait
program="$root/ship/adventure"
unset LC_ALL LC_MESSAGES
LANG=fr_FR.UTF-8 run shipped "$tmp/wait.replay"
told shipped "[gamepack][1]: game.pack is mounted"
told shipped "[gamepack][1]: !langs/fr/properties/strings.xml in game.pack is read in place of properties/strings.xml in game.pack"
told shipped 'has no glyph for "Œ" (U+0152): it is left out of "Œuvres"'
! grep -aqE "omg\.xml|is passed over|episode[0-9]+\.pack is mounted" "$log" ||
  fail "shipped: the log says: $(grep -aE "omg\.xml|is passed over|\.pack is mounted" "$log")"
grep -aq "replay run: finished" "$log" || fail "shipped: the run did not reach its end"

# The same game without omg.xml, an episode pack beside it and a pack of another name.
# The episode's quest holds only its own level.
mkdir -p "$root/episode/properties"
cat >"$root/episode/properties/quest.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<quest>
  <Structure><level id="level_03"><scene id="tower" guid="sTower" flags="1" size="1024 768" work_area="0 0 1024 768"/></level></Structure>
  <scene_content guid="sTower"><objects/><scripts>
    <auto_action_block guid="bEnd" id="end"><commands><complete_level/></commands></auto_action_block>
  </scripts></scene_content>
</quest>
XML
"$ktquest" build --strict "$root/episode" >/dev/null || fail "ktquest could not build the episode's quest"
mkdir -p "$root/episode/textures/frontend"
cp "$here/textures/frontend/menu_backdrop.png" "$root/episode/textures/frontend/"
# Its texts, whole, "Play" changed: with a letter no font holds, the log tells it drawn.
sed 's|>Play<|>Play the Œuvre<|' "$here/properties/strings.xml" >"$root/episode/properties/strings.xml"
# ktpack refuses to make it beside game.pack, naming both quests; made elsewhere and put
# there, the game tells it.
! "$ktpack" create "$root/episode" "$root/ship/episode34.pack" >/dev/null 2>"$root/ktpack.err" ||
  fail "ktpack made an episode whose quest drops the game's levels"
grep -qF "ktpack: the quest played, properties/quest.bindump in episode34.pack, lacks the levels level_01 and level_02 of properties/quest.bindump in game.pack" "$root/ktpack.err" ||
  fail "ktpack did not name the dropped levels: $(cat "$root/ktpack.err")"
[ ! -e "$root/ship/episode34.pack" ] || fail "ktpack left a refused episode34.pack"
"$ktpack" create "$root/episode" "$root/episode34.pack" >/dev/null || fail "ktpack could not make episode34.pack"
mv "$root/episode34.pack" "$root/ship/"
cp "$root/ship/episode34.pack" "$root/ship/patch.pack"
rm "$root/ship/omg.xml"
LANG=C run others "$tmp/wait.replay"
told others "[game][1]: omg.xml is not beside the program; no more games are offered"
told others "[gamepack][2]: patch.pack is passed over: only game.pack, episode34.pack and episode56.pack are read"
told others "[gamepack][1]: textures/frontend/menu_backdrop.png in episode34.pack is read in place of textures/frontend/menu_backdrop.png in game.pack"
told others 'has no glyph for "Œ" (U+0152): it is left out of "Play the Œuvre"'
told others "[gamepack][2]: the quest played, properties/quest.bindump in episode34.pack, lacks the levels level_01 and level_02 of properties/quest.bindump in game.pack: they are never played"
# Mounted in turn: game.pack as the files are first read, then the episode's.
mounted=$(grep -a " is mounted" "$log" | sed 's/^.*\]: //' | tr -d '\r' | xargs)
[ "$mounted" = "game.pack is mounted episode34.pack is mounted" ] || fail "others: mounted in this order: $mounted"
echo "shipped game: More games offered beside its pack, its French texts drawn, the packs mounted, dropping levels and passed over told"
