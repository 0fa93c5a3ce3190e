# The game's window on the X display, for the end-to-end scripts that drive it with real
# input through the X server (xscreen, e2e.sh); sourced after e2e.sh, with $title the
# window's name.
#   game_window_run TOOL...  the run's scratch folder and a display of its own,
#                         $title, the limit of each step ($limit) and windowed_player_data;
#                         skipped (exit 77) where one of the tools is missing
#   window_place          "x y width height" of the window's client area on the screen
#   on_screen X Y         the screen point of the point X, Y of the game's 1024 x 768
#                         screen, scaled onto the window as the game stretches it
#   game_pixel X Y        "r g b" of the screen there
#   game_input KIND X Y   click, down, up or move (xscreen) there
#   windowed_player_data  the player's folder in $tmp/data ($saves and $log its saves and
#                         log), with settings that ask for a window
#   start_game_looking    starts the game at $program ($game, its output in $tmp/out; alive
#                         fails once it ended) and waits until it has looked at the keyboard's
#                         focus and told whether a window manager runs
#   end_game_in_order     SIGTERM ends the game ($game, its output in $tmp/out) with
#                         status 0
#   show_other_window     another application's window, "Other", 100 x 80, which tells in
#                         $tmp/other of each key it gets; $other_id its id
#   typed_to_other KEY X Y WHEN
#                         KEY typed with the pointer at X, Y of the screen reaches the other
#                         window (WHEN names the step in the failure)

game_window_run() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
  done
  e2e_scratch
  export XDG_RUNTIME_DIR="$tmp/run"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  e2e_own_display
  title="Adventure Demo"
  # Every step may take long on a loaded machine; only a hang should reach the limit.
  limit=${KT_E2E_LIMIT:-300}
  windowed_player_data
}
# "x y width height" of the client area (xwininfo names the corner of a window's own border,
# which a manager that does not reparent draws as its frame: xmonad).
window_place() {
  xwininfo -name "$title" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /Width:/{w=$2} /Height:/{h=$2} /Border width:/{b=$3} END{print x + b, y + b, w, h}'
}
on_screen() { # logical x, y
  local origin_x origin_y width height
  read -r origin_x origin_y width height < <(window_place)
  echo $((origin_x + $1 * width / 1024)) $((origin_y + $2 * height / 768))
}
game_pixel() { # logical x, y
  # shellcheck disable=SC2046
  xscreen pixel $(on_screen "$1" "$2")
}
game_input() { # click|down|up|move, logical x, y
  # shellcheck disable=SC2046
  xscreen "$1" $(on_screen "$2" "$3")
}
windowed_player_data() {
  export XDG_DATA_HOME="$tmp/data"
  saves="$XDG_DATA_HOME/Demo Studio/Adventure Demo/saves"
  log="$XDG_DATA_HOME/Demo Studio/Adventure Demo/log.ktlog"
  mkdir -p -m 700 "$saves"
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<GameSettings screen_mode="0"/>\n' >"$saves/settings.xml"
}
show_other_window() {
  "$KT_XSCREEN" window Other 100 80 >"$tmp/other" &
  pids+=("$!")
  wait_for '[ -s "$tmp/other" ] && xwininfo -name Other 2>/dev/null | grep -q IsViewable' "$limit" ||
    fail "the other window did not show"
  other_id=$(head -n1 "$tmp/other")
}
keys_to_other() { grep -c "^key $1\$" "$tmp/other" || true; }
typed_to_other() { # key, screen x, y, the step
  local before
  xscreen move "$2" "$3"
  before=$(keys_to_other "$1")
  xscreen key "$1"
  wait_for '(($(keys_to_other "'"$1"'") > before))' "$limit" ||
    fail "$4: the key $1 did not reach the other window (the focus: $(xscreen focus))"
}
start_game_looking() {
  ALSOFT_DRIVERS=null "$program" >"$tmp/out" 2>&1 &
  game=$!
  pids+=("$game")
  # Told once the game has looked at the keyboard's focus.
  wait_for 'alive; grep -q "window manager runs" "$log" 2>/dev/null' "$limit" ||
    fail "the game never looked for a window manager: $(cat "$tmp/out")"
}
alive() { kill -0 "$game" 2>/dev/null || fail "the game ended: $(cat "$tmp/out")"; }
end_game_in_order() {
  local status=0
  kill -TERM "$game"
  wait_for '! kill -0 "$game" 2>/dev/null' "$limit" || fail "still running after SIGTERM"
  wait "$game" || status=$?
  e2e_forget "$game"
  [ "$status" = 0 ] || fail "exit status $status: $(cat "$tmp/out")"
}
