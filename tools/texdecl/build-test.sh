#!/usr/bin/env bash
# Builds the texture dumps of a small game folder with kttexdecl and lists them back:
# sizes read from the picture, grid frames, alpha masks from the picture's alpha, and an
# image naming no declared surface kept (with a warning) but given no mask; a declared
# picture that is missing refused.
set -euo pipefail
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/properties" "$work/ui"
# 4 x 2 RGBA: alpha 0 255 255 0 in the first row, 255 255 0 0 in the second.
printf '\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x04\x00\x00\x00\x02\x08\x06\x00\x00\x00\x7f\xa8\x7d\x63\x00\x00\x00\x1c\x49\x44\x41\x54\x08\x99\x63\xfc\xcf\xc0\xc0\xc0\xc0\xc0\x00\xa5\x18\x18\x19\x19\xfe\x23\x38\x0c\x0c\x0c\x0c\x00\x57\x15\x04\x01\x66\x07\x46\x61\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82' >"$work/ui/cross.png"
cat >"$work/properties/resources.xml" <<'XML'
<?xml version="1.0" encoding="utf-8"?>
<resources>
  <surfaces>
    <surface path="ui/cross.png"/>
  </surfaces>
  <group id="ui" flags="load_on_demand">
    <image id="cross" path="ui/cross.png"/>
    <image id="halves" path="ui/cross.png" cols="2" rows="1" anim_type="pingpong" frame_delay="40"/>
    <image id="lost" path="ui/missing.png"/>
  </group>
</resources>
XML

"$tool" build "$work" >"$work/out" 2>"$work/err"
grep -q 'properties/resources.bindump' "$work/out"
grep -q 'image "lost" names no declared surface' "$work/err"
"$tool" alpha "$work" >"$work/out"
grep -q '2 masks' "$work/out"
"$tool" list "$work" >"$work/listed"
cat >"$work/expected" <<'LIST'
cross ui/cross.png 4x2 frames 0 duration 0 opaque 4
halves ui/cross.png 2x2 frames 0,1 duration 80 opaque 3
lost (no surface) 0x0 frames 0 duration 0 opaque 0
LIST
diff -u "$work/expected" "$work/listed"

# A damaged dump is refused, never read.
printf 'TEX\x01\xff\xff\xff\x7f' >"$work/properties/resources.bindump"
if "$tool" list "$work" >/dev/null 2>"$work/err"; then
  echo "a damaged dump was listed" >&2
  exit 1
fi
grep -q 'resources.bindump is damaged' "$work/err"

# A declared surface whose picture is missing: named with its line, status 1, and no
# dump written.
rm "$work/properties/resources.bindump"
sed -i 's|<surface path="ui/cross.png"/>|&<surface path="ui/gone.png"/>|; s|<image id="lost" path="ui/missing.png"/>|<image id="gone" path="ui/gone.png"/>|' \
  "$work/properties/resources.xml"
status=0
"$tool" build "$work" >/dev/null 2>"$work/err" || status=$?
[ "$status" = 1 ] || { cat "$work/err" >&2; echo "a missing picture: status $status" >&2; exit 1; }
grep -qF 'kttexdecl: properties/resources.xml:4: the picture "ui/gone.png" of this surface cannot be read' "$work/err" ||
  { cat "$work/err" >&2; echo "the missing picture is not named with its line" >&2; exit 1; }
test ! -e "$work/properties/resources.bindump"
echo "kttexdecl ok"
