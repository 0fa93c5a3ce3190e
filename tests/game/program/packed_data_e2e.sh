#!/usr/bin/env bash
# The demo shipped as one pack: a folder holding only the program and the game.pack that
# ktpack makes of the demo's data. A file damaged inside the pack is named as read from
# it, never as a disk file that is not there: "<entry> in <folder>/game.pack" where the
# box names files from the program's folder, "<entry> in game.pack" elsewhere, in the box,
# on standard error and in the log. game.xml and the GUI file cut short end the start
# with status 1; a picture of the main menu and the script dump cut short, strings.xml
# cut short, are told once and the game goes on. An empty language copy of sounds.xml or
# strings.xml in the pack is told once and the file beside it read: a new game is played
# with its sounds declared. Drawn offscreen; the save check is left to the replay tests.
# Usage: packed_data_e2e.sh <path of adventure> <path of ktpack> <path of ktreplay>
set -euo pipefail
program=$(realpath "$1")
ktpack=$(realpath "$2")
tool=$(realpath "$3")

# shellcheck source=../../support/offscreen_data.sh
source "$(dirname "$(realpath "$0")")/../../support/offscreen_data.sh"

# Damage done in the data folder before it is packed, each file written anew in place of
# its link.
cut_at() { head -c "$1" "$2" >"$2.new" && rm -f "$2" && mv "$2.new" "$2"; }
empty_copy() { mkdir -p "!langs/de/$(dirname "$1")" && : >"!langs/de/$1"; }

# Usage: shipped NAME COMMAND...: NAME/adventure beside NAME/game.pack, packed from the
# demo's data after COMMAND ran in it (";"-separated commands through eval).
shipped() {
  local name=$1
  shift
  e2e_game_copy "$program" "$root/$name.staged"
  rm "$root/$name.staged/adventure"
  # The rest of what the build lays beside the program: the splash's logos, More Games.
  cp -al "$here/branch" "$here/omg" "$here/omg.xml" "$root/$name.staged/"
  (cd "$root/$name.staged" && eval "$*") || fail "$name: the data could not be damaged: $*"
  mkdir "$root/$name"
  cp -al "$program" "$root/$name/"
  "$ktpack" create "$root/$name.staged" "$root/$name/game.pack" >/dev/null ||
    fail "$name: ktpack could not make the pack"
  rm -rf "$root/$name.staged"
  [ "$(ls "$root/$name")" = "adventure
game.pack" ] || fail "$name: the folder holds more than the program and its pack: $(ls "$root/$name")"
}
new_player() {
  export XDG_DATA_HOME="$root/$1.home"
  log="$XDG_DATA_HOME/Demo Studio/Adventure Demo/log.ktlog"
}
# Usage: told NAME FILE TEXT: TEXT is a whole line of FILE, once.
told() {
  local count
  count=$(grep -cxF -- "$3" "$2" || true)
  [ "$count" = 1 ] || fail "$1: told $count times, not once: $3
it said: $(cat "$2")"
}

# Starts that end with status 1, the box naming the entry in the pack.
#   name      damage                      the box after "Error: "
refused_cases=(
  "game_xml|cut_at 120 game.xml|\"game.xml in $root/game_xml/game.pack\" is cut short: it ends inside an element."
  "gui|half properties/gui.xml|The game cannot show its first window: properties/gui.xml in $root/gui/game.pack ends inside "
)
for case in "${refused_cases[@]}"; do
  IFS='|' read -r name damage text <<<"$case"
  shipped "$name" "$damage"
  new_player "$name"
  status=0
  timeout 300 "$root/$name/adventure" >"$root/$name.out" 2>"$root/$name.err" || status=$?
  [ "$status" = 1 ] || fail "$name: exit status $status; it said: $(cat "$root/$name.err")"
  grep -qF -- "Error: $text" "$root/$name.err" || fail "$name: no box saying: $text
it said: $(cat "$root/$name.err")"
  ! grep -qE "\"?$root/$name/(game.xml|properties/)" "$root/$name.err" ||
    fail "$name: a disk file that is not there was named: $(cat "$root/$name.err")"
done
grep -aqF "properties/gui.xml in game.pack ends inside " "$log" || fail "gui: the log does not name the entry"
grep -qF "is never closed); the file is cut short or damaged" "$root/gui.err" || fail "gui: no line named"

# One start with three entries damaged: each told once on standard error, naming the
# entry in the pack, while the game goes on to its main menu; then it is ended.
logo=textures/frontend/logo_en.png
script=properties/quest_script.bindump
going_on=(
  "Error: A picture cannot be shown: $logo in game.pack is cut short."
  "Error: $script in game.pack is refused: "
  "properties/strings.xml in game.pack ends inside "
)
shipped going_on "half $logo; half $script; half properties/strings.xml"
new_player going_on
"$root/going_on/adventure" >"$root/going_on.out" 2>"$root/going_on.err" &
pids+=($!)
for text in "${going_on[@]}"; do
  wait_for 'grep -qF -- "$text" "$root/going_on.err"' 120 || fail "going_on: never said: $text
it said: $(cat "$root/going_on.err")"
done
kill -TERM "${pids[-1]}"
status=0
wait "${pids[-1]}" || status=$?
pids=()
[ "$status" = 0 ] || fail "going_on: exit status $status after SIGTERM"
for text in "${going_on[@]}"; do
  [ "$(grep -cF -- "$text" "$root/going_on.err")" = 1 ] || fail "going_on: said more than once: $text"
  grep -aqF -- "${text#Error: }" "$log" || fail "going_on: the log does not say: $text"
done
# A line may give the name asked for too, as long as it names the entry read.
! grep -E "$logo|$script|properties/strings.xml" "$root/going_on.err" | grep -vqF " in game.pack" ||
  fail "going_on: an entry was named by its bare path: $(cat "$root/going_on.err")"

# Empty language copies in the pack, played in that language: each told once, the file
# beside it read; the hall's sounds are declared and its texts there.
shipped language "empty_copy properties/sounds.xml; empty_copy properties/strings.xml"
printf '4000 move 600 600\n' >"$root/stay.txt"
into_play choose 0 "$root/stay.txt" | replay_file enter
run_data language
status=0
# Only a hang reaches the limit (see replay_run.sh).
LC_ALL=de_DE.UTF-8 timeout 600 "$root/language/adventure" --replay "$tmp/enter.replay" >"$root/language.out" 2>&1 ||
  status=$?
[ "$status" = 0 ] || fail "language: exit status $status; it said: $(cat "$root/language.out")"
for file in properties/sounds.xml properties/strings.xml; do
  told language "$root/language.out" \
    "[gamepack][3]: !langs/de/$file in game.pack is empty; $file in game.pack is read in its place"
done
grep -aq "begins in" "$log" || fail "language: no level began: $(cat "$root/language.out")"
! grep -qiE "not declared|nor declared|not readable XML|not a valid XML|is not found" "$root/language.out" ||
  fail "language: the empty copy was read: $(cat "$root/language.out")"
echo "packed data: every entry named as read from the pack"
