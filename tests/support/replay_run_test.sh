#!/usr/bin/env bash
# The replay runner's killed runs (replay_run.sh, run_killed): a fault the save check told
# before the kill fails the run with the check's line; a known fault, or none, does not.
# The game is played by a stand-in that tells what the game tells on standard error and
# then waits to be killed, so no display and no game are needed.
# Usage: replay_run_test.sh
set -euo pipefail

# shellcheck source=e2e.sh
source "$(dirname "$(realpath "$0")")/e2e.sh"
# shellcheck source=replay_run.sh
source "$(dirname "$(realpath "$0")")/replay_run.sh"
e2e_scratch

# The stand-in: writes $STAND_IN_TELLS to standard error, then marks that it is waiting.
program="$tmp/stand-in"
cat >"$program" <<'EOF'
#!/usr/bin/env bash
printf '%b' "$STAND_IN_TELLS" >&2
touch "$STAND_IN_WAITING"
exec sleep 600
EOF
chmod +x "$program"
: >"$tmp/some.replay"

fault="save check of some.replay failed at replay time 2300 ms (game time 2400 ms), after the press at (10, 20): minigame_forces: object forces_closeup/groove_glow: shown before, hidden after the save"
known="save check of some.replay met a known fault at replay time 2300 ms (game time 2400 ms), after the press at (10, 20): minigame_shooting_range: object shooting_range_closeup/scope_red: at (1, 2)"
no_list="[game][3]: save check: no list of known faults at /nowhere/known.txt"

# What the stand-in tells, and the line the run must fail with (empty: it passes).
cases=(
  "$fault\n$fault\n|$fault"
  "[game][3]: $fault\n$fault\n|$fault"
  "$no_list\n|$no_list"
  "$known\n|"
  "[game][1]: a line of the log\n|"
  "|"
)
n=0
for case in "${cases[@]}"; do
  n=$((n + 1))
  tells=${case%|*} expected=${case##*|}
  export STAND_IN_TELLS="$tells" STAND_IN_WAITING="$tmp/waiting$n"
  status=0
  (run_killed "case$n" "$tmp/some.replay" "[ -e \"$STAND_IN_WAITING\" ]") 2>"$tmp/case$n.err" || status=$?
  if [ -z "$expected" ]; then
    [ "$status" = 0 ] || fail "case $n failed the run: $(cat "$tmp/case$n.err")"
  else
    [ "$status" != 0 ] || fail "case $n: the killed run met a fault and passed"
    grep -qxF "FAIL: case$n: $expected" "$tmp/case$n.err" ||
      fail "case $n: not failed with the check's line: $(cat "$tmp/case$n.err")"
  fi
done
echo "replay runner: ok"
