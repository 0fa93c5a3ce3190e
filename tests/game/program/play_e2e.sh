#!/usr/bin/env bash
# Play driven by recorded input on a fixed 16 ms game clock. The first run starts a new
# game from the main menu and plays the demo's first level with plain clicks (a close-up
# opened and closed, a faded change of location, the coach's cutscene skipped, the level
# completed), then quits; a second start on the same data continues where it stopped and
# finds the garden's gate locked. A third run ends the first level by the key on the
# hall's door and, led by the hint to the shelf, solves the second level's hidden-object
# search; its medal opens the gate, and the closing scene ends the game, which deletes
# the save, before the main menu. A player who looks into the garden's well on the way
# still ends the level so.
# Checks the scenes shown, the saves and the frames, and that two runs of one replay give
# the same frame; the first run keeps OpenAL's mix, where the cutscene's sound must be heard.
# Usage: play_e2e.sh <path of adventure> <path of ktreplay> <replays folder> <path of kt_wave_tone>
set -euo pipefail
program=$(realpath "$1")
tool=$(realpath "$2")
replays=$(realpath "$3")
wave_tone=$(realpath "$4")

# shellcheck source=../../support/e2e.sh
source "$(dirname "$(realpath "$0")")/../../support/e2e.sh"
# shellcheck source=../../support/replay_run.sh
source "$(dirname "$(realpath "$0")")/../../support/replay_run.sh"
e2e_display "$@"
replay_scratch

# The first level: the close-up, the street through the fades, the coach; then the quit.
into_play choose 2500 "$replays/level_one.txt" | replay_file first
# Sound goes into a wave file (OpenAL Soft's wave output) for this run.
printf '[general]\ndrivers=wave\n[wave]\nfile=%s\n' "$tmp/first.wav" >"$tmp/alsoft.conf"
ALSOFT_CONF="$tmp/alsoft.conf" ALSOFT_DRIVERS=wave run first "$tmp/first.replay"
app_lines | grep -qx "replay run: fixed frame clock of 16 ms" || fail "no fixed clock"
app_lines | grep -qx "replay run: frame of 1024 x 768 written" || fail "no frame"
expected="level level_01 begins in hall
on top: hall
on top: desk_closeup
on top: hall
on top: street
level level_02 begins in garden
on top: garden"
[ "$(game_lines | grep -E '^(level|on top)')" = "$expected" ] || fail "scenes shown: $(game_lines)"
# The coach's cutscene, both videos skipped by the skip text.
expected="cutscene coach_ride starts: 2 videos
cutscene coach_ride: video 1 of 2 skipped
cutscene coach_ride: video 2 of 2 skipped
cutscene coach_ride ends"
[ "$(game_lines | grep '^cutscene')" = "$expected" ] || fail "cutscene: $(game_lines | grep '^cutscene')"
# Its sound was heard: the coach's first note, 196 Hz, which no other sound of the demo
# plays (elsewhere that pitch stays below 0.01 in the mix; the note reaches about 0.1).
coach=$("$wave_tone" "$tmp/first.wav" 196 100) || fail "the mix of the first run could not be read"
awk -v level="$coach" 'BEGIN { exit !(level >= 0.03) }' || fail "the cutscene's sound was not heard (196 Hz at $coach)"
# The garden's sun, no black cover left, and the shelf drawn where its door is.
frame="$tmp/first.ppm"
[ "$(pixel "$frame" 300 90)" = "255 244 192" ] || fail "the garden's sun: $(pixel "$frame" 300 90)"
[ "$(pixel "$frame" 750 149)" = "122 90 56" ] || fail "no shelf in the garden's corner: $(pixel "$frame" 750 149)"
save=$(ls "$saves"/*.save)
[ "$(stat -c %a "$save")" = 600 ] || fail "the save is open to others"
finished=$(app_lines | grep "^replay run: finished")

# The same replay gives the same frame at the same game time.
run again "$tmp/first.replay"
cmp -s "$tmp/first.ppm" "$tmp/again.ppm" || fail "two runs of one replay drew different frames"
[ "$(app_lines | grep "^replay run: finished")" = "$finished" ] || fail "two runs ended at different times"

# A second start continues in the garden; the gate stays locked without the search's
# medal: the remark names the shelf, and the game goes on.
printf '500 move 500 400\n600 down 500 400 left\n700 up 500 400 left\n1500 move 100 100\n' >"$tmp/gate.txt"
into_play chosen 2000 "$tmp/gate.txt" | replay_file continued
run continued "$tmp/continued.replay" first
game_lines | grep -q "^loaded the save .*: level level_02, scene garden$" || fail "not continued: $(game_lines)"
! game_lines | grep -q "^cutscene the_end" || fail "the locked gate ended the game"
[ -n "$(ls "$saves" | grep -E '\.save$' || true)" ] || fail "the locked gate lost the save: $(ls "$saves")"
# The other way out of the first level, then the second level's hidden-object search:
# the key taken from the inventory onto the pointer and used on the hall's door, the
# search's four items found, its medal handed to the inventory through the popup; the
# closing scene played to its end, then the main menu. One run keeps the frames the checks
# read on the way: as the shelf's things are all found (its last click at 14400), and as
# the replay's search ends (16500), 2500 ms after the menu's way into play.
{ cat "$replays/key_and_search.txt"; echo "23000 move 500 402"; } >"$tmp/to_the_menu.txt"
into_play choose 2500 "$tmp/to_the_menu.txt" | replay_file search
run search "$tmp/search.replay" "" --replay-frame-at 16700 "$tmp/found.ppm" --replay-frame-at 19000 "$tmp/searched.ppm"
expected="level level_01 begins in hall
on top: hall
on top: desk_closeup
on top: hall
level level_02 begins in garden
on top: garden
on top: shelf
on top: garden"
[ "$(game_lines | grep -E '^(level|on top)')" = "$expected" ] || fail "search: scenes shown: $(game_lines)"
game_lines | grep -qx "hint: shelf_hog at 800, 175" || fail "search: the hint did not lead to the shelf: $(game_lines | grep hint)"
# Once found, the search's things are gone from the garden's view of the shelf too: its
# board shows where the cup stood, while the medal is about to be taken from the inventory.
[ "$(pixel "$tmp/found.ppm" 730 134)" = "90 60 34" ] || fail "found: the shelf still shows the things found: $(pixel "$tmp/found.ppm" 730 134)"
# The medal on the gate: the closing scene, the gate's wings parting on the light...
[ "$(pixel "$tmp/searched.ppm" 512 300)" = "231 241 231" ] || fail "search: no light through the gate: $(pixel "$tmp/searched.ppm" 512 300)"
[ "$(pixel "$tmp/searched.ppm" 150 300)" = "30 41 31" ] || fail "search: no gate's wing: $(pixel "$tmp/searched.ppm" 150 300)"
# ...played to its end, then the main menu, with the finished game's save and its copy
# deleted.
[ "$(game_lines | grep '^cutscene the_end')" = "cutscene the_end starts: 1 videos
cutscene the_end ends" ] || fail "ending: $(game_lines)"
[ -z "$(ls "$saves" | grep -E '\.save(\.bp)?$' || true)" ] || fail "the finished game left its save: $(ls "$saves")"
[ "$(pixel "$tmp/search.ppm" 254 58)" = "216 195 138" ] || fail "ending: not back in the main menu: $(pixel "$tmp/search.ppm" 254 58)"
# A player who first looks into the garden's well (175, 575) hears a remark and goes on:
# nothing opens there, the hint still leads to the shelf, and the medal still opens the gate.
grep -v '^#' "$replays/key_and_search.txt" |
  awk 'NF && $1 == 5600 { print "5600 move 175 575"; print "5700 down 175 575 left"; print "5800 up 175 575 left" }
       NF { if ($1 >= 5600) $1 += 4000; print }' >"$tmp/well_first.txt"
into_play choose 2500 "$tmp/well_first.txt" | replay_file well
run well "$tmp/well.replay"
[ "$(game_lines | grep -E '^(level|on top)')" = "$expected" ] || fail "well: scenes shown: $(game_lines)"
game_lines | grep -qx "hint: shelf_hog at 800, 175" || fail "well: the hint did not lead to the shelf: $(game_lines | grep hint)"
game_lines | grep -qx "cutscene the_end starts: 1 videos" || fail "well: the medal did not open the gate: $(game_lines)"
! grep -aE "minigame_keys|not opened|Can.t find object" "$log" || fail "well: the well reached a mini-game"
echo "play end to end: ok"
