#!/usr/bin/env bash
# Packs a folder with ktpack and checks that the listing gives back every file, in byte
# order, with its size; what holds no data is passed over; a damaged pack must be refused.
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

# A named pipe, a socket and a link back to an outer folder hold nothing to ship: passed
# over with their names, never opened (a pipe opened for reading waits for a writer, so
# the run is bounded and a wait fails the test).
mkdir -p "$work/odd/properties"
printf '<sounds/>' >"$work/odd/properties/sounds.xml"
mkfifo "$work/odd/pipe"
python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$work/odd/properties/socket"
ln -s . "$work/odd/self"
ln -s .. "$work/odd/properties/up"
status=0
timeout 30 "$ktpack" create "$work/odd" "$work/odd.pack" >"$work/out" 2>"$work/err" || status=$?
if [ "$status" -ne 0 ]; then
  echo "ktpack create on a folder with a pipe, a socket and loops ended with $status:" >&2
  cat "$work/err" >&2
  exit 1
fi
for said in "$work/odd/pipe is a named pipe, not a file: passed over" \
            "$work/odd/properties/socket is a socket, not a file: passed over" \
            "$work/odd/self is a link that loops back to $work/odd: passed over" \
            "$work/odd/properties/up is a link that loops back to $work/odd: passed over"; do
  grep -qxF "ktpack: $said" "$work/err" || { echo "not said: $said: $(cat "$work/err")" >&2; exit 1; }
done
"$ktpack" list "$work/odd.pack" | awk '{ print $3 }' >"$work/listed"
[ "$(cat "$work/listed")" = "properties/sounds.xml" ] || { echo "odd.pack holds: $(cat "$work/listed")" >&2; exit 1; }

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
