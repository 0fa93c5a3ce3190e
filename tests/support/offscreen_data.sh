# The start shared by the scripts that run the game offscreen on data damaged for the
# test; sourced after "set -euo pipefail", with $program and $tool (ktreplay) set. Sources
# e2e.sh and replay_run.sh, makes the scratch folder $tmp (e2e_scratch) with no display
# and no sound device (e2e_offscreen), and sets
#   root   the scratch folder's real path
#   here   the program's folder, beside the demo's data
support=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# shellcheck source=e2e.sh
source "$support/e2e.sh"
# shellcheck source=replay_run.sh
source "$support/replay_run.sh"
e2e_scratch
root=$(realpath "$tmp")
here=$(dirname "$program")
e2e_offscreen
