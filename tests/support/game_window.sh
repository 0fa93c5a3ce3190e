# The game's window on the X display, for the end-to-end scripts that drive it with real
# input through the X server; sourced after e2e.sh, with $title the window's name and
# $screen the path of xscreen.py.
#   window_place          "x y width height" of the window's client area on the screen
#   on_screen X Y         the screen point of the point X, Y of the game's 1024 x 768
#                         screen, scaled onto the window as the game stretches it
#   game_pixel X Y        "r g b" of the screen there
#   game_input KIND X Y   click, down, up or move (xscreen.py) there
#   windowed_player_data  the player's folder in $tmp/data ($saves and $log its saves and
#                         log), with settings that ask for a window

window_place() {
  xwininfo -name "$title" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'
}
on_screen() { # logical x, y
  local origin_x origin_y width height
  read -r origin_x origin_y width height < <(window_place)
  echo $((origin_x + $1 * width / 1024)) $((origin_y + $2 * height / 768))
}
game_pixel() { # logical x, y
  # shellcheck disable=SC2046
  python3 "$screen" pixel $(on_screen "$1" "$2")
}
game_input() { # click|down|up|move, logical x, y
  # shellcheck disable=SC2046
  python3 "$screen" "$1" $(on_screen "$2" "$3")
}
windowed_player_data() {
  export XDG_DATA_HOME="$tmp/data"
  saves="$XDG_DATA_HOME/Demo Studio/Adventure Demo/saves"
  log="$XDG_DATA_HOME/Demo Studio/Adventure Demo/log.ktlog"
  mkdir -p -m 700 "$saves"
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<GameSettings screen_mode="0"/>\n' >"$saves/settings.xml"
}
