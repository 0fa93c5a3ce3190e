#!/usr/bin/env bash
# The video speed goals, on a 1024x768 VP8 clip made here with ffmpeg (10 s at 30 fps):
#  - decoding and converting through the WebM player against decoding alone, in one
#    Google Benchmark run (goal: ratio at most 1.15);
#  - decoding and converting with the WebM player's calls against vpxdec --noblit on the
#    same file (best of three each: the player's time from the open to the last frame as
#    it reports it, vpxdec's whole run; goal: ratio at most 1.15);
#  - the main thread's cost per shown frame against a bare glTexSubImage2D of the same
#    frame (goal: ratio at most 1.3);
#  - the ticks a 60 Hz loop misses over 600 frames while the video plays.
# The last two need a display (run under xvfb-run when there is none).
# Usage: bench/video/video-bench.sh [build folder with the benchmarks, default build/bench]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/bench}
program=$build/bench/video/bench_video
[ -x "$program" ] && [ -x "$build/bench/video/bench_video_decode" ] || {
  echo "build the video benchmarks first (cmake --build $build --target bench_video bench_video_decode)" >&2
  exit 1
}
command -v vpxdec >/dev/null || { echo "vpxdec missing (scripts/install-deps.sh installs vpx-tools)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
clip=$work/clip.webm
ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i "testsrc2=s=1024x768:r=30:d=10" \
  -pix_fmt yuv420p -c:v libvpx -b:v 6M -g 90 "$clip"

best() { # command...: the shortest wall time of three runs, in seconds
  local best_time=""
  for _ in 1 2 3; do
    local start end t
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    t=$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')
    if [ -z "$best_time" ] || awk -v t="$t" -v b="$best_time" 'BEGIN { exit !(t < b) }'; then best_time=$t; fi
  done
  echo "$best_time"
}

echo "decode and convert against decode alone, in one run (goal: ratio at most 1.15):"
KT_BENCH_CLIP="$clip" "$build/bench/video/bench_video_decode" --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true 2>/dev/null | grep -E '_median|^-|Benchmark'

best_reported() { # command...: the smallest decode_seconds it prints in three runs
  for _ in 1 2 3; do "$@" | sed -n 's/^decode_seconds=//p'; done | sort -g | head -n 1
}

vpx=$(best vpxdec --noblit "$clip")
ours=$(best_reported "$program" decode "$clip")
awk -v o="$ours" -v v="$vpx" \
  'BEGIN { printf "decode and convert: player %.3f s, vpxdec --noblit %.3f s, ratio %.3f (goal <= 1.15)\n", o, v, o / v }'

run() { if [ -z "${DISPLAY:-}" ]; then xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$@"; else "$@"; fi; }
echo "upload (goal: ratio <= 1.3):"
run "$program" upload "$clip" | sed 's/^/  /'
echo "60 Hz loop while playing:"
run "$program" ticks "$clip" | sed 's/^/  /'
