#!/usr/bin/env bash
# Builds the quest dumps of small game folders with ktquest: the authoring traps it
# reports, --strict refusing them, the listing of what it wrote, a file of another kind
# and image names the folder does not declare; then the demo's quest,
# which passes, and a copy of it whose garden well opens a keys puzzle with nothing of it
# in the garden, which fails whatever the options.
# Then quests that cannot be finished, each refused with its file and line, strict or
# not; what a player cannot click (off the screen, outside its close-up); names the game looks things up by given twice, with both lines; mini-games whose
# arguments leave nothing to solve, one of each kind; what the folder declares beside
# the quest; every language's copy of the texts and the letters their fonts lack; the
# demo's postbox given an order naming no digit, refused with the argument's line; a
# declared font drawing no text, which passes, and letters the fonts drawing a text
# lack, named; a folder that also holds a game.pack.
# Usage: build-test.sh <path of ktquest> <demo folder> <path of ktimagegen> <path of ktpack> <path of ktfontgen>
set -euo pipefail
tool=$1
demo=$2
imagegen=$3
pack=$4
fontgen=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

long=$(printf 'n%.0s' $(seq 1 90))
mkdir -p "$work/traps/properties"
cat >"$work/traps/properties/quest.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<quest>
  <Structure>
    <level id="level_a">
      <scene id="room" guid="sRoom" flags="1" size="800 600" work_area="0 0 800 600"/>
      <scene id="lost" guid="sLost"/>
    </level>
  </Structure>
  <scene_content guid="sRoom">
    <objects>
      <image id="$long" guid="o_1" image_id="pic" color="#"/>
      <image id="twin" guid="o/1" image_id="pic" color="#" offset="wide 800"/>
      <sprite id="odd" guid="oOdd"/>
    </objects>
    <scripts>
      <action_block guid="bA" id="a" object="twin"><condition_inputs><in guid="bNone"/></condition_inputs></action_block>
      <auto_action_block guid="bB" id="again"/>
      <scene_block guid="bD" id="door" object="nowhere" scene="attic"/>
      <auto_action_block guid="bC" id="cmds"><commands><sequence><wiggle/><sleep time="soon"/><hide object="ghost"/>
        <play_sound sound="creak" time="5"/><stop_video><p v="a"/><p v="b"/></stop_video><complete_level/></sequence></commands></auto_action_block>
    </scripts>
  </scene_content>
</quest>
XML

"$tool" build "$work/traps" >"$work/out" 2>"$work/err"
for expected in 'is longer than 87 bytes' 'guid "o/1" packs like "o_1"' \
                'input "bNone" names no block' '<sprite> is no object kind' 'scene "lost": no scene_content' \
                'object "nowhere" is no top-level object of the scene' 'scene "attic" is no scene of the level' \
                '<wiggle>: no command of that name is registered' '<sleep>: argument 1 "soon" is not a number' \
                '<hide>: "ghost" names no object' '<play_sound>: its arguments come from attributes' \
                '<stop_video>: takes 1 arguments, not 2' \
                'properties/quest.xml:12: value "wide 800" of attribute offset in <image> is not two numbers'; do
  if ! grep -qF "$expected" "$work/err"; then
    echo "missing warning: $expected" >&2
    cat "$work/err" >&2
    exit 1
  fi
done
test -s "$work/traps/properties/quest.bindump"
test -s "$work/traps/properties/quest_script.bindump"

# --strict refuses the same folder and writes nothing.
rm "$work/traps/properties/"*.bindump
if "$tool" build --strict "$work/traps" >/dev/null 2>"$work/err"; then
  echo "--strict accepted authoring traps" >&2
  exit 1
fi
grep -q 'nothing written (--strict)' "$work/err"
test ! -e "$work/traps/properties/quest.bindump"

# A stray "<" inside a start tag: the file is refused as damaged XML, with the line.
mkdir -p "$work/stray/properties"
sed 's/color="#" offset/co<<lor="#" offset/' "$work/traps/properties/quest.xml" >"$work/stray/properties/quest.xml"
if "$tool" build "$work/stray" >/dev/null 2>"$work/err"; then
  echo "a quest.xml with a stray < was built" >&2
  exit 1
fi
if ! grep -qF 'properties/quest.xml is not readable XML: a stray "<" inside the start tag <image> at line 12' "$work/err"; then
  echo "the stray < was not named with its line:" >&2
  cat "$work/err" >&2
  exit 1
fi
test ! -e "$work/stray/properties/quest.bindump"

# A clean quest passes --strict and lists back record by record.
mkdir -p "$work/clean/properties"
cat >"$work/clean/properties/quest.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<quest>
  <Structure>
    <level id="one">
      <group><scene id="hall" guid="A" flags="1" size="640 480" work_area="0 0 640 480"/></group>
    </level>
  </Structure>
  <scene_content guid="A">
    <objects>
      <group id="g_u" guid="B"><area id="door" guid="C" hint="7"><point offset="1 2"/><point offset="3 4"/><point offset="1 4"/></area></group>
      <image id="bg" guid="D" object_flags="1" image_id="pic" color="#1 2 3 4" offset="320 240" size="640 480"/>
    </objects>
    <scripts>
      <scene_block guid="b1" id="go" object="g_u" scene="hall"><postopen_commands><sleep time="0"/></postopen_commands></scene_block>
      <action_block guid="b2" id="use" object="bg"><unblock_inputs><in guid="b1"/></unblock_inputs>
        <correct_commands><sequence><play_sound><p v="2000"/><p v="creak"/></play_sound><complete_level/></sequence></correct_commands></action_block>
    </scripts>
  </scene_content>
</quest>
XML
"$tool" build --strict "$work/clean" >"$work/out"
grep -q 'properties/quest.bindump: ' "$work/out"
"$tool" list "$work/clean/properties/quest.bindump" >"$work/listed"
cat >"$work/expected" <<'LIST'
level "one" scenes 1 bytes 1084
  scene "hall" guid 000000000000000b flags 1 size 640 480 work_area 0 0 640 480 objects 2 bytes 980
    group "g_u" guid 000000000000000c flags 0 children 1
      area "door" guid 000000000000000d flags 0 hint "7" offset 0 0 size 0 0 angle 0 points (1 2) (3 4) (1 4)
    image "bg" guid 000000000000000e flags 1 image_id "pic" color 2 3 4 1 offset 320 240 size 640 480 angle 0 flip 0 0
LIST
diff -u "$work/expected" "$work/listed"
"$tool" list "$work/clean/properties/quest_script.bindump" >"$work/listed"
cat >"$work/expected" <<'LIST'
level "one" scenes 1 blocks 2 bytes 1924
  scene guid 000000000000000b bytes 1816
    action_block "use" guid 00000000000000e6 object "bg" active_object "" flags 1 unblock [00000000000000a6]
      correct:
        sequence
          play_sound(v="2000", v="creak")
          complete_level()
    scene_block "go" guid 00000000000000a6 object "g_u" scene "hall"
      postopen:
        sleep(time="0")
LIST
diff -u "$work/expected" "$work/listed"

# A damaged dump is refused, never listed.
head -c 300 "$work/clean/properties/quest.bindump" >"$work/cut.bindump"
if "$tool" list "$work/cut.bindump" >/dev/null 2>"$work/err"; then
  echo "a damaged dump was listed" >&2
  exit 1
fi
grep -q 'cut.bindump is damaged' "$work/err"
# A quest.xml of another kind (a sounds.xml), or a quest without a level: refused with
# status 1, the file and the root found named, nothing written.
mkdir -p "$work/kind/properties"
printf '<?xml version="1.0"?>\n<sounds><sound id="creak" file="sounds/creak.ogg"/></sounds>\n' \
  >"$work/kind/properties/quest.xml"
status=0
"$tool" build --strict "$work/kind" >/dev/null 2>"$work/err" || status=$?
[ "$status" = 1 ] || { echo "a quest.xml holding sounds: status $status" >&2; exit 1; }
grep -qxF 'ktquest: properties/quest.xml holds <sounds>, not a quest: its root element has no <Structure>' "$work/err" ||
  { cat "$work/err" >&2; echo "the wrong root is not named" >&2; exit 1; }
test ! -e "$work/kind/properties/quest.bindump"
printf '<?xml version="1.0"?>\n<quest><Structure/></quest>\n' >"$work/kind/properties/quest.xml"
status=0
"$tool" build "$work/kind" >/dev/null 2>"$work/err" || status=$?
[ "$status" = 1 ] || { echo "a quest without a level: status $status" >&2; exit 1; }
grep -qxF 'ktquest: error: properties/quest.xml:2: the quest has no level, so it cannot be finished' "$work/err"
test ! -e "$work/kind/properties/quest.bindump"

# An image naming a texture the folder's declarations lack: a warning naming the file and
# the name, once; --strict fails on it.
mkdir -p "$work/names/properties"
sed 's/image_id="pic"/image_id="nopic"/' "$work/clean/properties/quest.xml" >"$work/names/properties/quest.xml"
cat >"$work/names/properties/resources.xml" <<'XML'
<?xml version="1.0" encoding="utf-8"?>
<resources><surfaces><surface path="ui/a.png"/></surfaces><group id="ui"><image id="pic" path="ui/a.png"/></group></resources>
XML
expected='ktquest: warning: properties/quest.xml:11: level "one", scene "hall", image "bg" names the texture "nopic", which no texture declaration holds'
if "$tool" build --strict "$work/names" >/dev/null 2>"$work/err"; then
  echo "--strict accepted an image naming no texture" >&2
  exit 1
fi
[ "$(grep -cxF "$expected" "$work/err")" = 1 ] || { cat "$work/err" >&2; echo "not warned once: $expected" >&2; exit 1; }
"$tool" build "$work/names" >/dev/null 2>"$work/err"
grep -qxF "$expected" "$work/err"
# Declared, it passes strictly.
cp "$work/clean/properties/quest.xml" "$work/names/properties/quest.xml"
"$tool" build --strict "$work/names" >/dev/null 2>"$work/err" || { cat "$work/err" >&2; exit 1; }

# The demo passes, strictly, its quest checked against its own clips, sounds, texts,
# background sounds and textures, the search's bottom panel drawn.
mkdir -p "$work/demo/properties"
cp "$demo/properties/"{quest,clips,sounds,strings,background_sounds,background_sounds2,resources}.xml "$work/demo/properties/"
"$imagegen" --out-dir "$work/demo" "$demo/recipes/screens_hog_menu_hog.txt" >/dev/null
"$tool" build --strict "$work/demo" >/dev/null 2>"$work/err" || { cat "$work/err" >&2; echo "the demo's quest fails" >&2; exit 1; }

# The garden's well opening the keys puzzle in the garden itself: an error naming the
# block, its scene and what the keys puzzle binds there, and nothing written even
# without --strict.
rm "$work/demo/properties/"*.bindump
sed -i 's|<environment_block guid="bWell"|<minigame_block guid="bKeys" id="keys_puzzle" minigame="minigame_keys"><unblock_inputs><in guid="bWell"/></unblock_inputs></minigame_block>\n&|' \
  "$work/demo/properties/quest.xml"
grep -q 'guid="bKeys"' "$work/demo/properties/quest.xml"
if "$tool" build "$work/demo" >/dev/null 2>"$work/err"; then
  echo "a mini-game block whose scene lacks its objects was accepted" >&2
  exit 1
fi
line=$(grep -n 'guid="bKeys"' "$work/demo/properties/quest.xml" | cut -d: -f1)
expected='ktquest: error: properties/quest.xml:'$line': level "level_02", scene "garden", minigame_block "keys_puzzle" (guid "bKeys"): mini-game "minigame_keys" binds what scene "garden" lacks: areas (group), blue_1 (group), red_1 (group), blue_2 (group), red_2 (group), blue_3 (group), red_3 (group), blue_4 (group), red_4 (group), blue_5 (group), red_5 (group), blue_6 (group), red_6 (group), keys (image), clip_open (clip) and clip_close (clip)'
grep -qxF "$expected" "$work/err" || { cat "$work/err" >&2; echo "no error naming bKeys, garden and what it lacks" >&2; exit 1; }
grep -qF 'has nothing to solve: its "win_key" "" is no key 1 to 6 on the wheel' "$work/err"
grep -qF '"bKeys"): mini-game "minigame_keys" reads skip times and is given none' "$work/err"
grep -q 'nothing written$' "$work/err"
test ! -e "$work/demo/properties/quest.bindump"

# What the parameters make checkable, block by block: each case's arguments on a scene
# that holds the puzzle's objects, and the finding expected (empty: none).
keys_objects=""
areas=""
for k in 1 2 3 4 5 6; do
  lights=""
  for p in 1 2 3 4 5 6; do lights+="<image id=\"$p\" guid=\"i$k$p\" image_id=\"x\"/>"; done
  keys_objects+="<group id=\"blue_$k\" guid=\"b$k\">$lights</group><group id=\"red_$k\" guid=\"r$k\">$lights</group>"
  areas+="<area id=\"$k\" guid=\"a$k\"><point offset=\"0 0\"/><point offset=\"1 1\"/><point offset=\"0 1\"/></area>"
done
keys_objects+="<group id=\"areas\" guid=\"ar\">$areas</group><image id=\"keys\" guid=\"w\" image_id=\"x\"/>"
keys_objects+="<clip id=\"clip_open\" guid=\"co\" clip_id=\"x\"/><clip id=\"clip_close\" guid=\"cc\" clip_id=\"x\"/>"
skips='<a key="skip_casual_time" value="1000"/><a key="skip_expert_time" value="2000"/>'
check_case() { # name, minigame, arguments, objects, expected text or "" for none
  mkdir -p "$work/$1/properties"
  cat >"$work/$1/properties/quest.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<quest><Structure><level id="one"><scene id="lock" guid="S" flags="1" size="640 480" work_area="0 0 640 480"/></level></Structure>
<scene_content guid="S"><objects>$4</objects><scripts>
<minigame_block guid="bM" id="puzzle" minigame="$2"><arguments>$3</arguments><commands><complete_level/></commands></minigame_block></scripts></scene_content></quest>
XML
  "$tool" build "$work/$1" >/dev/null 2>"$work/err" || true
  if [ -z "$5" ]; then
    [ ! -s "$work/err" ] || { cat "$work/err" >&2; echo "$1: unexpected findings" >&2; exit 1; }
  else
    grep -qF "$5" "$work/err" || { cat "$work/err" >&2; echo "$1: missing: $5" >&2; exit 1; }
  fi
}
check_case keys_ok minigame_keys "<a key=\"win_key\" value=\"4\"/>$skips" "$keys_objects" ""
check_case keys_off_wheel minigame_keys "<a key=\"win_key\" value=\"7\"/>$skips" "$keys_objects" \
  'ktquest: error: properties/quest.xml:4: level "one", scene "lock", minigame_block "puzzle" (guid "bM"): mini-game "minigame_keys" has nothing to solve: its "win_key" "7" is no key 1 to 6 on the wheel'
check_case keys_no_skip minigame_keys '<a key="win_key" value="4"/>' "$keys_objects" \
  'ktquest: warning: properties/quest.xml:4: level "one", scene "lock", minigame_block "puzzle" (guid "bM"): mini-game "minigame_keys" reads skip times and is given none'
check_case keys_wrong_kind minigame_keys "<a key=\"win_key\" value=\"4\"/>$skips" "${keys_objects/<image id=\"keys\"/<clip id=\"keys\"}" \
  'lacks: keys (image)'
check_case cash_twice minigame_cash "<a key=\"win_combination\" value=\"3303\"/>$skips" "" \
  'its "win_combination" "3303" cannot be keyed in'
check_case search_no_reward hog '<a key="index" value="2"/>' '<image id="hog2_cup" guid="c" image_id="x"/>' \
  'mini-game "hog" has nothing to solve: it names no reward'
check_case search_nothing_to_find hog '<a key="index" value="3"/><a key="item1" value="medal"/>' '<image id="hog2_cup" guid="c" image_id="x"/><group id="medal" guid="m"/>' \
  'lacks: an object named with "hog3_"'
check_case unknown minigame_kites "" "" 'no mini-game "minigame_kites" is registered by the game'
# Arguments that leave a puzzle nothing to solve, one a row (the case, the mini-game, its
# arguments, why): each refused strict or not, with the line of its block.
while IFS='|' read -r name minigame arguments why; do
  mkdir -p "$work/$name/properties"
  cat >"$work/$name/properties/quest.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<quest><Structure><level id="one"><scene id="lock" guid="S" flags="1" size="640 480" work_area="0 0 640 480"/></level></Structure>
<scene_content guid="S"><objects/><scripts>
<minigame_block guid="bM" id="puzzle" minigame="$minigame"><arguments>$skips$arguments</arguments><commands><complete_level/></commands></minigame_block></scripts></scene_content></quest>
XML
  status=0
  "$tool" build "$work/$name" >/dev/null 2>"$work/err" || status=$?
  [ "$status" = 1 ] || { cat "$work/err" >&2; echo "$name: status $status" >&2; exit 1; }
  expected="ktquest: error: properties/quest.xml:4: level \"one\", scene \"lock\", minigame_block \"puzzle\" (guid \"bM\"): mini-game \"$minigame\" has nothing to solve: $why"
  grep -qxF "$expected" "$work/err" || { cat "$work/err" >&2; echo "$name: missing: $expected" >&2; exit 1; }
done <<'ROWS'
postbox_no_disk|minigame_postbox|<a key="slots_count" value="0"/><a key="final_numbers_order" value="1"/>|its "slots_count" "0" gives it no disk to turn
postbox_digit_off_disk|minigame_postbox|<a key="slots_count" value="2"/><a key="final_numbers_order" value="12 3"/><a key="slot_1_pos" value="0 0"/><a key="slot_2_pos" value="0 0"/>|its "final_numbers_order" "12 3" gives disk 1 no digit 0 to 9 to show
postbox_order_before_count|minigame_postbox|<a key="final_numbers_order" value="1 2"/><a key="slots_count" value="2"/><a key="slot_1_pos" value="0 0"/><a key="slot_2_pos" value="0 0"/>|its "final_numbers_order" "1 2" gives disk 1 no digit 0 to 9 to show
postbox_disk_without_slot|minigame_postbox|<a key="slots_count" value="2"/><a key="final_numbers_order" value="1 2"/><a key="slot_1_pos" value="0 0"/>|disk 2 has no "..._pos" argument after "slots_count", so it is never turned to its 2
notes_no_slot|minigame_notes|<a key="slots_count" value="0"/>|its "slots_count" "0" gives it no slot
notes_note_never_shown|minigame_notes|<a key="slots_count" value="1"/><a key="start_notes_order_slot_1" value="note_1 note_2"/><a key="final_notes_order" value="note_3"/>|slot 1 never shows the note its "final_notes_order" "note_3" asks of it, among the notes of its start order
front_door_short_order|minigame_front_door|<a key="final_coins_order" value="coin_2 coin_1"/>|its "final_coins_order" "coin_2 coin_1" names no coin (coin_1 to coin_6) for slot 3
front_door_coin_twice|minigame_front_door|<a key="final_coins_order" value="coin_1 coin_1 coin_3 coin_4 coin_5 coin_6"/>|its "final_coins_order" "coin_1 coin_1 coin_3 coin_4 coin_5 coin_6" names coin_1 twice
front_door_slots_apart|minigame_front_door|<a key="final_coins_order" value="coin_2 coin_1 coin_3 coin_4 coin_5 coin_6"/><a key="slot_1_nearby" value="3"/><a key="slot_2_nearby" value="4"/><a key="slot_3_nearby" value="1"/><a key="slot_4_nearby" value="2"/><a key="slot_5_nearby" value="6"/><a key="slot_6_nearby" value="5"/>|coin_2 cannot be moved from slot 2 to slot 1 through the slots' neighbours ("..._nearby")
chessboard_five_quarters|minigame_chessboard|<a key="parts_need_rotate" value="0 0 4"/>|its "parts_need_rotate" asks part 3 to be turned 4 times, where a part is turned 0 to 3 times
control_panel_off_board|minigame_control_panel|<a key="win_pos" value="5 15"/>|its "win_pos" "5 15" names no two terminals 1 to 14 for the plugs
sabers_hold_each_other|minigame_sabers|<a key="1_block_sabers" value="2"/><a key="2_block_sabers" value="1"/>|its sabers 1 and 2 hold one another ("..._block_sabers"), so none of them can be drawn
tavern_box_never_shut|minigame_tavern_box|<a key="1_links" value="2"/><a key="2_links" value="1"/><a key="3_links" value="1"/>|its latches' links ("..._links") leave no way to shut all six latches
switchboard_no_tracks|minigame_switchboard|<a key="slot_1_available" value="4"/>|its slots' tracks ("..._available") lead no lever to its lamp with the others on theirs
belts_no_start|minigame_belts|<a key="pulleys_order" value="2 3"/>|its "pulleys_order" "2 3" holds no 1 among its first 11 places, so the chain starts at no pulley
keys_off_wheel|minigame_keys|<a key="win_key" value="0"/>|its "win_key" "0" is no key 1 to 6 on the wheel, so no key opens the lock
cash_digit_twice|minigame_cash|<a key="win_combination" value="11"/>|its "win_combination" "11" cannot be keyed in (each digit at most once)
gears_axle_twice|minigame_gears|<a key="gear_pivots" value="3 3 7"/>|its "gear_pivots" gives no three different axles 1 to 20
makeup_card_twice|minigame_makeup|<a key="final_cards_order" value="card_11 card_11"/>|its "final_cards_order" names no order of card_11 to card_33
mosaic_no_order|minigame_mosaic||its "final_parts_order" names no order of part_1 to part_12
shooting_range_no_arrow|minigame_shooting_range|<a key="max_num_arrows" value="0"/>|its "max_num_arrows" gives it no arrow to shoot
forces_no_key|minigame_forces|<a key="key_object" value="spanner"/>|its "key_object" names no "scene/object" for the key that stops the forcers
search_no_reward|hog|<a key="index" value="1"/><a key="prev_scene" value="lock"/>|it names no reward ("item1" or "item_composite")
ROWS
# A skip time the game cannot read: a warning with the file and the line, and --strict
# fails on it.
check_case keys_skip_unread minigame_keys '<a key="win_key" value="4"/><a key="skip_casual_time" value="half a minute"/><a key="skip_expert_time" value="2000"/>' "$keys_objects" \
  'ktquest: warning: properties/quest.xml:4: level "one", scene "lock", minigame_block "puzzle" (guid "bM"): mini-game "minigame_keys" argument "skip_casual_time" = "half a minute" is not a whole number of milliseconds, so it gives no Skip'
if "$tool" build --strict "$work/keys_skip_unread" >/dev/null 2>"$work/err"; then
  echo "--strict accepted a skip time the game cannot read" >&2
  exit 1
fi
# Slips that strand or mislead a player, one a case, on a small game that passes
# strictly: each refused by --strict, named with the file and the line of the slip.
mkdir -p "$work/slips/properties"
cat >"$work/slips/properties/clips.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<Clip id="note_cod" w="300" h="200"/>
XML
cat >"$work/slips/properties/sounds.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<sounds><sound id="creak" file="sounds/creak.ogg" group_template="sound"/></sounds>
XML
cat >"$work/slips/properties/strings.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<strings><t id="100">A shelf.</t><t id="30">Cup</t></strings>
XML
cat >"$work/slips.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<quest><Structure><level id="one">
  <scene id="hall" guid="S1" flags="1" size="1024 768" work_area="0 0 1024 768"/>
  <scene id="cellar" guid="S2" flags="0" size="1024 768" work_area="0 0 1024 768"/>
  <scene id="shelf" guid="S3" flags="2" size="1024 768" work_area="0 0 1024 768"/>
</level></Structure>
<scene_content guid="S1"><objects>
  <area id="cellar_door_d" guid="oD"><point offset="0 0"/><point offset="9 9"/><point offset="0 9"/></area>
  <area id="shelf_area" guid="oS"><point offset="0 0"/><point offset="9 9"/><point offset="0 9"/></area>
</objects><scripts>
  <scene_block guid="bDoor" id="down" object="cellar_door_d" scene="cellar"/>
  <scene_block guid="bShelf" id="look" object="shelf_area" scene="shelf"/>
  <auto_action_block guid="bIntro" id="intro"><commands><sequence>
    <say text="100"/>
    <add_note><p v="note_cod"/><p v=""/></add_note>
    <play_sound sound="creak"/><complete_level/>
  </sequence></commands></auto_action_block>
</scripts></scene_content>
<scene_content guid="S2"><objects/><scripts/></scene_content>
<scene_content guid="S3"><objects>
  <image id="hog1_cup" guid="oCup" hint="30" image_id="cup" color="#" offset="300 160" size="64 64"/>
  <group id="medal" guid="oMedal"><image id="__inv" guid="oMedalInv" image_id="medal" color="#" offset="512 300" size="64 64"/></group>
</objects><scripts>
  <minigame_block guid="bHog" id="search" minigame="hog"><arguments>
    <a key="index" value="1"/>
    <a key="prev_scene" value="hall"/>
    <a key="item1" value="medal"/>
  </arguments></minigame_block>
</scripts></scene_content></quest>
XML
cp "$work/slips.xml" "$work/slips/properties/quest.xml"
"$tool" build --strict "$work/slips" >/dev/null 2>"$work/err" || { cat "$work/err" >&2; echo "the slips' game fails" >&2; exit 1; }
slip_case() { # name, sed expression making the slip, expected finding
  sed "$2" "$work/slips.xml" >"$work/slips/properties/quest.xml"
  cmp -s "$work/slips.xml" "$work/slips/properties/quest.xml" && { echo "$1: the slip was not made" >&2; exit 1; }
  rm -f "$work/slips/properties/"*.bindump
  if "$tool" build --strict "$work/slips" >/dev/null 2>"$work/err"; then
    echo "$1: --strict accepted it" >&2
    exit 1
  fi
  grep -qxF "$3" "$work/err" || { cat "$work/err" >&2; echo "$1: missing: $3" >&2; exit 1; }
  test ! -e "$work/slips/properties/quest.bindump"
}
slip_case search_without_way_back '/key="prev_scene"/d' \
  'ktquest: error: properties/quest.xml:24: level "one", scene "shelf", minigame_block "search": the hidden-object search names no scene to go back to ("prev_scene"), so once it is done the player stays in it'
slip_case search_back_to_nowhere 's/value="hall"/value="hal"/' \
  'ktquest: error: properties/quest.xml:26: level "one", scene "shelf", minigame_block "search": the hidden-object search'"'"'s "prev_scene" "hal" is no scene of the level, so once it is done the player stays in it'
slip_case search_item_off_picture 's/offset="300 160"/offset="1100 560"/' \
  'ktquest: error: properties/quest.xml:21: level "one", scene "shelf", minigame_block "search": search item "hog1_cup" lies off the 1024 x 768 picture of scene "shelf", so it is never shown and the search cannot be finished'
slip_case note_clip_undeclared 's/v="note_cod"/v="hx_note_cod"/' \
  'ktquest: warning: properties/quest.xml:15: level "one", scene "hall", auto_action_block "intro", <add_note>: note clip "hx_note_cod" is declared by no clip, so its page is blank'
slip_case sound_undeclared 's/sound="creak"/sound="crack"/' \
  'ktquest: warning: properties/quest.xml:16: level "one", scene "hall", auto_action_block "intro", <play_sound>: sound "crack" is declared in no sounds.xml, so nothing is heard'
slip_case sound_argument_undeclared 's|<a key="index" value="1"/>|&<a key="open_sound" value="crack"/>|' \
  'ktquest: warning: properties/quest.xml:25: level "one", scene "shelf", minigame_block "search", argument "open_sound": sound "crack" is declared in no sounds.xml, so nothing is heard'
slip_case text_missing 's/text="100"/text="101"/' \
  'ktquest: warning: properties/quest.xml:14: level "one", scene "hall", auto_action_block "intro", <say>: text 101 is in no strings.xml, so the player reads "! string 101 is not found !"'
slip_case hint_text_missing 's/hint="30"/hint="31"/' \
  'ktquest: warning: properties/quest.xml:21: level "one", scene "shelf", object "hog1_cup": hint: text 31 is in no strings.xml, so the player reads "! string 31 is not found !"'
slip_case door_without_direction 's/cellar_door_d/cellar_door/g' \
  'ktquest: warning: properties/quest.xml:11: level "one", scene "hall", scene_block "down": door "cellar_door" ends in no direction ("_l", "_r", "_u", "_d", "_lu", "_ld", "_ru", "_rd" or "_hog"), so the pointer over it shows an error'
# A partly shown item can still be found, and a close-up needs no direction.
sed 's/offset="300 160"/offset="1040 160"/' "$work/slips.xml" >"$work/slips/properties/quest.xml"
"$tool" build --strict "$work/slips" >/dev/null 2>"$work/err" || { cat "$work/err" >&2; echo "an item partly shown was refused" >&2; exit 1; }

# Quests that cannot be finished, on a small game that can (a search in the mill gives the
# medal that opens the gate, which ends the level; a chest close-up in the hall): each
# made by one edit, refused with status 1 strict or not, the line of the fault named,
# nothing written.
mkdir -p "$work/mill/properties"
"$imagegen" --out-dir "$work/mill" "$demo/recipes/screens_hog_menu_hog.txt" >/dev/null
cat >"$work/mill/properties/resources.xml" <<'XML'
<?xml version="1.0" encoding="utf-8"?>
<resources><surfaces><surface path="textures/screens/hog/menu_hog.png"/></surfaces>
<group id="screens"><image id="screens_hog_menu_hog" path="textures/screens/hog/menu_hog.png"/>
<image id="cup" path="textures/screens/hog/menu_hog.png"/><image id="medal" path="textures/screens/hog/menu_hog.png"/></group></resources>
XML
cat >"$work/mill/properties/sounds.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<sounds><sound id="muehle_theme" file="sounds/theme.ogg" group_template="music"/><sound id="wind" file="sounds/wind.ogg" group_template="sound"/></sounds>
XML
cat >"$work/mill/properties/background_sounds.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<background_sounds><level id="mill">
  <sound id="wind" start_delay="0" min_delay="0" max_delay="0" play_from_start="true"><scene id="hall" vol="0.5"/></sound>
</level></background_sounds>
XML
cat >"$work/mill.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<quest><Structure><level id="mill">
  <scene id="hall" guid="sHall" flags="1" size="1024 768" work_area="0 0 1024 768"/>
  <scene id="muehle" guid="sMill" flags="0" size="1024 768" work_area="0 0 1024 768"/>
  <scene id="kasten" guid="sChest" flags="2" size="600 400" work_area="0 0 600 400"/>
</level></Structure>
<scene_content guid="sHall"><objects>
  <area id="muehle_door_hog" guid="oMillDoor"><point offset="0 0"/><point offset="9 9"/><point offset="0 9"/></area>
  <area id="kasten_area" guid="oChest"><point offset="20 0"/><point offset="29 9"/><point offset="20 9"/></area>
  <area id="gate" guid="oGate"><point offset="40 0"/><point offset="49 9"/><point offset="40 9"/></area>
</objects><scripts>
  <auto_action_block guid="bIntro" id="intro"><commands><play_music music="muehle_theme"/></commands></auto_action_block>
  <scene_block guid="bToMill" id="to_mill" object="muehle_door_hog" scene="muehle"/>
  <scene_block guid="bToChest" id="to_chest" object="kasten_area" scene="kasten"/>
  <action_block guid="bGate" id="open_gate" object="gate" active_object="muehle/medal">
    <correct_commands><sequence><remove object="muehle/medal"/><complete_level/></sequence></correct_commands>
  </action_block>
</scripts></scene_content>
<scene_content guid="sMill"><objects>
  <image id="hog1_cup" guid="oCup" image_id="cup" color="#" offset="300 160" size="40 40"/>
  <group id="medal" guid="oMedal" object_flags="2"><image id="__inv" guid="oMedalInv" image_id="medal" color="#" offset="512 300" size="64 64"/></group>
</objects><scripts>
  <minigame_block guid="bSearch" id="search" minigame="hog"><arguments>
    <a key="index" value="1"/>
    <a key="prev_scene" value="hall"/>
    <a key="item1" value="medal"/>
  </arguments></minigame_block>
</scripts></scene_content>
<scene_content guid="sChest"><objects/><scripts/></scene_content></quest>
XML
cp "$work/mill.xml" "$work/mill/properties/quest.xml"
"$tool" build --strict "$work/mill" >/dev/null 2>"$work/err" || { cat "$work/err" >&2; echo "the mill fails" >&2; exit 1; }
stranded_case() { # name, sed expression making the fault, the findings expected
  local name=$1 edit=$2
  shift 2
  sed "$edit" "$work/mill.xml" >"$work/mill/properties/quest.xml"
  cmp -s "$work/mill.xml" "$work/mill/properties/quest.xml" && { echo "$name: the fault was not made" >&2; exit 1; }
  rm -f "$work/mill/properties/"*.bindump
  status=0
  "$tool" build "$work/mill" >/dev/null 2>"$work/err" || status=$?
  [ "$status" = 1 ] || { cat "$work/err" >&2; echo "$name: status $status without --strict" >&2; exit 1; }
  for expected in "$@"; do
    grep -qxF "$expected" "$work/err" || { cat "$work/err" >&2; echo "$name: missing: $expected" >&2; exit 1; }
  done
  test ! -e "$work/mill/properties/quest.bindump"
}
stranded_case level_without_end 's|<complete_level/>||' \
  'ktquest: error: properties/quest.xml:2: level "mill" has no end (a complete_level command, or a cut_scene whose first argument is "true"), so it cannot be finished'
stranded_case level_without_start 's|flags="1"|flags="0"|' \
  'ktquest: error: properties/quest.xml:2: level "mill" has no start scene (no scene has flags="1"), so it cannot be played, nor finished'
stranded_case end_out_of_reach 's|object="muehle_door_hog" scene="muehle"|object="muehle_door_hog" scene="kasten"|' \
  'ktquest: error: properties/quest.xml:2: level "mill": none of its ends (complete_level at properties/quest.xml:16) can be reached from its start scene "hall" by the quest'"'"'s own rules, so it cannot be finished'
stranded_case gate_wants_what_nobody_gives 's|active_object="muehle/medal"|active_object="muehle/coin"|' \
  'ktquest: error: properties/quest.xml:2: level "mill": none of its ends (complete_level at properties/quest.xml:16) can be reached from its start scene "hall" by the quest'"'"'s own rules, so it cannot be finished'
stranded_case search_item_under_panel 's|offset="300 160"|offset="820 740"|' \
  'ktquest: error: properties/quest.xml:20: level "mill", scene "muehle", minigame_block "search": search item "hog1_cup" lies wholly behind the search'"'"'s bottom panel (from y 618 of the 1024 x 768 screen, the panel'"'"'s picture being 150 pixels high), where it is never shown and a click leaves the search, so the search cannot be finished' \
  'ktquest: error: properties/quest.xml:2: level "mill": none of its ends (complete_level at properties/quest.xml:16) can be reached from its start scene "hall" by the quest'"'"'s own rules, so it cannot be finished'
stranded_case search_item_off_scene 's|offset="300 160"|offset="1100 160"|' \
  'ktquest: error: properties/quest.xml:20: level "mill", scene "muehle", minigame_block "search": search item "hog1_cup" lies off the 1024 x 768 picture of scene "muehle", so it is never shown and the search cannot be finished'
stranded_case search_back_to_closeup 's|key="prev_scene" value="hall"|key="prev_scene" value="kasten"|' \
  'ktquest: error: properties/quest.xml:25: level "mill", scene "muehle", minigame_block "search": the hidden-object search'"'"'s "prev_scene" "kasten" is a close-up, which opens over the search and closes back into it, so the player is trapped'
stranded_case search_back_to_itself 's|key="prev_scene" value="hall"|key="prev_scene" value="muehle"|' \
  'ktquest: error: properties/quest.xml:25: level "mill", scene "muehle", minigame_block "search": the hidden-object search'"'"'s "prev_scene" "muehle" is the search'"'"'s own scene, so leaving the search leads back into it and the player is trapped'
# The same under the panel of a close-up of the screen's size, which covers its bottom too.
stranded_case search_item_under_panel_of_closeup 's|id="muehle" guid="sMill" flags="0"|id="muehle" guid="sMill" flags="2"|; s|offset="300 160"|offset="820 700"|' \
  'ktquest: error: properties/quest.xml:20: level "mill", scene "muehle", minigame_block "search": search item "hog1_cup" lies wholly behind the search'"'"'s bottom panel (from y 618 of the 1024 x 768 screen, the panel'"'"'s picture being 150 pixels high), where it is never shown and a click leaves the search, so the search cannot be finished'
# A name the game looks a part of the quest up by, given twice: both places named.
stranded_case level_twice 's|</level></Structure>|</level>\n<level id="mill"><scene id="hall" guid="sHall" flags="1" size="1024 768" work_area="0 0 1024 768"/></level></Structure>|' \
  'ktquest: error: properties/quest.xml:7: level id "mill" is given twice (properties/quest.xml:2 and here): the game would play the first each time it is named, so it refuses the quest'
# The repeat is told as what it is, and nothing of the level never played.
[ "$(grep -c '^ktquest: \(error\|warning\)' "$work/err")" = 1 ] || { cat "$work/err" >&2; echo "level_twice: more was told" >&2; exit 1; }
stranded_case scene_twice 's|  <scene id="kasten"|  <scene id="muehle" guid="sMill2" flags="2" size="600 400" work_area="0 0 600 400"/>\n&|' \
  'ktquest: error: properties/quest.xml:5: level "mill", scene id "muehle" is given twice (properties/quest.xml:4 and here): the game finds the first by it, so the second is never shown'
stranded_case scene_guid_twice 's|guid="sChest" flags="2"|guid="sMill" flags="2"|' \
  'ktquest: error: properties/quest.xml:5: level "mill", scene guid "sMill" is given twice (properties/quest.xml:4 and here): the game finds the first by it, so the second'"'"'s content and scripts are the first'"'"'s'
stranded_case block_twice 's|<scene_content guid="sChest"><objects/><scripts/>|<scene_content guid="sChest"><objects/><scripts><auto_action_block guid="bIntro" id="again"/></scripts>|' \
  'ktquest: error: properties/quest.xml:29: level "mill", scene "kasten", auto_action_block "again": block guid "bIntro" is used twice in the level (properties/quest.xml:12 and here): the game finds the first by it, so an input naming it never reaches the second'
stranded_case object_twice 's|<area id="gate" guid="oGate">|<area id="kasten_area" guid="oGate">|' \
  'ktquest: error: properties/quest.xml:10: level "mill", scene "hall", object id "kasten_area" is given twice (properties/quest.xml:9 and here): the game finds the first by it, so what names the object never reaches the second'
stranded_case child_twice 's|<image id="__inv" guid="oMedalInv" image_id="medal" color="#" offset="512 300" size="64 64"/>|&\n<image id="__inv" guid="oMedalInv2" image_id="medal" color="#" offset="512 300" size="64 64"/>|' \
  'ktquest: error: properties/quest.xml:22: level "mill", scene "muehle", group "medal", object id "__inv" is given twice (properties/quest.xml:21 and here): the game finds the first by it, so what names the object never reaches the second'
stranded_case content_twice 's|</quest>|<scene_content guid="sChest"><objects/><scripts/></scene_content></quest>|' \
  'ktquest: error: properties/quest.xml:29: scene_content guid "sChest" is given twice (properties/quest.xml:29 and here): the first is read for its scene, the second never'
# An item partly above the panel can be found.
sed 's|offset="300 160"|offset="820 610"|' "$work/mill.xml" >"$work/mill/properties/quest.xml"
"$tool" build --strict "$work/mill" >/dev/null 2>"$work/err" || { cat "$work/err" >&2; echo "an item partly above the panel was refused" >&2; exit 1; }

# Sounds the folder does not declare, refused by --strict with the file and line:
# play_music's list of tunes (split at ",", " " and "|"), and the background sounds.
music_case() { # name, file, sed expression, expected finding
  cp "$work/mill.xml" "$work/mill/properties/quest.xml"
  cp "$work/mill/properties/$2" "$work/kept"
  sed -i "$3" "$work/mill/properties/$2"
  if "$tool" build --strict "$work/mill" >/dev/null 2>"$work/err"; then
    echo "$1: --strict accepted it" >&2
    exit 1
  fi
  grep -qxF "$4" "$work/err" || { cat "$work/err" >&2; echo "$1: missing: $4" >&2; exit 1; }
  [ "$(grep -c 'is declared in no sounds.xml' "$work/err")" = 1 ] || { cat "$work/err" >&2; echo "$1: told more than once" >&2; exit 1; }
  mv "$work/kept" "$work/mill/properties/$2"
}
music_case music_undeclared quest.xml 's|music="muehle_theme"|music="muehle_music"|' \
  'ktquest: warning: properties/quest.xml:12: level "mill", scene "hall", auto_action_block "intro", <play_music>: sound "muehle_music" is declared in no sounds.xml, so nothing is heard'
music_case music_list_undeclared quest.xml 's/music="muehle_theme"/music="muehle_theme, muehle_music"/' \
  'ktquest: warning: properties/quest.xml:12: level "mill", scene "hall", auto_action_block "intro", <play_music>: sound "muehle_music" is declared in no sounds.xml, so nothing is heard'
music_case background_undeclared background_sounds.xml 's|sound id="wind"|sound id="sturm"|' \
  'ktquest: warning: properties/background_sounds.xml:3: sound "sturm" is declared in no sounds.xml, so nothing is heard'

# Two guids that pack alike: both places and the rule named.
sed 's|guid="oMedal"|guid="oSchluessel"|; s|guid="oMedalInv"|guid="oSchluesselInv"|' "$work/mill.xml" >"$work/mill/properties/quest.xml"
"$tool" build "$work/mill" >/dev/null 2>"$work/err" || true
expected='ktquest: warning: properties/quest.xml:21: level "mill", scene "muehle", object "medal", object "__inv": guid "oSchluesselInv" packs like "oSchluessel" (properties/quest.xml:21), so the two are one guid: a guid keeps 6 bits of each of its first 10 characters and 4 of the 11th, drops the characters after them, and counts a character other than a letter, a digit, "/" or "+" as "/"'
grep -qxF "$expected" "$work/err" || { cat "$work/err" >&2; echo "missing: $expected" >&2; exit 1; }

# The demo's own quest, each with one edit: the search's coin under its panel, its way
# back naming its own scene, level 1 without its complete_level (the coach still ends
# it, so it builds) and without the coach's ending too.
demo_case() { # name, sed expression, the text on the line of the fault, expected finding after the line
  cp "$demo/properties/quest.xml" "$work/demo/properties/quest.xml"
  sed -i "$2" "$work/demo/properties/quest.xml"
  rm -f "$work/demo/properties/"*.bindump
  status=0
  "$tool" build "$work/demo" >/dev/null 2>"$work/err" || status=$?
  [ "$status" = 1 ] || { cat "$work/err" >&2; echo "$1: status $status" >&2; exit 1; }
  line=$(grep -n -m1 -F "$3" "$work/demo/properties/quest.xml" | cut -d: -f1)
  grep -qxF "ktquest: error: properties/quest.xml:$line: $4" "$work/err" || { cat "$work/err" >&2; echo "$1: missing line $line: $4" >&2; exit 1; }
}
demo_case demo_coin_under_panel 's|offset="820 560" size="40 40"|offset="820 740" size="40 40"|' 'id="hog2_coin"' \
  'level "level_02", scene "shelf", minigame_block "shelf_search": search item "hog2_coin" lies wholly behind the search'"'"'s bottom panel (from y 618 of the 1024 x 768 screen, the panel'"'"'s picture being 150 pixels high), where it is never shown and a click leaves the search, so the search cannot be finished'
demo_case demo_search_back_to_itself 's|<a key="prev_scene" value="garden"/>|<a key="prev_scene" value="shelf"/>|' 'key="prev_scene" value="shelf"' \
  'level "level_02", scene "shelf", minigame_block "shelf_search": the hidden-object search'"'"'s "prev_scene" "shelf" is the search'"'"'s own scene, so leaving the search leads back into it and the player is trapped'
demo_case demo_level_without_end 's|<complete_level/>||; s|<p v="true"/><p v="coach_ride"/>|<p v="false"/><p v="coach_ride"/>|' '<level id="level_01">' \
  'level "level_01" has no end (a complete_level command, or a cut_scene whose first argument is "true"), so it cannot be finished'
cp "$demo/properties/quest.xml" "$work/demo/properties/quest.xml"
sed -i 's|<complete_level/>||' "$work/demo/properties/quest.xml"
"$tool" build --strict "$work/demo" >/dev/null 2>"$work/err" || { cat "$work/err" >&2; echo "the demo ended by its coach alone was refused" >&2; exit 1; }

# What a player cannot click, in the demo's quest: the engine loads the scenes and shows
# each as the game does (a location filling the 1024 x 768 screen, a close-up framed in
# its middle). The key's spot outside its 600 x 400 close-up strands level 1: an error
# with the block's line. The street door off the screen leaves the exit door: refused by
# --strict. A spot partly inside its close-up, or hidden until shown (the game offers a
# hidden area's clicks to its scripts), builds.
key_points='<point offset="268 184"/><point offset="332 184"/><point offset="332 216"/><point offset="268 216"/>'
door_points='<point offset="660 300"/><point offset="760 300"/><point offset="760 548"/><point offset="660 548"/>'
demo_case demo_key_outside_closeup "s|$key_points|<point offset=\"668 484\"/><point offset=\"732 484\"/><point offset=\"732 516\"/><point offset=\"668 516\"/>|" 'id="take_key"' \
  'level "level_01", scene "desk_closeup", action_block "take_key": object "key_spot" cannot be clicked: no part of it lies on the 600 x 400 picture of close-up "desk_closeup" as the 1024 x 768 screen shows it, and a click outside the close-up closes it, so the block never runs'
grep -qxF 'ktquest: error: properties/quest.xml:'"$(grep -n -m1 -F '<level id="level_01">' "$work/demo/properties/quest.xml" | cut -d: -f1)"': level "level_01": none of its ends (complete_level at properties/quest.xml:112, cut_scene at properties/quest.xml:2564) can be reached from its start scene "hall" by the quest'"'"'s own rules, so it cannot be finished' "$work/err" ||
  { cat "$work/err" >&2; echo "demo_key_outside_closeup: level 1 not refused" >&2; exit 1; }
click_case() { # name, sed expression, what --strict answers (0 builds, 1 refuses), the finding expected
  cp "$demo/properties/quest.xml" "$work/demo/properties/quest.xml"
  sed -i "$2" "$work/demo/properties/quest.xml"
  cmp -s "$demo/properties/quest.xml" "$work/demo/properties/quest.xml" && { echo "$1: the edit was not made" >&2; exit 1; }
  status=0
  "$tool" build --strict "$work/demo" >/dev/null 2>"$work/err" || status=$?
  [ "$status" = "$3" ] || { cat "$work/err" >&2; echo "$1: --strict answered $status" >&2; exit 1; }
  [ -z "$4" ] || grep -qxF "$4" "$work/err" || { cat "$work/err" >&2; echo "$1: missing: $4" >&2; exit 1; }
}
click_case demo_door_off_screen "s|$door_points|<point offset=\"1100 300\"/><point offset=\"1200 300\"/><point offset=\"1200 548\"/><point offset=\"1100 548\"/>|" 1 \
  'ktquest: warning: properties/quest.xml:106: level "level_01", scene "hall", scene_block "to_street": object "street_door_r" cannot be clicked: no part of it lies on the 1024 x 768 picture of scene "hall" as the 1024 x 768 screen shows it, so the block never runs'
click_case demo_key_partly_in_closeup "s|$key_points|<point offset=\"568 384\"/><point offset=\"632 384\"/><point offset=\"632 416\"/><point offset=\"568 416\"/>|" 0 ''
click_case demo_key_spot_hidden 's|<area id="key_spot" guid="oKeySpot"|& object_flags="2"|' 0 ''

# Every language's copy of the texts is checked, whatever the maker's locale: a text the
# quest names that a copy lacks, with the copy named; a copy lacking texts of
# properties/strings.xml; a letter its font lacks, with the copy's line, until the
# language's own copy of the font is made with the letter (as the game reads it).
cp -r "$work/slips" "$work/texts"
cp "$work/slips.xml" "$work/texts/properties/quest.xml"
rm -f "$work/texts/properties/"*.bindump
dejavu=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
"$fontgen" --font "$dejavu" --size 14 --name sans --out-dir "$work/texts/fonts" >/dev/null
printf '<?xml version="1.0" encoding="UTF-8"?>\n<fonts><font id="tahoma24dialogs" image="font_sans" file="fonts/sans.xml"/></fonts>\n' \
  >"$work/texts/properties/fonts.xml"
mkdir -p "$work/texts/!langs/fr/properties"
printf '<?xml version="1.0" encoding="UTF-8"?>\n<strings>\n  <t id="100">L\xc3\xa9tag\xc3\xa8re de ma s\xc5\x93ur.</t>\n</strings>\n' \
  >"$work/texts/!langs/fr/properties/strings.xml"
for locale in C fr_FR.UTF-8 de_DE.UTF-8; do
  if LANG=$locale LC_ALL=$locale "$tool" build --strict "$work/texts" >/dev/null 2>"$work/err"; then
    echo "texts under $locale: --strict accepted a copy lacking a text and a letter" >&2
    exit 1
  fi
  for expected in \
    'ktquest: warning: properties/quest.xml:21: level "one", scene "shelf", object "hog1_cup": hint: text 30 is not in !langs/fr/properties/strings.xml, so a player whose language is fr reads "! string 30 is not found !"' \
    'ktquest: warning: !langs/fr/properties/strings.xml: lacks 1 text of properties/strings.xml (30); it is read whole in its place, so a player whose language is fr reads "! string N is not found !" there' \
    'ktquest: warning: !langs/fr/properties/strings.xml:3: text 100 holds "'$'\xc5\x93''" (U+0153), which fonts/sans.xml lacks, so the game leaves it out where it draws the text: make it again with ktfontgen --extra-chars "'$'\xc5\x93''"'; do
    grep -qxF "$expected" "$work/err" || { cat "$work/err" >&2; echo "texts under $locale: missing: $expected" >&2; exit 1; }
  done
  [ "$(grep -c 'ktquest: warning' "$work/err")" = 3 ] || { cat "$work/err" >&2; echo "texts under $locale: more was told" >&2; exit 1; }
done
sed -i 's|</strings>|  <t id="30">Tasse</t>\n</strings>|' "$work/texts/!langs/fr/properties/strings.xml"
"$fontgen" --font "$dejavu" --size 14 --name sans --extra-chars $'\xc5\x93' --out-dir "$work/texts/!langs/fr/fonts" >/dev/null
LANG=C "$tool" build --strict "$work/texts" >/dev/null 2>"$work/err" ||
  { cat "$work/err" >&2; echo "texts: the French copy with its own font was refused" >&2; exit 1; }

# Copies of the demo's quest with what it is checked against, each changed by one case.
demo_copy() { # folder
  mkdir -p "$1/properties"
  cp "$demo/properties/"{quest,clips,sounds,strings,background_sounds,background_sounds2,resources}.xml "$1/properties/"
  "$imagegen" --out-dir "$1" "$demo/recipes/screens_hog_menu_hog.txt" >/dev/null
}

# The postbox asked for "1 2 12" on its three disks: the puzzle reads no digit in 12 and
# would open on another combination. Refused, strict or not, with the argument's line,
# in the words of the puzzle's own reading (the game logs the same "bad value").
demo_copy "$work/postbox"
sed -i 's|key="final_numbers_order" value="1 2 3"|key="final_numbers_order" value="1 2 12"|' "$work/postbox/properties/quest.xml"
grep -q 'value="1 2 12"' "$work/postbox/properties/quest.xml"
if "$tool" build "$work/postbox" >/dev/null 2>"$work/err"; then
  echo "a postbox order naming no digit was built" >&2
  exit 1
fi
line=$(grep -n 'value="1 2 12"' "$work/postbox/properties/quest.xml" | cut -d: -f1)
grep -F 'minigame_block "postbox_puzzle" (guid "bWcPost"): mini-game "minigame_postbox" cannot read its arguments: '"bad value '12' for parameter 'final_numbers_order'"' ("1 2 12"), where it reads a whole number 0 to 9' "$work/err" |
  grep -q "^ktquest: error: properties/quest.xml:$line: " || { cat "$work/err" >&2; echo "postbox: no error with line $line" >&2; exit 1; }

# Fonts: a text's letters are checked against the fonts that draw it. The demo's four
# fonts and one more of digits alone, declared and drawing no text: it passes strictly.
demo_copy "$work/fonts"
cp "$demo/properties/"{fonts,guitemplates}.xml "$work/fonts/properties/"
D=/usr/share/fonts/truetype/dejavu
for font in sans14:DejaVuSans:14 sans24:DejaVuSans:24 serif16:DejaVuSerif:16 mono14:DejaVuSansMono:14; do
  IFS=: read -r name face size <<<"$font"
  "$fontgen" --font "$D/$face.ttf" --size "$size" --name "$name" --out-dir "$work/fonts/fonts" >/dev/null
done
"$fontgen" --font "$D/DejaVuSansMono.ttf" --size 14 --name digits14 --charset 0x30-0x39 --out-dir "$work/fonts/fonts" >/dev/null
sed -i 's|</fonts>|  <font id="digits" image="font_digits14" file="fonts/digits14.xml"/>\n</fonts>|' "$work/fonts/properties/fonts.xml"
"$tool" build --strict "$work/fonts" >/dev/null 2>"$work/err" ||
  { cat "$work/err" >&2; echo "fonts: a font drawing no text refused the demo" >&2; exit 1; }
# Drawn by a "show_text", the digits font is checked against that text alone; a letter the
# screens' fonts lack is named in any text, with its line.
rm "$work/fonts/properties/"*.bindump
sed -i 's|<say text="100"/>|&<show_text><p v="FFFFFF"/><p v="digits"/><p v="0 0 100 20"/><p v="11"/></show_text>|' \
  "$work/fonts/properties/quest.xml"
sed -i 's|<t id="15">That name|<t id="15">That n\xc5\x93me|' "$work/fonts/properties/strings.xml"
if "$tool" build --strict "$work/fonts" >/dev/null 2>"$work/err"; then
  echo "fonts: letters their fonts lack were accepted" >&2
  exit 1
fi
for letter in P l a y e r; do
  grep -qF "ktquest: warning: properties/strings.xml:3: text 11 holds \"$letter\"" "$work/err" ||
    { cat "$work/err" >&2; echo "fonts: missing: $letter of text 11" >&2; exit 1; }
done
grep -qF 'ktquest: warning: properties/strings.xml:4: text 15 holds "'$'\xc5\x93''" (U+0153), which fonts/serif16.xml, fonts/sans14.xml and fonts/sans24.xml lack' "$work/err" ||
  { cat "$work/err" >&2; echo "fonts: the letter the screens' fonts lack is not named" >&2; exit 1; }
[ "$(grep -c 'ktquest: warning' "$work/err")" = 7 ] || { cat "$work/err" >&2; echo "fonts: more was told" >&2; exit 1; }

# A folder that also holds a game.pack (a shipped game, a quest.xml in it that says
# otherwise): the folder's own files are checked and built, and that is said.
mkdir -p "$work/shipped/data/properties"
sed 's|music="muehle_theme"|music="muehle_music"|' "$work/mill.xml" >"$work/shipped/data/properties/quest.xml"
"$pack" create "$work/shipped/data" "$work/mill/game.pack" >/dev/null
cp "$work/mill.xml" "$work/mill/properties/quest.xml"
"$tool" build --strict "$work/mill" >/dev/null 2>"$work/err" || { cat "$work/err" >&2; echo "the pack's quest.xml was read" >&2; exit 1; }
grep -qxF 'ktquest: game.pack is not read: the folder'"'"'s own files are checked and built' "$work/err" ||
  { cat "$work/err" >&2; echo "the pack passed over unsaid" >&2; exit 1; }
cp "$work/mill.xml" "$work/shipped/data/properties/quest.xml"
"$pack" create "$work/shipped/data" "$work/mill/game.pack" >/dev/null
sed 's|music="muehle_theme"|music="muehle_music"|' "$work/mill.xml" >"$work/mill/properties/quest.xml"
if "$tool" build --strict "$work/mill" >/dev/null 2>"$work/err"; then
  echo "a change beside the pack passed unseen" >&2
  exit 1
fi
rm "$work/mill/game.pack"

# An episode pack beside game.pack whose quest holds only its own level: ktpack refuses
# it, naming both quests, and writes nothing; with every level it is made.
mkdir -p "$work/ship"
cp "$work/mill.xml" "$work/mill/properties/quest.xml"
"$tool" build "$work/mill" >/dev/null 2>&1
"$pack" create "$work/mill" "$work/ship/game.pack" >/dev/null
ep_level='<level id="ep"><scene id="yard" guid="sYard" flags="1" size="1024 768" work_area="0 0 1024 768"/></level>'
ep_content='<scene_content guid="sYard"><objects/><scripts><auto_action_block guid="bEp" id="ep_end"><commands><complete_level/></commands></auto_action_block></scripts></scene_content>'
episode_case() { # name, the quest's structure, what ktpack answers (0 made, 1 refused)
  rm -rf "$work/episode" && mkdir -p "$work/episode/properties"
  { printf '<?xml version="1.0" encoding="UTF-8"?>\n<quest><Structure>%s</Structure>\n' "$2"
    [ "$2" = "$ep_level" ] || sed -n '/^<scene_content/,$p' "$work/mill.xml" | sed 's|</quest>||'
    printf '%s</quest>\n' "$ep_content"; } >"$work/episode/properties/quest.xml"
  "$tool" build "$work/episode" >/dev/null 2>"$work/err" || { cat "$work/err" >&2; echo "$1: the episode's quest fails" >&2; exit 1; }
  status=0
  "$pack" create "$work/episode" "$work/ship/episode34.pack" >/dev/null 2>"$work/err" || status=$?
  [ "$status" = "$3" ] || { cat "$work/err" >&2; echo "$1: ktpack answered $status" >&2; exit 1; }
}
episode_case episode_alone "$ep_level" 1
grep -qxF 'ktpack: the quest played, properties/quest.bindump in episode34.pack, lacks the level mill of properties/quest.bindump in game.pack: it is never played (an episode pack carries the whole quest, every level'"'"'s arrows and background sounds)' "$work/err" ||
  { cat "$work/err" >&2; echo "episode_alone: the dropped level is not named with both quests" >&2; exit 1; }
test ! -e "$work/ship/episode34.pack"
mill_level=$(tr -d '\n' <"$work/mill.xml" | grep -o '<level id="mill">.*</level>')
episode_case episode_whole "$mill_level$ep_level" 0
test -s "$work/ship/episode34.pack"
echo "ktquest ok"
