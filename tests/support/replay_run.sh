# The game driven by recorded input, as the replay tests run it; sourced after e2e.sh,
# with $program and $tool (ktreplay) set.
#   replay_scratch            the scratch folder $tmp, a private runtime folder and a
#                             display of the run's own
#   run NAME REPLAY [FROM [ARG...]]
#                             runs the program on a replay with a fresh data folder (the
#                             players' settings asking for a window), or a copy of the one
#                             the run FROM left ("" for none); the frame kept goes to
#                             $tmp/NAME.ppm; the ARGs go to the program; sets $log and $saves
#   run_killed NAME REPLAY CONDITION
#                             like run on a fresh data folder, but the program is killed
#                             (SIGKILL) as soon as the condition (a command line) holds;
#                             a fault the save check told before the kill fails the run
#   Every run checks the save at each press and release of its replay (--check-saves):
#   a fault the check meets fails the run, unless save_check_known.txt beside this
#   file names it as not yet mended.
#   No test reads the game's window here, only the frames kept: the frames not kept are
#   drawn by the game but left out of the back buffer (--replay-raster-kept-only).
#   app_lines, game_lines     the log's lines of that category, without their prefix
#   pixel FILE X Y            "r g b" of a pixel of a 1024 x 768 frame
#   replay_file NAME          a replay $tmp/NAME.replay from replay lines on standard input
#   into_play DIFFICULTY SHIFT SCRIPT
#                             the main menu's way into play, then the script's lines
#   block_state SAVE GUID     the saved state byte of the script block of that guid

save_check=(--check-saves --check-saves-known "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/save_check_known.txt")
kept_frames_only=(--replay-raster-kept-only)
# The lines of the check's faults on standard error: a killed run has no exit status to
# tell them (a known fault is told as "met a known fault" and fails nothing).
save_check_failure='^save check of .* failed at |\]: save check: '

replay_scratch() {
  e2e_scratch
  export XDG_RUNTIME_DIR="$tmp/run"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  log=""
  e2e_own_display
}

# The data folder of run NAME: a copy of the one run FROM left, or a fresh one.
run_data() {
  local name=$1 from=${2:-}
  export XDG_DATA_HOME="$tmp/$name.data"
  saves="$XDG_DATA_HOME/Demo Studio/Adventure Demo/saves"
  log="$XDG_DATA_HOME/Demo Studio/Adventure Demo/log.ktlog"
  if [ -n "$from" ]; then
    cp -a "$tmp/$from.data" "$XDG_DATA_HOME"
    rm -f "$log"
  else
    # A window, as the players' settings ask (a first start without them is full screen).
    mkdir -m 700 "$XDG_DATA_HOME" "$XDG_DATA_HOME/Demo Studio" "$XDG_DATA_HOME/Demo Studio/Adventure Demo" "$saves"
    printf '<?xml version="1.0" encoding="UTF-8"?>\n<GameSettings screen_mode="0"/>\n' >"$saves/settings.xml"
  fi
}

run() {
  local name=$1 replay=$2 from=${3:-}
  shift $(($# < 3 ? $# : 3))
  run_data "$name" "$from"
  local status=0
  # The game clock is fixed, so a run's length in game time never changes, but its wall
  # time grows with the machine's load (a sanitizer build at a few frames a second): the
  # limit only catches a hang.
  timeout 600 "$program" --replay "$replay" "${save_check[@]}" "${kept_frames_only[@]}" --replay-frame "$tmp/$name.ppm" "$@" >"$tmp/$name.out" 2>&1 || status=$?
  [ "$status" = 0 ] || { cat "$tmp/$name.out" >&2; fail "$name: exit status $status"; }
}

run_killed() {
  local name=$1 replay=$2 condition=$3
  run_data "$name"
  "$program" --replay "$replay" "${save_check[@]}" "${kept_frames_only[@]}" >"$tmp/$name.out" 2>&1 &
  local game=$!
  pids+=("$game")
  # Only a hang should reach the limit (see run).
  wait_for "{ $condition; } || ! kill -0 $game 2>/dev/null" 600 || fail "$name: the condition was never met"
  kill -0 "$game" 2>/dev/null || { cat "$tmp/$name.out" >&2; fail "$name: the program ended before it was killed"; }
  kill -KILL "$game"
  wait "$game" 2>/dev/null || true
  # Reaped: its number may name another process from now on.
  local kept=() pid
  for pid in "${pids[@]}"; do [ "$pid" = "$game" ] || kept+=("$pid"); done
  pids=("${kept[@]}")
  local fault
  fault=$(grep -a -m1 -E "$save_check_failure" "$tmp/$name.out" || true)
  [ -z "$fault" ] || { cat "$tmp/$name.out" >&2; fail "$name: $fault"; }
}

app_lines() { grep -a '\[app\]' "$log" | sed 's/^.*\]: //' | tr -d '\r'; }
game_lines() { grep -a '\[game\]' "$log" | sed 's/^.*\]: //' | tr -d '\r'; }

# The PPM's header is "P6\n1024 768\n255\n" (16 bytes).
pixel() {
  local file=$1 x=$2 y=$3
  od -An -tu1 -j $((16 + 3 * (y * 1024 + x))) -N3 "$file" | xargs
}

replay_file() {
  cat >"$tmp/$1.txt"
  "$tool" write "$tmp/$1.txt" "$tmp/$1.replay" || fail "ktreplay could not write $1"
}

# Two clicks skip the splash's logos, then "Play"; a new player answers the difficulty
# window with OK (normal) when DIFFICULTY is "choose". The script's lines follow SHIFT ms
# later ("#" lines are left out).
into_play() {
  local difficulty=$1 shift=$2 script=$3
  printf '100 move 512 200\n500 down 512 200 left\n600 up 512 200 left\n700 down 512 200 left\n800 up 512 200 left\n'
  printf '1100 move 512 314\n1200 down 512 314 left\n1300 up 512 314 left\n'
  if [ "$difficulty" = choose ]; then
    printf '1600 move 430 464\n1700 down 430 464 left\n1800 up 430 464 left\n'
  fi
  grep -v '^#' "$script" | awk -v shift="$shift" 'NF { $1 += shift; print }'
}

# A block is saved as its guid (the XML's text packed six bits a character, eight bytes
# low first) and its state byte; nothing else in a save repeats a block's guid.
block_state() {
  local save=$1 text=$2 packed=0 code i c
  for ((i = 0; i < ${#text} && 6 * i < 64; i++)); do
    c=$(printf '%d' "'${text:i:1}")
    if ((c >= 48 && c <= 57)); then code=$((1 + c - 48))
    elif ((c >= 65 && c <= 90)); then code=$((11 + c - 65))
    elif ((c >= 97 && c <= 122)); then code=$((37 + c - 97))
    elif ((c == 43)); then code=63
    else code=0
    fi
    packed=$((packed | (code << (6 * i))))
  done
  local guid="" b
  for ((b = 0; b < 8; b++)); do guid+=$(printf '%02x' $(((packed >> (8 * b)) & 255))); done
  local bytes at
  bytes=$(od -An -tx1 -v "$save" | tr -d ' \n')
  # Whole bytes only: a match must start at an even hex digit.
  for at in $(grep -ob "$guid" <<<"$bytes" | cut -d: -f1); do
    if ((at % 2 == 0)); then
      echo $((16#${bytes:at + 16:2}))
      return 0
    fi
  done
  return 1
}
