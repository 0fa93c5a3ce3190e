#!/usr/bin/env bash
# Runs a test program on a virtual X server of its own, so that the pointer it moves and
# the clicks it makes through the server reach its windows and no other test's; with
# "openbox", under that window manager, with "none" under no manager. The program finds
# its display named in KT_OWN_DISPLAY.
# Usage: own_display.sh none|openbox <program> [arguments...]
set -euo pipefail
# shellcheck source=e2e.sh
source "$(dirname "$(realpath "$0")")/e2e.sh"
window_manager=$1
shift
command -v Xvfb >/dev/null || { echo "no Xvfb: skipped"; exit 77; }
e2e_scratch
e2e_own_display
if [ "$window_manager" = openbox ]; then e2e_openbox; fi
export KT_OWN_DISPLAY="$DISPLAY"
"$@"
