# What the end-to-end scripts share; sourced after "set -euo pipefail".
#   e2e_display "$@"   reruns the script under xvfb-run when there is no display; without
#                      xvfb-run either, the test is skipped (exit 77)
#   e2e_scratch        makes the scratch folder $tmp, removed at exit, when every process
#                      in $pids is killed too
#   e2e_forget PID     takes PID out of $pids (a process that ended in order)
#   fail TEXT...       the failure on standard error, with the log at $log when there is one
#   wait_for CMD N     polls the condition CMD (a command line) every 0.2 s for at most N
#                      seconds of wall time, however long each poll takes
#   xscreen CMD ARG... a click, key or screen read on $DISPLAY (the commands of
#                      tests/support/XScreen.cpp, the program at $KT_XSCREEN): prints its
#                      output and returns its status; every call of the run goes to one
#                      driver process, started on first use (anew when $DISPLAY changed)
#                      and killed at exit with $pids. "window" is a process of its own:
#                      "$KT_XSCREEN" window NAME W H &
#   e2e_own_display    after e2e_scratch: a virtual X server of the run's own as $DISPLAY
#                      (when Xvfb is there), stopped at exit, with its xscreen driver
#   e2e_server_args    the options of every virtual X server the tests start
#   e2e_openbox        after e2e_scratch: the openbox window manager on $DISPLAY, stopped
#                      at exit; skips the test (exit 77) when it is not installed
#   e2e_mutter         after e2e_scratch: GNOME's mutter as an X11 window manager on $DISPLAY,
#                      in a session bus of its own, stopped at exit; skips the test (exit 77)
#                      when mutter or dbus-run-session is not installed
#   e2e_i3             after e2e_scratch: i3 on $DISPLAY with a configuration of no keys and
#                      no bar, stopped at exit; skips the test (exit 77) when it is not
#                      installed
#   e2e_icewm          after e2e_scratch: icewm on $DISPLAY with its own settings, stopped at
#                      exit; skips the test (exit 77) when it is not installed
#   e2e_jwm, e2e_fvwm, e2e_dwm
#                      after e2e_scratch: jwm, fvwm (whose focus follows the pointer) or dwm,
#                      on $DISPLAY with their default settings, stopped at exit; skip the
#                      test (exit 77) when not installed
#   e2e_window_manager NAME
#                      after e2e_scratch: the window manager run as NAME on $DISPLAY with
#                      its default settings (a home of its own; a session bus of its own
#                      for those that want one), stopped at exit, ready once it redirects
#                      the root window's children (xscreen managed); skips the test (exit 77)
#                      when it is not installed
#   e2e_offscreen      after e2e_scratch: no display (drawn offscreen), no sound device and
#                      a private runtime folder, for starts nobody needs to see
#   e2e_game_copy PROGRAM DEST
#                      a copy of the game at DEST beside its data, its files hard-linked: a
#                      damaged file is written as a new file in place of its link, never
#                      through it
#   half FILE          cuts FILE to its first half, written as a new file in place of
#                      its link (see e2e_game_copy)
#   drop_slash FILE    leaves an element of the XML file open: drops the "/" of the first
#                      empty element ending a line in its second half; prints its name
#                      and the line of its start tag

# A run's cost must not hang on which interpreter comes first on PATH: the steps of a run
# start none (the programs under test, window managers among them, keep their own PATH).
python3() { fail "a step started python3 $*: drive the display with xscreen"; }
python() { fail "a step started python $*: drive the display with xscreen"; }

# Nobody answers a box in these runs: every program they start logs its boxes and goes
# on, on a display with fonts as much as on one without.
export KT_UNATTENDED=1

# -noreset: a server resets whenever its last client leaves, and a program connecting in
# that moment is refused (SDL then settles on a driver that shows nothing).
e2e_server_args=(-screen 0 1280x1024x24 -noreset)

e2e_display() {
  if [ -z "${DISPLAY:-}" ]; then
    if command -v xvfb-run >/dev/null; then
      exec xvfb-run -a -s "${e2e_server_args[*]}" "$0" "$@"
    fi
    echo "no display and no xvfb-run: skipped"
    exit 77
  fi
}

e2e_cleanup() {
  for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  rm -rf "$tmp"
}

e2e_scratch() {
  tmp=$(mktemp -d)
  pids=()
  trap e2e_cleanup EXIT
}

e2e_forget() {
  local kept=() pid
  for pid in "${pids[@]}"; do [ "$pid" = "$1" ] || kept+=("$pid"); done
  pids=("${kept[@]}")
}

e2e_offscreen() {
  unset DISPLAY WAYLAND_DISPLAY
  export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null XDG_RUNTIME_DIR="$tmp/run"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  log=""
}

# The root's child that holds the window of that id: its manager's frame, or itself.
top_level() {
  local id=$1 root parent
  root=$(xwininfo -root | awk '/Window id:/{print $4}')
  while parent=$(xwininfo -children -id "$id" 2>/dev/null | awk '/Parent window id:/{print $4}') &&
    [ -n "$parent" ] && [ "$((parent))" != "$((root))" ]; do
    id=$parent
  done
  echo "$id"
}

e2e_game_copy() {
  local here
  here=$(dirname "$1")
  mkdir "$2"
  cp -al "$1" "$here/game.xml" "$here/properties" "$here/fonts" "$here/textures" "$here/sounds" "$here/video" "$2/"
}

half() { head -c $(($(stat -c %s "$1") / 2)) "$1" >"$1.half" && rm -f "$1" && mv "$1.half" "$1"; }

drop_slash() {
  perl -0777 -i -pe '
    for (my $from = int(length($_) / 2); (my $at = index($_, "/>\n", $from)) >= 0; $from = $at + 2) {
      my $start = rindex($_, "<", $at);
      next unless substr($_, $start + 1) =~ /^(\w+)/;
      print STDERR $1, " ", 1 + (substr($_, 0, $start) =~ tr/\n//), "\n";
      substr($_, $at, 1) = "";
      last;
    }' "$1" 2>&1
}

fail() {
  echo "FAIL: $*" >&2
  if [ -f "${log:-}" ]; then echo "--- log:" >&2; cat "$log" >&2; fi
  exit 1
}

# Without a window manager, a window that another test opens on a shared display takes
# the focus, and the game stops while it is inactive: a game run driven by recorded input
# gets a display nobody else uses, so such runs need not wait for each other.
e2e_own_display() {
  command -v Xvfb >/dev/null || return 0
  Xvfb -displayfd 3 "${e2e_server_args[@]}" -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
  local server=$!
  pids+=("$server")
  # The server writes its display number once it takes connections.
  wait_for '[ -s "$tmp/display" ] || ! kill -0 '"$server"' 2>/dev/null' 120
  [ -s "$tmp/display" ] || { cat "$tmp/xvfb.log" >&2; fail "the virtual X server did not start"; }
  DISPLAY=":$(head -n1 "$tmp/display")"
  export DISPLAY
  # Its driver at once, so that a first xscreen inside $(...) does not run alone.
  [ -z "${KT_XSCREEN:-}" ] || e2e_xscreen_start
}

e2e_openbox() {
  command -v openbox >/dev/null || { echo "no openbox: skipped"; exit 77; }
  # Its settings and cache in the scratch folder, not the user's.
  XDG_CONFIG_HOME="$tmp/config" XDG_CACHE_HOME="$tmp/cache" openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
  local manager=$!
  pids+=("$manager")
  # Tests that hold the manager back (SIGSTOP) while they switch the screen mode.
  export KT_WINDOW_MANAGER_PID=$manager
  e2e_manager_ready openbox "$manager"
}

e2e_mutter() {
  command -v mutter >/dev/null && command -v dbus-run-session >/dev/null ||
    { echo "no mutter or no dbus-run-session: skipped"; exit 77; }
  # A group of its own, so that the bus daemon ends with it.
  XDG_CONFIG_HOME="$tmp/config" XDG_CACHE_HOME="$tmp/cache" GSETTINGS_BACKEND=memory \
    setsid dbus-run-session -- mutter --x11 --replace >"$tmp/mutter.log" 2>&1 &
  local manager=$!
  pids+=("-$manager")
  e2e_manager_ready mutter "$manager"
}

# Ready once it names its check window on the root window ($1 its name, $2 its pid).
e2e_manager_ready() {
  wait_for 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" || ! kill -0 '"$2" 120 ||
    fail "$1 did not start: $(cat "$tmp/$1.log")"
  kill -0 "$2" 2>/dev/null || fail "$1 ended: $(cat "$tmp/$1.log")"
}

e2e_i3() {
  command -v i3 >/dev/null || { echo "no i3: skipped"; exit 77; }
  # Its own key bindings (Alt+Return starts a terminal) would take the keys the tests type.
  printf '# i3 config file (v4)\n' >"$tmp/i3.conf"
  i3 -c "$tmp/i3.conf" >"$tmp/i3.log" 2>&1 &
  local manager=$!
  pids+=("$manager")
  e2e_manager_ready i3 "$manager"
}

e2e_icewm() {
  command -v icewm >/dev/null || { echo "no icewm: skipped"; exit 77; }
  # Its settings in the scratch folder, not the user's.
  mkdir -m 700 "$tmp/icewm-home"
  HOME="$tmp/icewm-home" icewm >"$tmp/icewm.log" 2>&1 &
  local manager=$!
  pids+=("$manager")
  e2e_manager_ready icewm "$manager"
}

e2e_jwm() { e2e_home_manager jwm; }
e2e_fvwm() { e2e_home_manager fvwm; }
e2e_dwm() { e2e_home_manager dwm; }
# A manager ($1) started with a home of its own, so that it reads its default settings.
e2e_home_manager() {
  command -v "$1" >/dev/null || { echo "no $1: skipped"; exit 77; }
  mkdir -p -m 700 "$tmp/$1-home"
  HOME="$tmp/$1-home" "$1" >"$tmp/$1.log" 2>&1 &
  local manager=$!
  pids+=("$manager")
  e2e_manager_ready "$1" "$manager"
}

e2e_window_manager() {
  command -v "$1" >/dev/null || { echo "no $1: skipped"; exit 77; }
  local command=("$1")
  case $1 in
    mutter) command+=(--x11 --replace) ;;
    kwin_x11) command+=(--replace) ;;
  esac
  case $1 in
    mutter | metacity | kwin_x11 | xfwm4)
      command -v dbus-run-session >/dev/null || { echo "no dbus-run-session: skipped"; exit 77; }
      command=(dbus-run-session -- "${command[@]}")
      ;;
  esac
  mkdir -p -m 700 "$tmp/$1-home"
  # A group of its own, so that what it starts (a bus daemon, a panel) ends with it.
  HOME="$tmp/$1-home" XDG_CONFIG_HOME="$tmp/$1-home/.config" XDG_CACHE_HOME="$tmp/$1-home/.cache" \
    GSETTINGS_BACKEND=memory setsid "${command[@]}" >"$tmp/$1.log" 2>&1 &
  local manager=$!
  pids+=("-$manager")
  wait_for 'xscreen managed || ! kill -0 '"$manager"' 2>/dev/null' 120 || fail "$1 did not start: $(cat "$tmp/$1.log")"
  kill -0 "$manager" 2>/dev/null || fail "$1 ended: $(cat "$tmp/$1.log")"
}

wait_for() {
  local deadline=$((SECONDS + $2))
  until eval "$1"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.2
  done
}

# Each call is a line of the driver's input, its words joined by tabs; the answer is the
# output's lines, then "exit STATUS", with a tab and the failure's message after it when
# there is one. A subshell that has not the driver's pipes (a background job, or a first
# use inside $(...)) runs the program once for the call instead.
xscreen() {
  [ -n "${KT_XSCREEN:-}" ] || { echo "xscreen: KT_XSCREEN names no display driver (see tests/CMakeLists.txt)" >&2; return 1; }
  local word line status IFS=$'\t'
  for word in "$@"; do
    [[ "$word" != *[$'\t\n']* ]] || { echo "xscreen: a tab or a line break in \"$word\"" >&2; return 1; }
  done
  if ! e2e_xscreen_at_hand; then
    ((BASHPID == $$)) || { "$KT_XSCREEN" "$@"; return; }
    e2e_xscreen_start
  fi
  printf '%s\n' "$*" >&"${e2e_xscreen[1]}"
  while IFS= read -r line <&"${e2e_xscreen[0]}"; do
    case "$line" in
      "exit "*)
        status=${line#exit }
        [[ "$status" != *$'\t'* ]] || echo "${status#*$'\t'}" >&2
        return "${status%%$'\t'*}" ;;
      *) printf '%s\n' "$line" ;;
    esac
  done
  echo "xscreen: the display driver ended (on ${e2e_xscreen_display:-no display})" >&2
  return 1
}

# Whether this shell can talk to a driver running on $DISPLAY: the one that started it, or
# a $(...) or <(...) of it, which share its pipes.
e2e_xscreen_at_hand() {
  [ -n "${e2e_xscreen_pid:-}" ] && [ "${DISPLAY:-}" = "$e2e_xscreen_display" ] &&
    kill -0 "$e2e_xscreen_pid" 2>/dev/null &&
    [ "/proc/$BASHPID/fd/${e2e_xscreen[1]:-none}" -ef "/proc/$$/fd/${e2e_xscreen[1]:-none}" ]
}

e2e_xscreen_start() {
  if [ -n "${e2e_xscreen_pid:-}" ]; then
    kill "$e2e_xscreen_pid" 2>/dev/null || true
    wait "$e2e_xscreen_pid" 2>/dev/null || true
  fi
  coproc e2e_xscreen { exec "$KT_XSCREEN" serve; }
  e2e_xscreen_pid=$e2e_xscreen_PID
  e2e_xscreen_display=${DISPLAY:-}
  pids+=("$e2e_xscreen_pid")
}
