#!/usr/bin/env bash
# The suite's window-manager checks under every window manager Debian packages that starts
# on a virtual X server, and a table of their verdicts: a manager a line, each check
# passed, failed or skipped. Beside the suite, not part of it nor of CI: it installs the
# managers it lacks (apt-get, as root) and takes minutes a manager.
#   placement        tests/game/program/placement_e2e.sh, as the suite runs it under i3,
#                    icewm, mutter, fvwm, fvwm3 and awesome: started in a window on a 1366 x 768
#                    screen, the window fits the work area with its frame; Alt+Enter to full
#                    screen covers the screen, and back gives the same window; twice
#   box_window       tests/game/program/box_owner_e2e.sh in a window: the box raised as the
#                    game starts, then boxes over the game, clicks beside them, the game made
#                    active from outside, each box answered and the first click after it
#                    the game's
#   box_full_screen  the same full screen
# Each check runs as the suite registers it (its command and environment, read from
# CTest), the manager named in place of the suite's. A manager the suite starts its own way
# is started so; the others by e2e_window_manager (tests/support/e2e.sh), with their
# default settings. Each check's output is kept in build/try-window-managers/.
# Usage: scripts/try-window-managers.sh [-j JOBS] [MANAGER...]   (every manager when none
# is named; JOBS checks at once, 1 when not given)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/test"
out="$root/build/try-window-managers"
jobs=1
if [ "${1:-}" = -j ]; then
  jobs=$2
  shift 2
fi

# The program each manager runs as, and its Debian package.
all_managers=(
  fvwm3:fvwm3 blackbox:blackbox wmaker:wmaker pekwm:pekwm ctwm:ctwm sawfish:sawfish afterstep:afterstep
  vtwm:vtwm lwm:lwm wm2:wm2 9wm:9wm miwm:miwm evilwm:evilwm matchbox-window-manager:matchbox-window-manager
  dwm:dwm spectrwm:spectrwm ratpoison:ratpoison notion:notion openbox:openbox fluxbox:fluxbox i3:i3-wm
  icewm:icewm jwm:jwm fvwm:fvwm awesome:awesome twm:twm herbstluftwm:herbstluftwm metacity:metacity cwm:cwm
  bspwm:bspwm mutter:mutter kwin_x11:kwin-x11 xfwm4:xfwm4 xmonad:xmonad
)
checks=(placement box_window box_full_screen)
# The managers each script starts its own way, by the suite's name for them.
placement_own=" i3 icewm mutter fvwm fvwm3 awesome "
box_own=" mutter openbox i3 icewm jwm fvwm "

managers=()
packages=()
for entry in "${all_managers[@]}"; do
  if [ $# -eq 0 ] || [[ " $* " == *" ${entry%%:*} "* ]]; then
    managers+=("${entry%%:*}")
    command -v "${entry%%:*}" >/dev/null || packages+=("${entry#*:}")
  fi
done
[ ${#managers[@]} -gt 0 ] || { echo "no manager named $*; known: ${all_managers[*]%%:*}" >&2; exit 2; }
for tool in wmctrl:wmctrl xwininfo:x11-utils xprop:x11-utils Xvfb:xvfb xvfb-run:xvfb dbus-run-session:dbus jq:jq; do
  command -v "${tool%%:*}" >/dev/null || packages+=("${tool#*:}")
done
if [ ${#packages[@]} -gt 0 ]; then
  apt-get update
  # One at a time: a package missing from this release leaves the others installed, and its
  # manager's checks skipped.
  for package in $(printf '%s\n' "${packages[@]}" | sort -u); do
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$package" ||
      echo "$package could not be installed" >&2
  done
fi

# The game and the display driver, built as the suite builds them.
[ -f "$build/build.ninja" ] ||
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKT_SANITIZE=ON -DKT_TSAN_TESTS=ON -DKT_BENCH=OFF >/dev/null
cmake --build "$build" --target adventure kt_xscreen kt_untold_frame_manager

# A run of the suite's: its command, a word a line, then "--", then its environment.
suite_run() {
  ctest --test-dir "$build" --show-only=json-v1 -R "^$1\$" |
    jq -r '.tests[0] | (.command[], "--", (.properties[] | select(.name == "ENVIRONMENT") | .value[]))'
}
mkdir -p "$out"
for check in placement box; do
  case $check in
    placement) run=adventure_placement_i3 ;;
    box) run=adventure_box_owner_openbox_window ;;
  esac
  suite_run "$run" >"$out/$check.run"
  grep -q -- '^--$' "$out/$check.run" || { echo "the suite has no run $run" >&2; exit 1; }
done

# One check under one manager: its verdict in $out/MANAGER.CHECK.verdict.
try() {
  local manager=$1 check=$2 name mode="" command=() environment=() line seen_dashes=""
  while IFS= read -r line; do
    if [ "$line" = -- ]; then seen_dashes=1; elif [ -n "$seen_dashes" ]; then environment+=("$line"); else command+=("$line"); fi
  done <"$out/${check%%_*}.run"
  case $check in
    placement)
      name=$manager
      [[ "$placement_own" == *" $manager "* ]] || name=wm:$manager
      command=("${command[@]:0:2}" "$name")
      ;;
    box_*)
      name=$manager
      [[ "$box_own" == *" $manager "* ]] || name=wm:$manager
      mode=${check#box_}
      command=("${command[@]:0:2}" "$name" "$mode")
      ;;
  esac
  local log="$out/$manager.$check.log" status=0
  (cd "$build/tests" && env "${environment[@]}" timeout 1200 "${command[@]}") >"$log" 2>&1 </dev/null || status=$?
  case $status in
    0) echo pass ;;
    77) echo "skip: $(tail -n1 "$log")" ;;
    124) echo "FAIL: no verdict in 1200 s" ;;
    # Its "FAIL:" line, else its last words before the clean-up's.
    *) echo "FAIL: $(grep -m1 '^FAIL: ' "$log" | cut -c7- | grep . || grep -v ' Killed  ' "$log" | tail -n1)" ;;
  esac >"$out/$manager.$check.verdict"
}

for manager in "${managers[@]}"; do
  for check in "${checks[@]}"; do
    rm -f "$out/$manager.$check.verdict"
    try "$manager" "$check" &
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  done
done
wait

# The table, then why each check that failed failed.
printf '%-26s' manager
printf ' %-16s' "${checks[@]}"
echo
for manager in "${managers[@]}"; do
  printf '%-26s' "$manager"
  for check in "${checks[@]}"; do
    verdict=$(cat "$out/$manager.$check.verdict" 2>/dev/null || echo "FAIL: no verdict")
    printf ' %-16s' "${verdict%%:*}"
  done
  echo
done
echo
for manager in "${managers[@]}"; do
  for check in "${checks[@]}"; do
    verdict=$(cat "$out/$manager.$check.verdict" 2>/dev/null || echo "FAIL: no verdict")
    [ "$verdict" = pass ] || echo "$manager, $check: $verdict"
  done
done
