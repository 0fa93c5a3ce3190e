#!/usr/bin/env bash
# Builds the clip dump of a small game folder with ktanimdecl and lists it back; a
# damaged dump is refused, never read. Sources it cannot read whole (empty, a folder,
# unreadable, of another kind) and texture images no declaration holds are refused:
# exit status 1, the file named, and no dump written.
set -euo pipefail
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Other users run the tool on an unreadable file below: they must reach it.
chmod 755 "$work"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

write_sources() {
  mkdir -p "$1/properties"
  cat >"$1/properties/clips.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<Clip id="door" w="100" h="50">
  <path id="track" closed="1"><p a="0 0" p1="0 0" p2="0 0"/><p a="1 1" p1="1 1" p2="1 1"/></path>
  <image id="leaf" i_id="door_img" p="10 20" c="-1" path="track">
    <kp t="0" a="1"/><kp t="500" a="0"/>
    <sd k="500" id="creak"/>
    <kpid k="500" id="opened"/>
  </image>
</Clip>
<Clip id="bell" w="10" h="10"><clip id="inner" clip_id="door"/></Clip>
XML
  cat >"$1/properties/particle.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<particles>
  <particle id="smoke" tex_id="puff" emission="25" flags="2048"/>
  <particle id="dust" emission="3"><particle id="inner"/></particle>
</particles>
XML
  cat >"$1/properties/resources.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<resources>
  <surfaces><surface path="ui/door.png" width="4" height="4"/></surfaces>
  <group id="ui">
    <image id="door_img" path="ui/door.png"><part rect_x="0" rect_y="0" rect_w="4" rect_h="4"/></image>
    <image id="puff" path="ui/door.png"><part rect_x="0" rect_y="0" rect_w="2" rect_h="2"/></image>
  </group>
</resources>
XML
}

write_sources "$work"
"$tool" clips "$work" >"$work/out"
grep -q '2 clips' "$work/out"
"$tool" particles "$work" >"$work/out"
grep -q '3 effects' "$work/out"
"$tool" list "$work" >"$work/listed"
cat >"$work/expected" <<'LIST'
bell 10x10
  clip inner keypoints 0 sounds 0 events 0
door 100x50
  path track keypoints 0 sounds 0 events 0
  image leaf keypoints 2 sounds 1 events 1
particle dust texture  emission 3 flags 0x0
particle inner texture  emission 0 flags 0x0
particle smoke texture puff emission 25 flags 0x800
LIST
diff -u "$work/expected" "$work/listed"

# A dump whose first clip block claims more bytes than the file holds.
printf 'CLP\x02\x01\x00\x00\x00' >"$work/properties/clips.bindump"
if "$tool" list "$work" >/dev/null 2>"$work/err"; then
  fail "a damaged dump was listed"
fi
grep -q 'clips.bindump' "$work/err"
rm "$work/properties/clips.bindump"
# A particle dump whose size does not match its count, and empty dumps.
printf 'PAR\x01\x03\x00\x00\x00' >"$work/properties/particles.bindump"
status=0
"$tool" list "$work" >"$work/listed" 2>"$work/err" || status=$?
[ $status = 1 ] || fail "list on a damaged particle dump: exit status $status"
grep -q 'particles.bindump' "$work/err" || fail "the damaged particle dump was never named"
! grep -q '^particle' "$work/listed" || fail "a damaged particle dump was listed"
rm "$work/properties/particles.bindump"
for dump in clips particles; do
  : >"$work/properties/$dump.bindump"
  status=0
  "$tool" list "$work" >/dev/null 2>"$work/err" || status=$?
  [ $status = 1 ] || fail "list on an empty $dump.bindump: exit status $status"
  grep -qxF "ktanimdecl: properties/$dump.bindump is empty" "$work/err" ||
    fail "the empty $dump.bindump was never named: $(cat "$work/err")"
  rm "$work/properties/$dump.bindump"
done

# Sources the tool cannot read whole (a number it cannot read among them): each named with
# its file (and line), exit status 1, and no dump written.
# root reads a file of mode 000 all the same: the unreadable case runs as nobody.
as_other() {
  if [ "$(id -u)" = 0 ]; then setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; else "$@"; fi
}
# command, source, damage, what is said
cases=(
  "clips|properties/clips.xml|empty|properties/clips.xml is empty"
  "clips|properties/clips.xml|folder|properties/clips.xml is a folder"
  "clips|properties/clips.xml|unreadable|properties/clips.xml cannot be read: Permission denied"
  "clips|properties/clips.xml|particles|properties/clips.xml is no <Clip> document: its root element is <particles>"
  "clips|properties/clips.xml|dangling|properties/clips.xml clip \"door\" (its image \"leaf\") names the texture image \"nothing\", which no texture declaration holds"
  "particles|properties/particle.xml|empty|properties/particle.xml is empty"
  "particles|properties/particle.xml|folder|properties/particle.xml is a folder"
  "particles|properties/particle.xml|unreadable|properties/particle.xml cannot be read: Permission denied"
  "particles|properties/particle.xml|clips|properties/particle.xml is no <particles> document: its root element is <Clip>"
  "clips|properties/clips.xml|text_time|properties/clips.xml:5: value \"soon\" of attribute t in <kp> is not a valid int; 0 is used"
  "clips|properties/clips.xml|stray_open|properties/clips.xml is not readable XML: a stray \"<\" inside the start tag <image> at line 4"
  "particles|properties/particle.xml|text_emission|properties/particle.xml:3: value \"lots\" of attribute emission in <particle> is not a valid float; 0 is used"
  "particles|properties/particle.xml|dangling|properties/particle.xml particle \"smoke\" names the texture image \"nothing\", which no texture declaration holds"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r command source damage said <<<"$entry"
  folder="$work/$command-$damage"
  write_sources "$folder"
  chmod 777 "$folder" "$folder/properties"
  file="$folder/$source"
  run=("$tool")
  case $damage in
    empty) : >"$file" ;;
    folder) rm "$file" && mkdir "$file" ;;
    unreadable) chmod 000 "$file" && run=(as_other "$tool") ;;
    particles) cp "$folder/properties/particle.xml" "$file" ;;
    clips) cp "$folder/properties/clips.xml" "$file" ;;
    text_time) sed -i 's/<kp t="0"/<kp t="soon"/' "$file" ;;
    stray_open) sed -i 's/ c="-1"/ c<<="-1"/' "$file" ;;
    text_emission) sed -i 's/emission="25"/emission="lots"/' "$file" ;;
    dangling) sed -i 's/i_id="door_img"/i_id="nothing"/;s/tex_id="puff"/tex_id="nothing"/' "$file" ;;
  esac
  dump=properties/$command.bindump
  status=0
  "${run[@]}" "$command" "$folder" >"$folder.out" 2>"$folder.err" || status=$?
  [ $status = 1 ] || fail "$command, $source $damage: exit status $status; it said: $(cat "$folder.err")"
  grep -qxF "ktanimdecl: $said" "$folder.err" || fail "$command, $source $damage: never said: $said
it said: $(cat "$folder.err")"
  [ ! -e "$folder/$dump" ] || fail "$command, $source $damage: $dump written"
done
echo "ktanimdecl ok"
