# The demo game copied beside a copy of the wrapper, for a player with a HOME of their own.
#   wrapper_game_copy <path of wrapper> <demo folder>   sets HOME, game (the copy's folder),
#                                                       data (its save folder), log and title
wrapper_game_copy() {
  export HOME="$tmp/home"
  unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_DOCUMENTS_DIR
  mkdir -p "$HOME"
  game="$tmp/game"
  mkdir "$game"
  cp "$1" "$game/wrapper"
  cp -r "$2/CONFIG" "$2/MUSIC" "$2/BONUS" "$2/data" "$2"/movie_*.bmp "$game/"
  data="$HOME/.local/share/Pelbrook/Mirewood Demo"
  log="$data/log.ktlog"
  title="Mirewood Chronicles (demo)"
}
