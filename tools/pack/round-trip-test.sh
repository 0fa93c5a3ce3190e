#!/usr/bin/env bash
# Packs a folder with ktpack and checks that the listing gives back every file, in byte
# order, with its size; a damaged pack must be refused.
set -euo pipefail
ktpack=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/in/properties" "$work/in/!langs/de/properties" "$work/in/textures/deep"
printf '<strings/>' >"$work/in/properties/strings.xml"
printf '<strings lang="de"/>' >"$work/in/!langs/de/properties/strings.xml"
head -c 70000 /dev/urandom >"$work/in/textures/deep/big.bin"
: >"$work/in/textures/empty"
printf 'Z' >"$work/in/Zed.txt"

"$ktpack" create "$work/in" "$work/out.pack" >/dev/null
"$ktpack" list "$work/out.pack" | awk '{ print $3, $2 }' >"$work/listed"
(cd "$work/in" && find . -type f -printf '%P %s\n' | LC_ALL=C sort) >"$work/expected"
diff -u "$work/expected" "$work/listed"

# One byte more than the header records: refused.
printf 'x' >>"$work/out.pack"
if "$ktpack" list "$work/out.pack" 2>"$work/err"; then
  echo "a damaged pack was listed" >&2
  exit 1
fi
grep -q "is invalid" "$work/err"

# A pack that is there and cannot be read is named with why.
: >"$work/empty.pack"
mkdir "$work/folder.pack"
for form in "empty.pack:is empty" "folder.pack:is a folder"; do
  if "$ktpack" list "$work/${form%%:*}" 2>"$work/err"; then
    echo "${form%%:*} was listed" >&2
    exit 1
  fi
  grep -qF "ktpack: $work/${form%%:*} ${form#*:}" "$work/err" || { echo "not said: ${form#*:}: $(cat "$work/err")" >&2; exit 1; }
done
echo "ktpack round trip ok"
