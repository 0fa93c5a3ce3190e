#!/usr/bin/env bash
# Where the game's window opens, with real input through the X server on a display of the
# run's own.
#   second_screen  a display of two screens, no window manager, the game started on the
#                  second (":N.1"), full screen: its window is on that screen, covers it,
#                  and the menu's button under the pointer lights (the pointer is read on
#                  the window's own screen).
#   laptop         a 1366 x 768 screen under openbox: a start in a window, and the first
#                  Alt+Enter after a full-screen start, give a window that fits the screen
#                  with its frame, 15 pixels to spare, centred.
#   manager_starts the second of two screens (1024 x 768), the game started in a window
#                  there with no manager, then openbox started on it: the window fits the
#                  screen with the frame openbox draws, as above.
#   untold_frame   a 1366 x 768 screen under a manager that frames windows and tells no
#                  frame (tests/support/UntoldFrameManager.cpp): a start in a window
#                  fits the screen with the frame it draws, as above.
#   work_area_off  no manager, a work area told beside the screen: a start in a window
#                  gives the window the settings ask for, 1024 x 768.
#   i3, icewm, mutter
#                  a 1366 x 768 screen under that manager (i3 takes the place asked for
#                  as the client area's, its title bar above; icewm and mutter draw
#                  another frame than they tell): started in a window, the window fits
#                  the work area with the frame drawn, as above, and again after Alt+Enter
#                  to full screen and back, its size never drifting.
#   fvwm, fvwm3    the same under fvwm (and fvwm3), which never resizes a window of
#                  fixed size: Alt+Enter gives a window covering the screen; the More
#                  games dialog open meanwhile keeps its picture.
#   awesome        the same under awesome, which tells no work area: the window and its
#                  frame fit what its bar's strut leaves; its own full screen (Super+f)
#                  fills the screen, is taken as the game's own, and ends in the window.
#   wm:NAME        as i3, icewm and mutter, under the window manager run as NAME with its
#                  default settings (scripts/try-window-managers.sh), the work area read
#                  from its docks' struts where it tells none.
#   twm            started in a window under twm, which tells nothing of itself and offers
#                  no full screen: a window manager runs, the window fits the screen with
#                  the frame drawn, and Alt+Enter covers the screen and comes back to it.
#   blackbox       started in a window under blackbox, whose own full screen keeps its
#                  title bar on the screen: refused whole, the window left where it was;
#                  the game's own Alt+Enter covers the screen.
#   herbstluftwm   started in a window under herbstluftwm (fixed-size windows floating,
#                  no keys), which takes the place asked for as the client area's and
#                  tells no work area: the window fits the screen with its frame; again
#                  once herbstluftwm was restarted (it leaves the window on the root with
#                  its WM_STATE); once it ended, the window stands unframed where the
#                  settings and the centring put it.
#   replaced       started in a window under metacity, whose frame is see-through at its
#                  edges: the window fits the screen with as much of the frame as shows;
#                  then under cwm, then bspwm, each in the last one's place, which draw
#                  the window's own border as its frame: it fits with that border.
#   notion         started in a window under notion (its defaults), which sizes the window
#                  itself in its tile: the window keeps the size it gives, the picture in
#                  proportion in it (bars beside, centred) and the pointer on what is drawn
#                  under it; again after Alt+Enter to full screen and back.
# Usage: placement_e2e.sh <path of adventure> \
#          second_screen|laptop|manager_starts|untold_frame|work_area_off|i3|icewm|mutter|fvwm|fvwm3|awesome|twm|
#          blackbox|herbstluftwm|replaced|notion|wm:NAME
set -euo pipefail
program=$(realpath "$1")
case_name=$2

# shellcheck source=../../support/e2e.sh
source "$(dirname "$(realpath "$0")")/../../support/e2e.sh"
e2e_display "$@"
case $case_name in
  second_screen | manager_starts) e2e_server_args+=(-screen 1 1024x768x24) ;;
  laptop | untold_frame | i3 | icewm | mutter | fvwm | fvwm3 | awesome | twm | blackbox | herbstluftwm | replaced | notion | wm:*) e2e_server_args=(-screen 0 1366x768x24 -noreset) ;;
esac
# shellcheck source=../../support/game_window.sh
source "$(dirname "$(realpath "$0")")/../../support/game_window.sh"
game_window_run xwininfo xprop

start_game() {
  ALSOFT_DRIVERS=null "$program" >"$tmp/out" 2>&1 &
  game=$!
  pids+=("$game")
}
alive() { kill -0 "$game" 2>/dev/null || fail "the game ended: $(cat "$tmp/out")"; }
full_screen_next() { sed -i 's/screen_mode="0"/screen_mode="1"/' "$saves/settings.xml"; }
# Told once the game has looked for a window manager, its window shown.
wait_for_first_look() {
  wait_for 'alive; grep -q "window manager runs" "$log" 2>/dev/null' "$limit" ||
    fail "the game never looked for a window manager: $(cat "$tmp/out")"
}

if [ "$case_name" = second_screen ]; then
  first=${DISPLAY%.*}.0
  DISPLAY=${DISPLAY%.*}.1
  full_screen_next
  start_game
  wait_for_first_look
  ! xwininfo -display "$first" -name "$title" >/dev/null 2>&1 || fail "the window opened on the first screen"
  [ "$(window_place)" = "0 0 1024 768" ] || fail "the window does not cover the second screen: $(window_place)"
  button_colour="61 89 147" # the menu's "More games" button
  wait_for 'alive; game_input click 512 200; [ "$(game_pixel 420 494)" = "$button_colour" ]' "$limit" ||
    fail "the main menu never showed: $(game_pixel 420 494)"
  lit_colour="85 117 181" # the button lit, beside the pointer
  game_input move 420 494
  wait_for 'alive; [ "$(game_pixel 440 494)" = "$lit_colour" ]' "$limit" ||
    fail "the button under the pointer does not light ($(game_pixel 440 494))"
  # The pointer starts on the first screen; on the game it is read there.
  grep -aq "keyboard focus: .*the pointer over the game's window" "$log" ||
    fail "the game never read the pointer over its window: $(grep -a "keyboard focus" "$log")"
  end_game_in_order
  echo "placement on the second screen: ok"
  exit 0
fi

if [ "$case_name" = work_area_off ]; then
  xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "2000, 0, 100, 100"
  start_game
  wait_for_first_look
  read -r _ _ width height < <(window_place)
  [ "$width x $height" = "1024 x 768" ] || fail "a work area beside the screen gave a window of $width x $height"
  end_game_in_order
  echo "a work area beside the screen: ok"
  exit 0
fi

screen_width=1366
screen_height=768
# The window the manager put the game's window in, as xwininfo names windows: the one on
# the root window that holds it (the game's own while none does).
# (xwininfo asks for a click where -id names no window: every id is checked first.)
frame_window() {
  local window tree
  window=$(xwininfo -name "$title" 2>/dev/null | sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p')
  while [ -n "$window" ] && tree=$(xwininfo -children -id "$window" 2>/dev/null); do
    if grep -q "Parent window id: .*(the root window)" <<<"$tree"; then
      echo "$window"
      return 0
    fi
    window=$(sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p' <<<"$tree")
  done
  return 1
}
# "x y width height" of that window on the screen.
# A frame window with an alpha channel is see-through at its edges (metacity's resize
# handles): as much of it shows as the frame the manager tells.
frame_place() {
  local window info x y width height left right top bottom
  window=$(frame_window) || return 1
  info=$(xwininfo -id "$window")
  if grep -q "Depth: 32" <<<"$info"; then
    read -r x y width height < <(window_place)
    read -r left right top bottom < <(xprop -name "$title" _NET_FRAME_EXTENTS |
      sed -n 's/^.* = \([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\)$/\1 \2 \3 \4/p')
    echo $((x - left)) $((y - top)) $((width + left + right)) $((height + top + bottom))
    return 0
  fi
  awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /Width:/{w=$2} /Height:/{h=$2} /Border width:/{b=$3} END{print x, y, w + 2 * b, h + 2 * b}' <<<"$info"
}
# Shown in a frame of the manager's.
framed() {
  local x y width height outer_x outer_y outer_width outer_height
  read -r x y width height < <(window_place) && read -r outer_x outer_y outer_width outer_height < <(frame_place) &&
    ((outer_height > height)) && xwininfo -name "$title" 2>/dev/null | grep -q IsViewable
}
# The work area the manager tells as "x y width height"; where it tells none, the screen
# less the top and bottom struts of its docks (awesome's bar, i3bar), once $struts_read is set;
# $work_area_kept once that is read for good (a look at every window of the tree each poll
# costs seconds on a busy machine).
work_area() {
  [ -z "${work_area_kept:-}" ] || { echo "$work_area_kept"; return 0; }
  xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/^_NET_WORKAREA(CARDINAL) = \([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\).*/\1 \2 \3 \4/p' |
    grep . && return 0
  local top=0 bottom=0 window t b
  if [ -n "${struts_read:-}" ]; then
    for window in $(xwininfo -root -tree | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p'); do
      read -r t b < <(xprop -id "$window" _NET_WM_STRUT_PARTIAL 2>/dev/null |
        sed -n 's/^.* = [0-9]*, [0-9]*, \([0-9]*\), \([0-9]*\),.*/\1 \2/p') || continue
      ((t > top)) && top=$t
      ((b > bottom)) && bottom=$b
    done
  fi
  echo "0 $top $screen_width $((screen_height - top - bottom))"
}
# fits: the window and the frame drawn around it lie in the work area, 15 pixels to spare
# and no more where it is narrowest, centred (within the pixel an odd spare leaves), the
# client keeping the game's 4:3; else why not.
fits() {
  local x y width height outer_x outer_y outer_width outer_height work_x work_y work_width work_height
  read -r x y width height < <(window_place)
  read -r outer_x outer_y outer_width outer_height < <(frame_place)
  read -r work_x work_y work_width work_height < <(work_area)
  local spare_x=$((work_width - outer_width)) spare_y=$((work_height - outer_height))
  local left=$((outer_x - work_x)) top=$((outer_y - work_y))
  local place="client $width x $height at $x, $y, frame $outer_width x $outer_height at $outer_x, $outer_y"
  ((spare_x >= 15 && spare_y >= 15)) || { echo "too big: $place"; return 1; }
  ((spare_x <= 16 || spare_y <= 16)) || { echo "too small: $place"; return 1; }
  ((left * 2 - spare_x >= -1 && left * 2 - spare_x <= 1)) || { echo "not centred across: $place"; return 1; }
  ((top * 2 - spare_y >= -1 && top * 2 - spare_y <= 1)) || { echo "not centred down: $place"; return 1; }
  ((width * 3 - height * 4 >= -4 && width * 3 - height * 4 <= 4)) || { echo "not 4:3: $place"; return 1; }
}

if [ "$case_name" = manager_starts ]; then
  DISPLAY=${DISPLAY%.*}.1
  screen_width=1024
  start_game
  wait_for_first_look
  e2e_openbox
  wait_for 'alive; framed && fits >/dev/null' "$limit" || fail "the window once openbox started: $(fits)"
  end_game_in_order
  echo "placement when a manager starts on the second screen: ok"
  exit 0
fi

if [ "$case_name" = untold_frame ]; then
  "$KT_UNTOLD_FRAME_MANAGER" 38 38 59 38 >"$tmp/manager" &
  pids+=("$!")
  wait_for '[ -s "$tmp/manager" ]' "$limit" || fail "the manager did not start"
  start_game
  wait_for 'alive; framed && fits >/dev/null' "$limit" || fail "started in a window: $(fits)"
  end_game_in_order
  echo "placement under a manager that tells no frame: ok"
  exit 0
fi

switches() { grep -ac "change screen mode complete" "$log" || true; }
frames_seen() { grep -ac "the window manager draws a frame" "$log" || true; }
alt_enter() { # to the mode named, "full screen" or "a window"
  local before
  before=$(switches)
  xscreen key Alt_L+Return
  wait_for 'alive; (($(switches) > before))' "$limit" || fail "Alt+Enter did not switch to $1"
}
# The client area at the screen's corner with its size (lwm once left its own border above it).
full_screen() { [ "$(window_place)" = "0 0 $screen_width $screen_height" ]; }
# The menu's "More games" button, its colour as the stretched window blends it.
menu_shows() {
  local pixel r g b
  # Read whole before the next call: a second reader on the driver's pipe hangs it.
  pixel=$(game_pixel 420 494)
  read -r r g b <<<"$pixel"
  ((r >= 59 && r <= 63 && g >= 87 && g <= 91 && b >= 145 && b <= 149))
}
# "width x height" of the client area.
client_size() { local x y w h; read -r x y w h < <(window_place); echo "$w x $h"; }

case $case_name in
  i3 | icewm | mutter | fvwm | fvwm3 | awesome | wm:*)
    case $case_name in
      # Frames drawn as it draws them by default; no keys of its own, Alt+Enter is the game's.
      i3)
        command -v i3 >/dev/null && command -v i3-msg >/dev/null || { echo "no i3: skipped"; exit 77; }
        : >"$tmp/i3.conf"
        i3 -c "$tmp/i3.conf" >"$tmp/i3.log" 2>&1 &
        pids+=("$!")
        wait_for 'xprop -root I3_SOCKET_PATH 2>/dev/null | grep -q "\""' "$limit" || fail "i3 did not start: $(cat "$tmp/i3.log")"
        struts_read=1
        ;;
      icewm)
        command -v icewm >/dev/null || { echo "no icewm: skipped"; exit 77; }
        HOME="$tmp" icewm >"$tmp/icewm.log" 2>&1 &
        pids+=("$!")
        wait_for 'xprop -root _NET_WORKAREA 2>/dev/null | grep -q =' "$limit" || fail "icewm did not start: $(cat "$tmp/icewm.log")"
        ;;
      mutter) e2e_mutter ;;
      fvwm | fvwm3)
        command -v "$case_name" >/dev/null || { echo "no $case_name: skipped"; exit 77; }
        # Its default settings, from the scratch folder's home.
        HOME="$tmp" "$case_name" >"$tmp/$case_name.log" 2>&1 &
        pids+=("$!")
        e2e_manager_ready "$case_name" "$!"
        ;;
      awesome)
        command -v awesome >/dev/null || { echo "no awesome: skipped"; exit 77; }
        # Its default settings (a bar at the top, Super+f its own full screen).
        HOME="$tmp" XDG_CONFIG_HOME="$tmp/config" awesome >"$tmp/awesome.log" 2>&1 &
        pids+=("$!")
        e2e_manager_ready awesome "$!"
        struts_read=1
        wait_for 'read -r _ top _ < <(work_area); ((top > 0))' "$limit" || fail "awesome's bar never showed"
        work_area_kept=$(work_area)
        ;;
      wm:*)
        e2e_window_manager "${case_name#wm:}"
        struts_read=1
        ;;
    esac
    start_game
    wait_for 'alive; framed && fits >/dev/null' "$limit" || fail "started in a window: $(fits)"
    wait_for 'alive; game_input click 512 200; menu_shows' "$limit" ||
      fail "the main menu never showed: $(game_pixel 420 494)"
    size=$(client_size)
    if [ "$case_name" = fvwm ]; then
      # More games open: its picture (the moon on it) stays through the switches, also
      # where the device ends under it (fvwm's work area changed while in a window).
      game_input click 420 494
      wait_for 'alive; picture=$(game_pixel 415 330); read -r r g b <<<"$picture"; ((r > 150 && g > 130))' "$limit" ||
        fail "the More games picture never showed: $(game_pixel 415 330)"
    fi
    if [ "$case_name" = awesome ]; then
      xscreen key Super_L+f
      wait_for 'alive; full_screen' "$limit" || fail "awesome's own full screen: $(window_place)"
      wait_for 'grep -aq "the window manager switched the window to full screen" "$log"' "$limit" ||
        fail "awesome's own full screen was not taken as the game's"
      xscreen key Super_L+f
      wait_for 'alive; framed && fits >/dev/null && [ "$(client_size)" = "$size" ]' "$limit" ||
        fail "awesome's own full screen left (at first $size): $(fits)"
    fi
    for round in 1 2; do
      alt_enter "full screen"
      wait_for 'alive; full_screen' "$limit" || fail "Alt+Enter $round to full screen: $(window_place)"
      alt_enter "a window"
      wait_for 'alive; framed && fits >/dev/null && [ "$(client_size)" = "$size" ]' "$limit" ||
        fail "Alt+Enter $round back to a window (at first $size): $(fits)"
    done
    if [ "$case_name" = fvwm ]; then
      wait_for 'alive; [ "$(game_pixel 415 330)" = "$picture" ]' "$limit" ||
        fail "the More games dialog lost its picture after the switches: $(game_pixel 415 330), not $picture"
    fi
    end_game_in_order
    echo "placement on a 1366 x 768 screen under $case_name: ok"
    exit 0
    ;;
  notion)
    command -v notion >/dev/null || { echo "no notion: skipped"; exit 77; }
    # Its default settings, from the scratch folder's home.
    HOME="$tmp" notion >"$tmp/notion.log" 2>&1 &
    pids+=("$!")
    e2e_manager_ready notion "$!"
    # The game's 1024 x 768 screen whole and centred in the window, as it draws it there:
    # "x y width height" of the picture on the screen.
    picture_place() {
      local x y w h
      read -r x y w h < <(window_place)
      if ((w * 3 > h * 4)); then
        echo $((x + (w - h * 4 / 3) / 2)) "$y" $((h * 4 / 3)) "$h"
      else
        echo "$x" $((y + (h - w * 3 / 4) / 2)) "$w" $((w * 3 / 4))
      fi
    }
    in_picture() { # logical x, y
      local x y w h
      read -r x y w h < <(picture_place)
      echo $((x + $1 * w / 1024)) $((y + $2 * h / 768))
    }
    # The "More games" button, as scaled down it blends (61 89 147; lit, 85 117 181).
    button_shows() { # "plain" or "lit"
      local r g b
      # shellcheck disable=SC2046
      read -r r g b < <(xscreen pixel $(in_picture 430 494))
      case $1 in
        plain) ((r >= 57 && r <= 65 && g >= 85 && g <= 93 && b >= 143 && b <= 151)) ;;
        lit) ((r >= 81 && r <= 89 && g >= 113 && g <= 121 && b >= 177 && b <= 185)) ;;
      esac
    }
    # The bars around the picture are black, two pixels off its edge (an edge on half a
    # pixel blends).
    bars_black() {
      local x y w h px py pw ph
      read -r x y w h < <(window_place)
      read -r px py pw ph < <(picture_place)
      if ((py > y)); then
        [ "$(xscreen pixel $((x + w / 2)) $((py - 2)))" = "0 0 0" ] &&
          [ "$(xscreen pixel $((x + w / 2)) $((py + ph + 1)))" = "0 0 0" ]
      else
        [ "$(xscreen pixel $((px - 2)) $((y + h / 2)))" = "0 0 0" ] &&
          [ "$(xscreen pixel $((px + pw + 1)) $((y + h / 2)))" = "0 0 0" ]
      fi
    }
    # The window notion gives, not 4:3, kept: the menu in proportion in it, its button
    # lit under the pointer.
    in_proportion() { # the step
      local w h
      wait_for 'alive; button_shows plain' "$limit" ||
        fail "$1: the main menu never showed in proportion: $(window_place), $(xscreen pixel $(in_picture 430 494))"
      read -r _ _ w h < <(window_place)
      ((w > 200 && h > 200 && w * 3 != h * 4)) || fail "$1: notion's window is $w x $h"
      bars_black || fail "$1: no black bars beside the picture in $(window_place)"
      # shellcheck disable=SC2046
      xscreen move $(in_picture 420 494)
      wait_for 'alive; button_shows lit' "$limit" ||
        fail "$1: the button under the pointer does not light: $(xscreen pixel $(in_picture 430 494))"
      # shellcheck disable=SC2046
      xscreen move $(in_picture 512 40)
    }
    start_game
    wait_for 'alive; grep -aq "the window manager sized the window itself" "$log"' "$limit" ||
      fail "notion's size was not taken: $(window_place)"
    # Past the logos to the main menu.
    # shellcheck disable=SC2046
    wait_for 'alive; xscreen click $(in_picture 512 200); button_shows plain' "$limit" ||
      fail "the main menu never showed: $(window_place), $(xscreen pixel $(in_picture 430 494))"
    in_proportion "started in a window"
    size=$(client_size)
    alt_enter "full screen"
    wait_for 'alive; full_screen' "$limit" || fail "Alt+Enter to full screen: $(window_place)"
    alt_enter "a window"
    wait_for 'alive; [ "$(client_size)" = "$size" ]' "$limit" ||
      fail "Alt+Enter back to a window (at first $size): $(window_place)"
    in_proportion "after Alt+Enter back"
    # Taken as notion sizes it: never corrected again and again.
    (($(frames_seen) == 0)) || fail "notion's tile was taken for a frame: $(grep -a "draws a frame" "$log" | head -3)"
    end_game_in_order
    echo "placement under notion: ok"
    exit 0
    ;;
  twm)
    command -v twm >/dev/null || { echo "no twm: skipped"; exit 77; }
    HOME="$tmp" twm >"$tmp/twm.log" 2>&1 &
    pids+=("$!")
    # It names no check window: ready once it has set up its colours on the root window.
    wait_for 'xprop -root _MIT_PRIORITY_COLORS 2>/dev/null | grep -q CARDINAL' "$limit" ||
      fail "twm did not start: $(cat "$tmp/twm.log")"
    start_game
    wait_for 'alive; framed && fits >/dev/null' "$limit" || fail "started in a window under twm: $(fits)"
    grep -aq "no window manager runs" "$log" && fail "twm was taken for no window manager"
    grep -aq "a window manager runs" "$log" || fail "twm was not taken for a window manager"
    # It offers no full screen of its own: Alt+Enter covers the screen all the same, its
    # frame beyond the screen's edges, and back gives the window it was.
    size=$(client_size)
    alt_enter "full screen"
    wait_for 'alive; [ "$(window_place)" = "0 0 $screen_width $screen_height" ]' "$limit" ||
      fail "Alt+Enter under twm does not cover the screen: client $(window_place), frame $(frame_place)"
    alt_enter "a window"
    wait_for 'alive; framed && fits >/dev/null && [ "$(client_size)" = "$size" ]' "$limit" ||
      fail "Alt+Enter back to a window under twm (at first $size): $(fits)"
    grep -aq "did not make the window cover the screen" "$log" && fail "twm's full screen was taken for refused"
    end_game_in_order
    echo "placement under twm: ok"
    exit 0
    ;;
  blackbox)
    command -v blackbox >/dev/null && command -v wmctrl >/dev/null || { echo "no blackbox or no wmctrl: skipped"; exit 77; }
    HOME="$tmp" blackbox >"$tmp/blackbox.log" 2>&1 &
    pids+=("$!")
    e2e_manager_ready blackbox "$!"
    start_game
    wait_for 'alive; framed' "$limit" || fail "the window was never framed under blackbox: $(window_place)"
    wait_for 'alive; game_input click 512 200; menu_shows' "$limit" || fail "the main menu never showed: $(game_pixel 420 494)"
    # Its own full screen keeps its title bar on the screen: refused whole, the window
    # left where it was, the game in a window.
    place=$(window_place)
    wmctrl -r "$title" -b add,fullscreen
    wait_for 'alive; grep -aq "the window manager switched the window to full screen" "$log"' "$limit" ||
      fail "blackbox's own full screen was never taken: $(window_place)"
    # Refused by the game, or given up by blackbox once the game freed the window's size.
    wait_for 'alive; grep -aqE "did not make the window cover the screen|switched the window to a window" "$log"' "$limit" ||
      fail "blackbox's own full screen that leaves its title bar was not refused: $(window_place)"
    wait_for 'alive; framed && [ "$(window_place)" = "$place" ]' "$limit" ||
      fail "blackbox's refused full screen moved the window: $(window_place), not $place"
    xprop -name "$title" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN && fail "the refused full screen is still the manager's state"
    # The game's own covers the screen.
    alt_enter "full screen"
    wait_for 'alive; [ "$(window_place)" = "0 0 $screen_width $screen_height" ]' "$limit" ||
      fail "Alt+Enter under blackbox does not cover the screen: $(window_place)"
    end_game_in_order
    echo "full screen under blackbox: ok"
    exit 0
    ;;
  herbstluftwm)
    command -v herbstluftwm >/dev/null && command -v herbstclient >/dev/null ||
      { echo "no herbstluftwm: skipped"; exit 77; }
    # Windows of fixed size float, framed with a title, as its default settings have
    # them; none of its keys.
    cat >"$tmp/autostart" <<'EOF_AUTOSTART'
#!/bin/sh
herbstclient attr theme.title_height 15
herbstclient attr theme.title_when always
herbstclient attr theme.border_width 3
herbstclient attr theme.floating.border_width 4
herbstclient rule focus=on
herbstclient rule fixedsize floating=on
EOF_AUTOSTART
    chmod +x "$tmp/autostart"
    start_herbstluftwm() {
      herbstluftwm --autostart "$tmp/autostart" >>"$tmp/herbstluftwm.log" 2>&1 &
      manager=$!
      pids+=("$manager")
      # Its rules are in place once its settings have run.
      wait_for 'herbstclient list_rules 2>/dev/null | grep -q fixedsize' "$limit" ||
        fail "herbstluftwm did not start: $(cat "$tmp/herbstluftwm.log")"
    }
    quit_herbstluftwm() {
      herbstclient quit
      wait_for '! kill -0 "$manager" 2>/dev/null' "$limit" || fail "herbstluftwm did not quit"
      e2e_forget "$manager"
    }
    start_herbstluftwm
    start_game
    wait_for 'alive; framed && fits >/dev/null' "$limit" || fail "started in a window: $(fits)"
    size=$(client_size)
    # Restarted under the running game: the window fits with the frame the new one draws,
    # once the game has seen that frame and placed the window with it.
    frames=$(frames_seen)
    switched=$(switches)
    quit_herbstluftwm
    start_herbstluftwm
    wait_for 'alive; (($(frames_seen) > frames && $(switches) > switched))' "$limit" ||
      fail "the frame of the restarted herbstluftwm was never seen"
    wait_for 'alive; framed && fits >/dev/null && [ "$(client_size)" = "$size" ]' "$limit" ||
      fail "after herbstluftwm restarted (at first $size): $(fits)"
    # Ended: the window stands unframed where the settings and the centring put it, its
    # frame's place not kept.
    switched=$(switches)
    quit_herbstluftwm
    wait_for 'alive; (($(switches) > switched)) && ! framed && [ "$(window_place)" = "171 0 1024 768" ]' "$limit" ||
      fail "after herbstluftwm ended: $(window_place)"
    echo "placement under herbstluftwm: ok"
    exit 0
    ;;
  replaced)
    for manager in metacity dbus-run-session cwm bspwm; do
      command -v "$manager" >/dev/null || { echo "no $manager: skipped"; exit 77; }
    done
    # metacity's own settings: a compositor, its frames see-through at their edges. A
    # group of its own, so that the bus daemon ends with it.
    XDG_CONFIG_HOME="$tmp/config" XDG_CACHE_HOME="$tmp/cache" GSETTINGS_BACKEND=memory \
      setsid dbus-run-session -- metacity >"$tmp/metacity.log" 2>&1 &
    manager=$!
    pids+=("-$manager")
    e2e_manager_ready metacity "$manager"
    start_game
    wait_for 'alive; framed && fits >/dev/null' "$limit" || fail "started in a window under metacity: $(fits)"
    # Each in the last one's place, with the border it draws as the window's own.
    mkdir -p -m 700 "$tmp/home"
    for next in cwm bspwm; do
      kill -TERM -- "-$manager"
      wait_for '! kill -0 "$manager" 2>/dev/null' "$limit" || fail "the window manager before $next did not end"
      frames=$(frames_seen)
      switched=$(switches)
      HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home" setsid "$next" >"$tmp/$next.log" 2>&1 &
      manager=$!
      pids+=("-$manager")
      wait_for 'alive; (($(frames_seen) > frames && $(switches) > switched))' "$limit" ||
        fail "the frame $next draws was never seen: $(cat "$tmp/$next.log")"
      wait_for 'alive; framed && fits >/dev/null' "$limit" || fail "under $next in the last one's place: $(fits)"
    done
    end_game_in_order
    echo "placement under metacity, then cwm and bspwm in its place: ok"
    exit 0
    ;;
esac

e2e_openbox
# Started in a window: it fits with its frame (from the moment it shows where openbox
# answers the frame's request at once, once framed where the machine delays the answer).
start_game
wait_for 'alive; framed && fits >/dev/null' "$limit" || fail "started in a window: $(fits)"
end_game_in_order

# Started full screen, then Alt+Enter over the main menu.
full_screen_next
start_game
wait_for_first_look
button_colour="61 89 147"
wait_for 'alive; game_input click 512 200; [ "$(game_pixel 420 494)" = "$button_colour" ]' "$limit" ||
  fail "the main menu never showed: $(game_pixel 420 494)"
before=$(switches)
xscreen key Alt_L+Return
wait_for 'alive; (($(switches) > before))' "$limit" || fail "Alt+Enter did not switch to a window"
wait_for 'alive; framed && fits >/dev/null' "$limit" || fail "the first window after full screen: $(fits)"
end_game_in_order
echo "placement on a 1366 x 768 screen under openbox: ok"
