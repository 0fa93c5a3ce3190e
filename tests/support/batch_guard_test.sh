#!/usr/bin/env bash
# The guard of a batch of cases (tests/support/TestMain.cpp) and the run of one case beside
# it (tests/support/case_run.sh), on tests/support/BatchGuardCases.cpp: a case that ends
# the process fails the batch, named with the cases it kept from playing, and each of those
# is then played alone; a leak found as the batch ends is followed by the cases played, and
# the run of the case that leaked fails; a failed case's verdict is read from the record.
# Usage: batch_guard_test.sh <cases program> <case_run.sh>
set -euo pipefail
cases=$1 case_run=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
all=Batch.Before:Batch.EndsTheProcess:Batch.Leaks:Batch.Fails:Batch.After
batch() { "$cases" --gtest_filter=$all --kt_case_record="$tmp/record" >"$tmp/out" 2>&1; }
alone() { # the case's run beside the batch: its status
  local status=0
  "$case_run" "$tmp/record" "Batch.*" "$1" "$cases" --gtest_filter="$1" >"$tmp/alone" 2>&1 || status=$?
  echo "$status"
}

batch || fail "the batch failed: $(cat "$tmp/out")"
[ "$(cat "$tmp/record")" = "$(printf 'passed %s\n' ${all//:/ })" ] || fail "the record: $(cat "$tmp/record")"
[ "$(alone Batch.After)" = 0 ] && grep -q "passed in the run" "$tmp/alone" || fail "a passed case: $(cat "$tmp/alone")"

! KT_CASE_EXITS=1 batch || fail "a case that ended the process with status 0 left its batch passing"
grep -qxF "Batch.EndsTheProcess ended the test program before its run ended; never played: --gtest_filter=Batch.Leaks:Batch.Fails:Batch.After" "$tmp/out" ||
  fail "the case that ended the batch is not named: $(cat "$tmp/out")"
[ "$(KT_CASE_EXITS=1 alone Batch.EndsTheProcess)" = 1 ] || fail "the case that ends the process, alone: $(cat "$tmp/alone")"
[ "$(KT_CASE_EXITS=1 alone Batch.After)" = 0 ] && grep -q "played alone" "$tmp/alone" && grep -q "OK \] Batch.After" "$tmp/alone" ||
  fail "a case the batch never played is not played alone: $(cat "$tmp/alone")"

! KT_CASE_FAILS=1 batch || fail "a failing case left its batch passing"
[ "$(alone Batch.Fails)" = 1 ] && grep -q "failed in the run" "$tmp/alone" || fail "a failed case: $(cat "$tmp/alone")"
[ "$(alone Batch.After)" = 0 ] || fail "a case after the failed one: $(cat "$tmp/alone")"

if KT_CASE_LEAKS=1 batch; then
  echo "no leak checker in this build: the leak's part skipped"
  exit 0
fi
grep -qF "The report above came after the test program played these cases; each alone: --gtest_filter=$all" "$tmp/out" ||
  fail "the leak is not followed by the cases played: $(cat "$tmp/out")"
[ "$(KT_CASE_LEAKS=1 alone Batch.Leaks)" != 0 ] || fail "the case that leaked, alone: $(cat "$tmp/alone")"
[ "$(KT_CASE_LEAKS=1 alone Batch.Before)" = 0 ] && grep -q "played alone" "$tmp/alone" ||
  fail "a case of the leaking batch is not played alone: $(cat "$tmp/alone")"
echo "batch guard: ok"
