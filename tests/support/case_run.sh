#!/usr/bin/env bash
# One case of a test program, as CTest names it beside the batch that plays it
# (cmake/KtTestBatches.cmake), so that `ctest -R Suite.Case` finds it. Where this CTest has
# played the batch, the case's verdict is the one the batch recorded for it
# (tests/support/TestMain.cpp; CTest empties the records as it starts); where the record
# holds none (the batch was not played, ended before the case did, or was stopped by a
# sanitizer, a leak found as it ended among others), the case is played alone.
# Usage: case_run.sh <record> <the batch's run> <case> <program> [arguments...]
set -euo pipefail
record=$1 run=$2 case=$3
shift 3
# Read by the shell alone: a CTest run starts one of these for nearly every case.
verdict="" stopped=""
if [ -f "$record" ]; then
  while IFS= read -r line; do
    if [ "$line" = "stopped by a sanitizer" ]; then stopped=1; fi
    if [ "${line#* }" = "$case" ]; then verdict=${line%% *}; fi
  done <"$record"
fi
case $stopped$verdict in
  passed | skipped)
    echo "$case $verdict in the run \"$run\""
    exit 0
    ;;
  failed)
    echo "$case failed in the run \"$run\" (its output tells why)" >&2
    exit 1
    ;;
esac
echo "$case: no verdict from the run \"$run\" in this CTest: played alone"
exec "$@"
