#!/usr/bin/env bash
# The screen and the pointer as a player meets them on a display without a window
# manager, driven by recorded input on a fixed 16 ms game clock: "Full screen" ticked in
# the Options box covers the screen although no manager carries the request out, and the
# click after the switch lands where things show; with custom cursors
# on, the drawn pointer follows moves that no click follows; started full screen, the
# switch to a window and back to full screen both take, and after each the pointer is
# drawn where the display has it although it did not move; a puzzle's close-up as large as the screen closes by a click
# on the middle of its close button; full screen keeping the aspect ratio leaves pure black bars.
# With "openbox" after the paths, all of it runs under that window manager instead, which
# carries out the switches itself and may move the window after they return.
# Usage: screen_e2e.sh <path of adventure> <path of ktreplay> [openbox]
set -euo pipefail
program=$(realpath "$1")
tool=$(realpath "$2")
window_manager=${3:-}

# shellcheck source=../../support/e2e.sh
source "$(dirname "$(realpath "$0")")/../../support/e2e.sh"
# shellcheck source=../../support/replay_run.sh
source "$(dirname "$(realpath "$0")")/../../support/replay_run.sh"
e2e_display "$@"
replay_scratch
if [ "$window_manager" = openbox ]; then e2e_openbox; fi

# Two clicks skip the splash; "Options" opens its box at (252, 169), where "Full screen"
# switches at once; after the switch OK closes the box.
replay_file switch <<'REPLAY'
100 move 512 200
500 down 512 200 left
600 up 512 200 left
700 down 512 200 left
800 up 512 200 left
1200 move 512 374
1300 down 512 374 left
1400 up 512 374 left
1800 move 304 357
1900 down 304 357 left
2000 up 304 357 left
2600 move 430 553
2700 down 430 553 left
2800 up 430 553 left
3200 move 512 650
REPLAY
run switch "$tmp/switch.replay"
! app_lines | grep -q "not the 1280 x 1024 asked for" || fail "the window did not cover the screen: $(app_lines)"
app_lines | grep -qx "replay run: frame of 1280 x 1024 written" || fail "the frame is not the screen's: $(app_lines)"
grep -q 'screen_mode="1"' "$saves/settings.xml" || fail "full screen was not kept: $(cat "$saves/settings.xml")"
# The click after the switch closed the box: the menu's sky where the box was (300, 300
# stretched onto the screen).
# pixel_of FILE WIDTH X Y: "r g b" of a pixel of a frame WIDTH pixels wide.
pixel_of() { od -An -tu1 -j $(($(head -n3 "$1" | wc -c) + 3 * ($4 * $2 + $3))) -N3 "$1" | xargs; }
[ "$(pixel_of "$tmp/switch.ppm" 1280 375 400)" = "29 43 80" ] ||
  fail "the Options box is still open: $(pixel_of "$tmp/switch.ppm" 1280 375 400)"

# The same player with custom cursors, in a window again: the pointer moves twice and no
# click follows.
sed -i 's/custom_cursors="false"/custom_cursors="true"/' "$tmp/switch.data/Demo Studio/Adventure Demo/saves/"*.prf
sed -i 's/screen_mode="1"/screen_mode="0"/' "$tmp/switch.data/Demo Studio/Adventure Demo/saves/settings.xml"
replay_file pointer <<'REPLAY'
100 move 512 200
500 down 512 200 left
600 up 512 200 left
700 down 512 200 left
800 up 512 200 left
1200 move 150 650
1600 move 160 660
REPLAY
run pointer "$tmp/pointer.replay" switch
# The drawn pointer's red middle where the last move left it, not where the last click was.
[ "$(pixel "$tmp/pointer.ppm" 160 660)" = "208 64 32" ] || fail "no pointer at 160, 660: $(pixel "$tmp/pointer.ppm" 160 660)"
[ "$(pixel "$tmp/pointer.ppm" 512 200)" != "208 64 32" ] || fail "the pointer stayed at the last click"

# pointer_drawn_where_it_is NAME WIDTH: the last frame of run NAME, WIDTH pixels wide,
# has a drawn cursor whose middle is within 2 pixels (the rounding of a scaled frame) of
# where the display had the pointer: the pointer's red middle, or the hand's dark middle
# in its yellow ring.
pointer_drawn_where_it_is() {
  local name=$1 width=$2 x y dx dy
  read -r x y < <(app_lines | sed -n 's/^replay run: the pointer at \(-\?[0-9]*\), \(-\?[0-9]*\) of the frame$/\1 \2/p')
  [ -n "$x" ] || fail "$name: the pointer's place is not logged"
  local frame=$tmp/$name.ppm
  for dy in -2 -1 0 1 2; do
    for dx in -2 -1 0 1 2; do
      local middle_x=$((x + dx)) middle_y=$((y + dy)) middle
      middle=$(pixel_of "$frame" "$width" "$middle_x" "$middle_y")
      [ "$middle" = "208 64 32" ] && return 0
      [ "$middle" = "32 32 32" ] &&
        [ "$(pixel_of "$frame" "$width" $((middle_x - 4)) "$middle_y")" = "240 208 96" ] &&
        [ "$(pixel_of "$frame" "$width" $((middle_x + 4)) "$middle_y")" = "240 208 96" ] && return 0
    done
  done
  fail "$name: the pointer is at $x, $y of the frame but not drawn there"
}

# The same player started full screen: "Full screen" unticked gives a window, ticked
# again full screen once more, with nothing but the program to carry the switch out.
sed -i 's/screen_mode="0"/screen_mode="1"/' "$tmp/pointer.data/Demo Studio/Adventure Demo/saves/settings.xml"
options_box() { # the Options box opened, its full-screen box clicked, then OK with no move
  printf '100 move 512 200\n500 down 512 200 left\n600 up 512 200 left\n700 down 512 200 left\n800 up 512 200 left\n'
  printf '1200 move 512 374\n1300 down 512 374 left\n1400 up 512 374 left\n'
  printf '1800 move 304 357\n1900 down 304 357 left\n2000 up 304 357 left\n'
  printf '2400 down 380 553 left\n2500 up 380 553 left\n2600 keyup 16\n'
}
options_box | replay_file to_window
run to_window "$tmp/to_window.replay" pointer
app_lines | grep -qx "replay run: frame of 1024 x 768 written" || fail "to a window: $(app_lines)"
# No move after the switch: the window moved under a still pointer, and the pointer is
# drawn where the display has it.
pointer_drawn_where_it_is to_window 1024
options_box | replay_file to_full_screen
run to_full_screen "$tmp/to_full_screen.replay" to_window
! app_lines | grep -q "not the 1280 x 1024 asked for" || fail "full screen again: $(app_lines)"
app_lines | grep -qx "replay run: frame of 1280 x 1024 written" || fail "full screen again: not the screen's size: $(app_lines)"
pointer_drawn_where_it_is to_full_screen 1280
# The main menu reaches the screen's corners.
[ "$(pixel_of "$tmp/to_full_screen.ppm" 1280 1279 1023)" != "0 0 0" ] || fail "full screen again: black in the corner"

# A puzzle's close-up as large as the screen: its close button lies wholly on the screen
# (990, 3 to 1022, 35), and a click on its middle closes it. From the hall (the desk
# opened and closed first, for the tutorial): the workshop's door in the hall's top strip,
# then the cash register's door in the workshop.
printf '1000 move 200 500\n1100 down 200 500 left\n1200 up 200 500 left\n' >"$tmp/closeup_steps.txt"
printf '2000 move 60 600\n2100 down 60 600 left\n2200 up 60 600 left\n' >>"$tmp/closeup_steps.txt"
printf '5000 move 70 55\n5100 down 70 55 left\n5200 up 70 55 left\n' >>"$tmp/closeup_steps.txt"
printf '6500 move 320 260\n6600 down 320 260 left\n6700 up 320 260 left\n' >>"$tmp/closeup_steps.txt"
printf '8000 move 1006 19\n8100 down 1006 19 left\n8200 up 1006 19 left\n8600 move 512 300\n' >>"$tmp/closeup_steps.txt"
into_play choose 2500 "$tmp/closeup_steps.txt" | replay_file closeup
run closeup "$tmp/closeup.replay"
[ "$(game_lines | grep '^on top' | tail -2 | xargs)" = "on top: cash_closeup on top: workshop_a" ] ||
  fail "the close button did not close the close-up: $(game_lines | grep '^on top')"
# Full screen keeping the aspect ratio on a 5:4 screen: the game's 4:3 picture leaves a
# black bar of 32 rows above and below it, and nothing the play screen keeps out of sight
# above its top (the Menu button slid up) shows in them.
aspect_data="$tmp/aspect_settings.data"
mkdir -m 700 "$aspect_data" "$aspect_data/Demo Studio" "$aspect_data/Demo Studio/Adventure Demo" \
  "$aspect_data/Demo Studio/Adventure Demo/saves"
printf '<?xml version="1.0" encoding="UTF-8"?>\n<GameSettings screen_mode="1" preserve_aspect_ratio="true"/>\n' \
  >"$aspect_data/Demo Studio/Adventure Demo/saves/settings.xml"
printf '2000 move 512 400\n' >"$tmp/aspect_steps.txt"
into_play choose 2500 "$tmp/aspect_steps.txt" | replay_file aspect
run aspect "$tmp/aspect.replay" aspect_settings
app_lines | grep -qx "replay run: frame of 1280 x 1024 written" || fail "keeping the aspect: $(app_lines)"
game_lines | grep -q "^on top: " || fail "keeping the aspect: play did not start: $(game_lines)"
# first_lit FILE WIDTH FIRST COUNT: "x, y: r g b" of the first pixel that is not black in
# COUNT rows from row FIRST of a frame WIDTH pixels wide; nothing when all are black.
first_lit() {
  od -An -v -tu1 -w3 -j $(($(head -n3 "$1" | wc -c) + 3 * $2 * $3)) -N $((3 * $2 * $4)) "$1" |
    awk -v width="$2" -v first="$3" '!lit && ($1 || $2 || $3) { print (NR - 1) % width ", " first + int((NR - 1) / width) ": " $1 " " $2 " " $3; lit = 1 }'
}
lit=$(first_lit "$tmp/aspect.ppm" 1280 0 32)
[ -z "$lit" ] || fail "keeping the aspect: the top bar is not black at $lit"
lit=$(first_lit "$tmp/aspect.ppm" 1280 992 32)
[ -z "$lit" ] || fail "keeping the aspect: the bottom bar is not black at $lit"
echo "screen end to end: ok"
