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

"$tool" clips "$work" >"$work/out"
grep -q '2 clips' "$work/out"
"$tool" list "$work" >"$work/listed"
cat >"$work/expected" <<'LIST'
bell 10x10
  clip inner keypoints 0 sounds 0 events 0
door 100x50
  path track keypoints 0 sounds 0 events 0
  image leaf keypoints 2 sounds 1 events 1
LIST
diff -u "$work/expected" "$work/listed"

# A dump whose first clip block claims more bytes than the file holds.
printf 'CLP\x02\x01\x00\x00\x00' >"$work/properties/clips.bindump"
if "$tool" list "$work" >/dev/null 2>"$work/err"; then
  echo "a damaged dump was listed" >&2
  exit 1
fi
grep -q 'clips.bindump' "$work/err"
echo "ktanimdecl ok"
