#!/usr/bin/env bash
# Builds the clip dump of a small game folder with ktanimdecl and lists it back; a
# damaged dump is refused, never read.
set -euo pipefail
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/properties"
cat >"$work/properties/clips.xml" <<'XML'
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
cat >"$work/properties/particle.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<particles>
  <particle id="smoke" tex_id="puff" emission="25" flags="2048"/>
  <particle id="dust" emission="3"><particle id="inner"/></particle>
</particles>
XML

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
  echo "a damaged dump was listed" >&2
  exit 1
fi
grep -q 'clips.bindump' "$work/err"
rm "$work/properties/clips.bindump"
# A particle dump whose size does not match its count.
printf 'PAR\x01\x03\x00\x00\x00' >"$work/properties/particles.bindump"
"$tool" list "$work" >"$work/listed" 2>"$work/err"
grep -q 'particles.bindump' "$work/err"
if grep -q '^particle' "$work/listed"; then
  echo "a damaged particle dump was listed" >&2
  exit 1
fi
echo "ktanimdecl ok"
