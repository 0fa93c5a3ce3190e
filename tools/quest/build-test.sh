#!/usr/bin/env bash
# Builds the quest dumps of small game folders with ktquest: the authoring traps it
# reports, --strict refusing them, and the listing of what it wrote.
set -euo pipefail
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

long=$(printf 'n%.0s' $(seq 1 90))
mkdir -p "$work/traps/properties"
cat >"$work/traps/properties/quest.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<quest>
  <Structure>
    <level id="level_a">
      <scene id="room" guid="sRoom" flags="2" size="800 600" work_area="0 0 800 600"/>
      <scene id="lost" guid="sLost"/>
    </level>
  </Structure>
  <scene_content guid="sRoom">
    <objects>
      <image id="$long" guid="o_1" image_id="pic" color="#"/>
      <image id="twin" guid="o/1" image_id="pic" color="#"/>
      <sprite id="odd" guid="oOdd"/>
    </objects>
    <scripts>
      <action_block guid="bA" id="a" object="twin"><condition_inputs><in guid="bNone"/></condition_inputs></action_block>
      <auto_action_block guid="bA" id="again"/>
      <scene_block guid="bD" id="door" object="nowhere" scene="attic"/>
      <auto_action_block guid="bC" id="cmds"><commands><sequence><wiggle/><sleep time="soon"/><hide object="ghost"/>
        <play_sound sound="creak" time="5"/><stop_video><p v="a"/><p v="b"/></stop_video></sequence></commands></auto_action_block>
    </scripts>
  </scene_content>
</quest>
XML

"$tool" build "$work/traps" >"$work/out" 2>"$work/err"
for expected in 'is longer than 87 bytes' 'guid "o/1" packs like "o_1"' 'block guid "bA" is used twice' \
                'input "bNone" names no block' '<sprite> is no object kind' 'scene "lost": no scene_content' \
                'level "level_a": no scene has flag 1' \
                'object "nowhere" is no top-level object of the scene' 'scene "attic" is no scene of the level' \
                '<wiggle>: no command of that name is registered' '<sleep>: argument 1 "soon" is not a number' \
                '<hide>: "ghost" names no object' '<play_sound>: its arguments come from attributes' \
                '<stop_video>: takes 1 arguments, not 2'; do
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
      <group id="g" guid="B"><area id="door" guid="C" hint="7"><point offset="1 2"/><point offset="3 4"/></area></group>
      <image id="bg" guid="D" object_flags="1" image_id="pic" color="#1 2 3 4" offset="320 240" size="640 480"/>
    </objects>
    <scripts>
      <scene_block guid="b1" id="go" object="g" scene="hall"><postopen_commands><sleep time="0"/></postopen_commands></scene_block>
      <action_block guid="b2" id="use" object="bg"><unblock_inputs><in guid="b1"/></unblock_inputs>
        <correct_commands><play_sound><p v="2000"/><p v="creak"/></play_sound></correct_commands></action_block>
    </scripts>
  </scene_content>
</quest>
XML
"$tool" build --strict "$work/clean" >"$work/out"
grep -q 'properties/quest.bindump: ' "$work/out"
"$tool" list "$work/clean/properties/quest.bindump" >"$work/listed"
cat >"$work/expected" <<'LIST'
level "one" scenes 1 bytes 1076
  scene "hall" guid 000000000000000b flags 1 size 640 480 work_area 0 0 640 480 objects 2 bytes 972
    group "g" guid 000000000000000c flags 0 children 1
      area "door" guid 000000000000000d flags 0 hint "7" offset 0 0 size 0 0 angle 0 points (1 2) (3 4)
    image "bg" guid 000000000000000e flags 1 image_id "pic" color 2 3 4 1 offset 320 240 size 640 480 angle 0 flip 0 0
LIST
diff -u "$work/expected" "$work/listed"
"$tool" list "$work/clean/properties/quest_script.bindump" >"$work/listed"
cat >"$work/expected" <<'LIST'
level "one" scenes 1 blocks 2 bytes 1612
  scene guid 000000000000000b bytes 1504
    action_block "use" guid 00000000000000e6 object "bg" active_object "" flags 1 unblock [00000000000000a6]
      correct:
        play_sound(v="2000", v="creak")
    scene_block "go" guid 00000000000000a6 object "g" scene "hall"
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
echo "ktquest ok"
