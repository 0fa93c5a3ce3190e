#!/usr/bin/env bash
# The program driven by recorded input, as the end-to-end tests run it: the replay plays
# from the first frame on a fixed 16 ms game clock, then the last frame is read back and
# the program quits. Checks the log, the frame, that two runs give the same frame, and
# that a damaged replay is refused with the message and no crash, and that the box of a
# run without a sound device is logged and waits for nobody.
# Usage: replay_e2e.sh <path of adventure> <path of ktreplay> <replay script>
set -euo pipefail
program=$(realpath "$1")
tool=$(realpath "$2")
script=$(realpath "$3")

# shellcheck source=../../support/e2e.sh
source "$(dirname "$(realpath "$0")")/../../support/e2e.sh"
# shellcheck source=../../support/replay_run.sh
source "$(dirname "$(realpath "$0")")/../../support/replay_run.sh"
e2e_display "$@"
replay_scratch

"$tool" write "$script" "$tmp/replay" || fail "ktreplay could not write $script"
records=$(( ($(stat -c %s "$tmp/replay") - 8) / 16 ))

run first "$tmp/replay"
app_lines | grep -qx "replay run: fixed frame clock of 16 ms" || fail "no fixed clock"
app_lines | grep -qx "replay run: playing $tmp/replay, $records records" || fail "playback did not start"
app_lines | grep -q "^replay run: finished at game time " || fail "playback did not finish"
app_lines | grep -qx "replay run: frame of 1024 x 768 written" || fail "no frame"
frame="$tmp/first.ppm"
[ "$(head -c 16 "$frame" | tr '\n' ' ')" = "P6 1024 768 255 " ] || fail "the frame is not a 1024 x 768 PPM"
[ "$(stat -c %a "$frame")" = 600 ] || fail "the frame is open to others"
# The playback indicator is gone once the last record has played.
[ "$(pixel "$frame" 5 25)" != "0 255 0" ] || fail "the playback indicator is still drawn"
finished=$(app_lines | grep "^replay run: finished")
# The front end, played: the splash skipped, a new player "Robin" typed and made
# current, the music at 50 saved from the options, the normal difficulty (with the
# tutorial) chosen and a new game started, which wrote Robin's save.
saves="$XDG_DATA_HOME/Demo Studio/Adventure Demo/saves"
robin=$(grep -l 'name="Robin"' "$saves"/*.prf 2>/dev/null || true)
[ -n "$robin" ] || fail "no profile named Robin: $(cat "$saves"/*.prf 2>/dev/null)"
uid=$(basename "$robin" .prf)
grep -q 'music_vol="50"' "$robin" || fail "the music volume was not saved: $(cat "$robin")"
grep -q 'difficulty="1" tutorial_enabled="true"' "$robin" || fail "no difficulty chosen: $(cat "$robin")"
grep -q "current_profile_uid=\"$uid\"" "$saves/settings.xml" || fail "Robin is not current: $(cat "$saves/settings.xml")"
[ -s "$saves/$uid.save" ] || fail "no game was started for Robin"
# The default player made at the first start is still there, untouched by the new one.
[ "$(grep -l 'name="Player"' "$saves"/*.prf | wc -l)" = 1 ] || fail "the first player is gone"
# The splash read its two logos and nothing else was reported about them.
[ "$(grep -ac 'logo "branch/logo[12].jpg" skipped' "$log")" = 0 ] || fail "a demo logo was skipped"

# The same replay gives the same frame at the same game time.
run second "$tmp/replay"
cmp -s "$tmp/first.ppm" "$tmp/second.ppm" || fail "two runs of one replay drew different frames"
[ "$(app_lines | grep "^replay run: finished")" = "$finished" ] || fail "two runs ended at different times"

# A damaged replay: refused with the message, and the program still ends in order. No
# sound device either: the box that says so is logged, and nobody waits on it.
printf '\x10\x00\x00\x00\x05\x00\x00\x00' >"$tmp/damaged.replay"
ALSOFT_DRIVERS=none run damaged "$tmp/damaged.replay"
grep -aq "message: Cannot initialize audio subsystem." "$log" || fail "the sound device was found, or no box logged"
grep -aq "replay $tmp/damaged.replay refused: record count 5 needs 88 bytes, the file has 8" "$log" || fail "no reason logged"
grep -aq "caption: Ошибка" "$log" || fail "no message box"
app_lines | grep -qx "replay run: $tmp/damaged.replay could not be loaded" || fail "no refusal"
app_lines | grep -qx "app destroyed" || fail "no orderly end"
[ ! -e "$tmp/damaged.ppm" ] || fail "a frame from a refused replay"
# The more-games dialog from the main menu: its picture over the dialog's own background,
# which lies on both sides of Close, not the menu's button beneath it.
printf '100 move 512 200\n500 down 512 200 left\n600 up 512 200 left\n700 down 512 200 left\n800 up 512 200 left\n1100 move 512 494\n1200 down 512 494 left\n1300 up 512 494 left\n2000 move 100 100\n' | replay_file more_games
run more_games "$tmp/more_games.replay"
[ "$(pixel "$tmp/more_games.ppm" 416 334)" = "216 195 138" ] || fail "more games: no picture: $(pixel "$tmp/more_games.ppm" 416 334)"
for point in "380 520" "640 520"; do
  # shellcheck disable=SC2086
  [ "$(pixel "$tmp/more_games.ppm" $point)" = "36 54 96" ] || fail "more games: no background at $point: $(pixel "$tmp/more_games.ppm" $point)"
done
echo "replay end to end: ok"
