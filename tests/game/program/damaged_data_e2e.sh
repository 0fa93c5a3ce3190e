#!/usr/bin/env bash
# A new player's start on damaged data. No display to click boxes away: SDL's offscreen
# driver draws, and the boxes go to standard error. Wherever the first window cannot be
# built from the data (texture declarations with an element left open or cut short among
# them), for a game.xml cut short, and for clips or particle effects the game could only
# play in part (a dump cut in half beside its intact XML, an XML source with an element
# left open or empty), the program names the file and what is wrong in its box, logs it
# and ends with status 1. A data folder it cannot write, a damaged fonts.xml or font
# picture, and fonts.xml or sounds.xml with an element left open are told once, and the
# game goes on; so are a strings.xml cut short (with its line) and a quest image naming a
# texture nobody declares. The quest's data cut short, overwritten
# or of another kind (either dump, or quest.xml with no dumps) is named at the start and
# leaves the menu working: Play says the game cannot start, the menu is back, and a
# sound save beside it is neither blamed nor touched.
# A game shipped as its program beside a game.pack made by ktpack, with the pack cut, an
# entry's size past its end, empty, a folder or unreadable: the box and standard error
# name the pack and why, never game.xml, and the start ends with status 1.
# Usage: damaged_data_e2e.sh <path of adventure> <path of kttexdecl> <path of ktreplay> <path of ktpack>
set -euo pipefail
program=$(realpath "$1")
texdecl=$(realpath "$2")
tool=$(realpath "$3")
ktpack=$(realpath "$4")

# shellcheck source=../../support/offscreen_data.sh
source "$(dirname "$(realpath "$0")")/../../support/offscreen_data.sh"

copy_game() { e2e_game_copy "$program" "$root/$1"; }
replace() { rm -f "$1" && cat >"$1"; }
# What run NAME said in FILE names the line of an element left open.
line_named() {
  grep -qF "is never closed); the file is cut short or damaged" "$2" || fail "$1: no line named; it said: $(cat "$2")"
}
# Bytes that are no XML and no picture, the same at every run.
noise() { head -c $((200000 + $1)) "$program" | tail -c "$1"; }

# The copy of that name must end by itself with status 1, its box naming what is wrong.
refused() {
  local name=$1 text=$2
  export XDG_DATA_HOME="$root/$name.data"
  log="$XDG_DATA_HOME/Demo Studio/Adventure Demo/log.ktlog"
  local status=0
  timeout 120 "$root/$name/adventure" >"$root/$name.out" 2>"$root/$name.err" || status=$?
  [ "$status" = 1 ] || fail "$name: exit status $status; it said: $(cat "$root/$name.err")"
  grep -qF "Error: $text" "$root/$name.err" || fail "$name: no box saying: $text
it said: $(cat "$root/$name.err")"
}

# The first window cannot be built: the box, the log line and status 1.
first_window() {
  local name=$1 text="The game cannot show its first window: $2"
  refused "$name" "$text"
  grep -aqF "$text" "$log" || fail "$name: the log does not say: $text"
}

# The game could only be played in part: the box, the log line and status 1, and no clip
# is ever asked for.
cannot_start() {
  local name=$1 text="The game cannot start: $2"
  refused "$name" "$text"
  grep -aqF "$text" "$log" || fail "$name: the log does not say: $text"
  ! grep -qE "Can't load clip '|can't load note clip" "$root/$name.err" ||
    fail "$name: a clip was asked for: $(cat "$root/$name.err")"
}

copy_game gui_noise
noise 3000 | replace "$root/gui_noise/properties/gui.xml"
first_window gui_noise "\"$root/gui_noise/properties/gui.xml\" is not readable XML."

# Cut in half: the file and the line where it was left open.
copy_game gui_cut
half "$root/gui_cut/properties/gui.xml"
first_window gui_cut "$root/gui_cut/properties/gui.xml ends inside "
line_named gui_cut "$root/gui_cut.err"

copy_game gui_kind
# The main menu's description under an element kind no window has.
sed -e '/<window id="main_menu_window"/,/<\/window>/{s/<window /<dialog_window /;s/<\/window>/<\/dialog_window>/}' \
  "$here/properties/gui.xml" | replace "$root/gui_kind/properties/gui.xml"
first_window gui_kind "\"$root/gui_kind/properties/gui.xml\" describes no window \"main_menu_window\"."

copy_game templates_noise
noise 3000 | replace "$root/templates_noise/properties/guitemplates.xml"
first_window templates_noise "\"$root/templates_noise/properties/guitemplates.xml\" is not readable XML."

copy_game template_missing
sed '/<window id="main_menu_window"/,/<\/window>/s/button_template="demo_button"/button_template="nosuch"/' \
  "$here/properties/gui.xml" | replace "$root/template_missing/properties/gui.xml"
first_window template_missing "\"$root/template_missing/properties/gui.xml\": window \"main_menu_window\" names \
the button_template \"nosuch\", which \"$root/template_missing/properties/guitemplates.xml\" does not hold."

copy_game geometry
sed '/<window id="main_menu_window"/s/height="768"/height="-1e30"/' "$here/properties/gui.xml" |
  replace "$root/geometry/properties/gui.xml"
first_window geometry "\"$root/geometry/properties/gui.xml\": window \"main_menu_window\" has a size or place no \
screen can show: height \"-1e30\"."

copy_game resources_noise
noise 3000 | replace "$root/resources_noise/properties/resources.xml"
first_window resources_noise "the texture declarations cannot be loaded: \
$root/resources_noise/properties/resources.xml is not readable XML."

# One element left open (its "/" dropped: every declaration after it becomes its child),
# or the file cut in half: the file and the line of the element left open are named.
copy_game resources_open
line=$(grep -n '<image id="gui_window" ' "$here/properties/resources.xml" | cut -d: -f1)
sed '/<image id="gui_window" /s|/>|>|' "$here/properties/resources.xml" |
  replace "$root/resources_open/properties/resources.xml"
first_window resources_open "the texture declarations cannot be loaded: \
$root/resources_open/properties/resources.xml ends inside 1 open elements (the element <image> opened at line \
$line is never closed); the file is cut short or damaged."
copy_game resources_cut
head -c $(($(stat -c %s "$here/properties/resources.xml") / 2)) "$here/properties/resources.xml" |
  replace "$root/resources_cut/properties/resources.xml"
first_window resources_cut "the texture declarations cannot be loaded: \
$root/resources_cut/properties/resources.xml ends inside "
grep -qF "is never closed); the file is cut short or damaged." "$root/resources_cut.err" ||
  fail "resources_cut: no line named; it said: $(cat "$root/resources_cut.err")"

# The texture dump the tool builds, cut in half or with bytes overwritten.
for name in dump_half dump_overwritten; do
  copy_game $name
  "$texdecl" build "$root/$name" >/dev/null 2>&1 || fail "$name: kttexdecl could not build the dump"
done
dump=properties/resources.bindump
truncate -s $(($(stat -c %s "$root/dump_half/$dump") / 2)) "$root/dump_half/$dump"
first_window dump_half "the texture declarations cannot be loaded: $root/dump_half/$dump is damaged: "
noise 400 | dd of="$root/dump_overwritten/$dump" bs=1 seek=12 conv=notrunc status=none
first_window dump_overwritten "the texture declarations cannot be loaded: $root/dump_overwritten/$dump is damaged: "

copy_game no_properties
rm -r "$root/no_properties/properties"
first_window no_properties "\"$root/no_properties/properties/guitemplates.xml\" is missing."

# game.xml cut short inside its element, after the company and the product.
copy_game game_xml_cut
head -c 120 "$here/game.xml" | replace "$root/game_xml_cut/game.xml"
refused game_xml_cut "\"$root/game_xml_cut/game.xml\" is cut short: it ends inside an element."

# The game shipped in its pack, the pack damaged: named with why, game.xml never blamed.
mkdir "$root/packed_data"
cp "$here/game.xml" "$root/packed_data/"
"$ktpack" create "$root/packed_data" "$root/whole.pack" >/dev/null || fail "ktpack could not make the pack"
pack_cases="cut past_end empty folder"
# Root reads a file of mode 000 all the same; the unit tests show that case for root.
[ "$(id -u)" = 0 ] || pack_cases="$pack_cases unreadable"
for form in $pack_cases; do
  name=pack_$form
  mkdir "$root/$name"
  cp -al "$program" "$root/$name/"
  pack="$root/$name/game.pack"
  case $form in
  cut) head -c $(($(stat -c %s "$root/whole.pack") / 2)) "$root/whole.pack" >"$pack"
    why="it is invalid: the header gives $(stat -c %s "$root/whole.pack") bytes, the file has $(stat -c %s "$pack")" ;;
  past_end) cp "$root/whole.pack" "$pack"
    # The first entry's size (12-byte header, then the size at 120 in its entry).
    printf '\xff\xff\xff\x7f' | dd of="$pack" bs=1 seek=132 conv=notrunc status=none
    why="it is invalid: entry 0 (game.xml) lies outside the file" ;;
  empty) : >"$pack"; why="it is empty" ;;
  folder) mkdir "$pack"; why="it is a folder" ;;
  unreadable) cp "$root/whole.pack" "$pack" && chmod 000 "$pack"; why="it cannot be read: Permission denied" ;;
  esac
  refused "$name" "Cannot read \"$pack\": $why."
  ! grep -qF 'game.xml": the file is missing' "$root/$name.err" || fail "$name: game.xml was blamed"
done

# The games that go on: runs until the line is said, a few frames more, then SIGTERM.
runs_on() {
  local name=$1 text=$2
  log="$XDG_DATA_HOME/Demo Studio/Adventure Demo/log.ktlog"
  "$root/$name/adventure" >"$root/$name.out" 2>"$root/$name.err" &
  local pid=$!
  pids+=("$pid")
  wait_for 'grep -qF -- "$text" "$root/$name.err"' 90 || fail "$name: never said: $text
it said: $(cat "$root/$name.err")"
  # Frames drawn with what is damaged.
  sleep 3
  kill -TERM "$pid"
  local status=0
  wait "$pid" || status=$?
  pids=()
  [ "$status" = 0 ] || fail "$name: exit status $status after SIGTERM"
  [ "$(grep -cF -- "$text" "$root/$name.err")" = 1 ] || fail "$name: said more than once: $text"
}

# Nothing can be written where the data folder would be: the player is told, once.
copy_game unwritable
echo "a file, not a folder" >"$root/afile"
export XDG_DATA_HOME="$root/afile/share"
saves="$root/afile/share/Demo Studio/Adventure Demo/saves"
runs_on unwritable "Error: Your progress will not be kept: the game cannot write into the folder \"$saves\"."
[ "$(cat "$root/afile")" = "a file, not a folder" ] || fail "unwritable: the file in the way was changed"
[ ! -e "$root/unwritable/settings.xml" ] || fail "unwritable: the settings went beside the program"

export XDG_DATA_HOME="$root/fonts.data"
copy_game fonts_noise
noise 2000 | replace "$root/fonts_noise/properties/fonts.xml"
runs_on fonts_noise "\"$root/fonts_noise/properties/fonts.xml\" is not readable XML: no text is drawn"

# The other declaration files with one element left open: named once, with the line, on
# standard error and in the log. Fonts and sounds go on; clips and particle effects
# refuse the start. A dump beside the file is read in its place: none is left.
for file in fonts.xml sounds.xml clips.xml particle.xml; do
  name=open_${file%.xml}
  export XDG_DATA_HOME="$root/$name.data"
  copy_game "$name"
  rm -f "$root/$name/properties/clips.bindump" "$root/$name/properties/particles.bindump"
  replace "$root/$name/properties/$file" <"$here/properties/$file"
  read -r element line < <(drop_slash "$root/$name/properties/$file")
  damage="ends inside 1 open elements (the element <$element> opened at line $line is never closed); the file \
is cut short or damaged"
  case $file in
  clips.xml) cannot_start "$name" "its clips cannot be read: $root/$name/properties/$file $damage." ;;
  particle.xml) cannot_start "$name" "its particle effects cannot be read: $root/$name/properties/$file $damage." ;;
  *)
    runs_on "$name" "properties/$file $damage"
    grep -aqF "properties/$file $damage" "$log" || fail "$name: the log does not say: properties/$file $damage" ;;
  esac
done

# The clip and particle dumps the build made, cut in half beside their intact XML: named
# with the byte where each ends, never as of another version, and the XML is not read in
# their place.
copy_game clips_dump_cut
dump="$root/clips_dump_cut/properties/clips.bindump"
half "$dump"
cannot_start clips_dump_cut "its clips cannot be read: $dump is damaged: it ends at byte $(stat -c %s "$dump"), \
inside clip "
copy_game particles_dump_cut
dump="$root/particles_dump_cut/properties/particles.bindump"
half "$dump"
cannot_start particles_dump_cut "its particle effects cannot be read: $dump is damaged: it ends at byte \
$(stat -c %s "$dump"), inside its "
for name in clips_dump_cut particles_dump_cut; do
  ! grep -qF "wrong format version" "$root/$name.err" || fail "$name: told as of another version"
done

# strings.xml cut in half: the texts after the cut are missing, and the file and line are
# named once.
export XDG_DATA_HOME="$root/strings.data"
copy_game strings_cut
half "$root/strings_cut/properties/strings.xml"
runs_on strings_cut "properties/strings.xml ends inside "
line_named strings_cut "$root/strings_cut.err"
grep -aqF "properties/strings.xml ends inside " "$log" || fail "strings_cut: the log does not name strings.xml"

# The hall's picture naming a texture nobody declares: named once, with the file.
export XDG_DATA_HOME="$root/image.data"
copy_game image_name
rm -f "$root/image_name/properties/quest.bindump" "$root/image_name/properties/quest_script.bindump"
sed 's/image_id="demo_hall_bg"/image_id="nosuch"/' "$here/properties/quest.xml" |
  replace "$root/image_name/properties/quest.xml"
text='properties/quest.xml: level "level_01", scene "hall", image "hall_bg" names the texture "nosuch", which no '
runs_on image_name "${text}texture declaration holds"
grep -aqF "$text" "$log" || fail "image_name: the log does not name the image"

# A font picture of random bytes: named once, nothing of it echoed, nothing repeated per frame.
export XDG_DATA_HOME="$root/picture.data"
copy_game font_picture
noise 3000 | replace "$root/font_picture/fonts/sans24.png"
runs_on font_picture 'Cannot load surface dimensions: "fonts/sans24.png"'
grep -aq "Font 'tahoma24dialogs' has a texture of 0x0 texels; its glyphs will not show" "$log" ||
  fail "font_picture: the font never said its text is gone"
! grep -q "Can't create surface" "$root/font_picture.err" || fail "font_picture: the failure repeats every frame"
! LC_ALL=C grep -q '[^[:print:][:space:]]' "$root/font_picture.err" || fail "font_picture: raw bytes on the terminal"
# The quest's data damaged: named at the start; a new player's Play is told the game
# cannot start and is back at the menu, whose Play is then taken again (told a second
# time). No level ever begins.
printf '6000 move 512 314\n6100 down 512 314 left\n6200 up 512 314 left\n7000 move 512 300\n' >"$root/play_again.txt"
into_play choose 0 "$root/play_again.txt" | replay_file play_new
into_play known 0 "$root/play_again.txt" | replay_file play_on
# Usage: refused_play NAME REPLAY TEXT: the copy NAME, driven by the replay, names the
# damage with TEXT and never begins a level.
refused_play() {
  local name=$1 replay=$2 text=$3 status=0
  timeout 300 "$root/$name/adventure" --replay "$tmp/$replay.replay" >"$root/$name.out" 2>&1 || status=$?
  [ "$status" = 0 ] || fail "$name: exit status $status; it said: $(cat "$root/$name.out")"
  grep -qF -- "$text" "$root/$name.out" || fail "$name: the damage was never named: $text
it said: $(cat "$root/$name.out")"
  told=$(grep -cF "Error: Error while initializing the next level." "$root/$name.out" || true)
  [ "$told" = 2 ] || fail "$name: told $told times that the game cannot start, not twice (once per Play)
it said: $(cat "$root/$name.out")"
  ! grep -aq "begins in" "$log" || fail "$name: a level began: $(grep -a "begins in" "$log")"
  ! grep -qF "has no scripts" "$root/$name.out" || fail "$name: a level was played without its scripts"
}
new_player() {
  export XDG_DATA_HOME="$root/$1.data"
  log="$XDG_DATA_HOME/Demo Studio/Adventure Demo/log.ktlog"
}
for name in quest_cut script_cut script_overwritten quest_xml_cut quest_xml_kind; do
  copy_game $name
done
half "$root/quest_cut/properties/quest.bindump"
half "$root/script_cut/properties/quest_script.bindump"
dump=script_overwritten/properties/quest_script.bindump
cp "$root/$dump" "$root/$dump.new" && rm -f "$root/$dump" && mv "$root/$dump.new" "$root/$dump"
noise 400 | dd of="$root/$dump" bs=1 seek=12 conv=notrunc status=none
rm -f "$root"/quest_xml_*/properties/*.bindump
half "$root/quest_xml_cut/properties/quest.xml"
replace "$root/quest_xml_kind/properties/quest.xml" <"$here/properties/sounds.xml"
new_player quest_cut
refused_play quest_cut play_new "properties/quest.bindump is refused"
for name in script_cut script_overwritten; do
  new_player $name
  refused_play $name play_new "Error: properties/quest_script.bindump is refused: "
  grep -qF "properties/quest_script.bindump is refused: " "$root/$name.out" || fail "$name: the dump is not named"
done
new_player quest_xml_cut
refused_play quest_xml_cut play_new "Error: properties/quest.xml ends inside "
line_named quest_xml_cut "$root/quest_xml_cut.out"
new_player quest_xml_kind
refused_play quest_xml_kind play_new \
  "Error: properties/quest.xml holds <sounds>, not a quest: its root element has no <Structure>"

# A player's sound save beside a damaged script dump: the save is not blamed, read
# aside or changed, and goes on once the dump is mended.
new_player save_kept
copy_game save_kept
timeout 300 "$root/save_kept/adventure" --replay "$tmp/play_new.replay" >"$root/save_kept.first" 2>&1 ||
  fail "save_kept: the first game failed: $(cat "$root/save_kept.first")"
saves="$XDG_DATA_HOME/Demo Studio/Adventure Demo/saves"
ls "$saves"/*.save >/dev/null 2>&1 || fail "save_kept: the first game left no save"
cp -a "$saves" "$root/saves.before"
dump="$root/save_kept/properties/quest_script.bindump"
cp "$dump" "$root/script.whole"
half "$dump"
rm -f "$log"
refused_play save_kept play_on "Error: properties/quest_script.bindump is refused: "
diff -r "$root/saves.before" "$saves" >/dev/null || fail "save_kept: the saves changed: $(ls -l "$saves")"
! grep -qiF "saved game" "$root/save_kept.out" || fail "save_kept: the save was blamed: $(cat "$root/save_kept.out")"
rm -f "$dump" && cp "$root/script.whole" "$dump"
timeout 300 "$root/save_kept/adventure" --replay "$tmp/play_on.replay" >"$root/save_kept.out" 2>&1 ||
  fail "save_kept: the mended game failed: $(cat "$root/save_kept.out")"
grep -aq "loaded the save " "$log" || fail "save_kept: the save did not go on once the dump was mended"

# A file of another kind where resources.xml belongs, and a damaged language copy beside
# the intact file: the file read is the one named, with what is wrong with it.
copy_game resources_kind
replace "$root/resources_kind/properties/resources.xml" <"$here/properties/sounds.xml"
first_window resources_kind "the texture declarations cannot be loaded: \
$root/resources_kind/properties/resources.xml is no <resources> document: its root element is <sounds>."
copy_game resources_language
mkdir -p "$root/resources_language/!langs/de/properties"
cp "$here/properties/resources.xml" "$root/resources_language/!langs/de/properties/resources.xml"
read -r element line < <(drop_slash "$root/resources_language/!langs/de/properties/resources.xml")
LC_ALL=de_DE.UTF-8 first_window resources_language "the texture declarations cannot be loaded: \
$root/resources_language/!langs/de/properties/resources.xml ends inside 1 open elements (the element <$element> \
opened at line $line is never closed); the file is cut short or damaged."

# Names that name nothing: told once, and the game goes on. A clip source that cannot be
# read refuses the start.
export XDG_DATA_HOME="$root/names.data"
copy_game template_font
sed 's/<label_template id="demo_title" font="[a-z0-9]*"/<label_template id="demo_title" font="nosuch"/' \
  "$here/properties/guitemplates.xml" | replace "$root/template_font/properties/guitemplates.xml"
runs_on template_font 'properties/guitemplates.xml: <label_template id="demo_title"> names the font "nosuch", which no font declaration holds'
copy_game clip_texture
rm -f "$root/clip_texture/properties/clips.bindump"
sed '0,/i_id="clip_lantern"/s//i_id="nosuch"/' "$here/properties/clips.xml" |
  replace "$root/clip_texture/properties/clips.xml"
runs_on clip_texture 'names the texture image "nosuch", which no texture declaration holds'
copy_game clips_empty
rm -f "$root/clips_empty/properties/clips.bindump"
replace "$root/clips_empty/properties/clips.xml" </dev/null
cannot_start clips_empty "its clips cannot be read: $root/clips_empty/properties/clips.xml is empty."
echo "damaged data: every case told"
