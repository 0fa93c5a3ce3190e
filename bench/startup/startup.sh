#!/usr/bin/env bash
# Start-up time: process start to the first presented frame that shows a picture (read
# back before it is presented), of `adventure` (release build, demo data beside it: the
# splash's first logo) against two anchors, measured alike and in turns: one that
# compiles a shader pair and draws one textured 1024 x 768 quad in its first frame (the
# work a first frame of a 2D game cannot skip; goal: at most 1.2 times this one, on a warm
# start), and a minimal SDL2 + OpenGL program that opens a window and presents one
# cleared frame (timed to that frame, as it shows no picture).
# Usage: bench/startup/startup.sh [rounds]   (builds build/release first when missing)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
rounds=${1:-15}

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$0" "$@"
fi

build="$root/build/release"
if [ ! -x "$build/adventure" ]; then
  [ -f "$build/build.ninja" ] ||
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKT_TESTS=OFF -DKT_BENCH=OFF >/dev/null
  cmake --build "$build" -j4 >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
here="$root/bench/startup"
cc -O2 -shared -fPIC -o "$work/probe.so" "$here/FirstFrameProbe.c" -ldl
cc -O2 -o "$work/launch" "$here/TimedLaunch.c"
cc -O2 -o "$work/anchor" "$here/MinimalGlWindow.c" $(pkg-config --libs sdl2)
cc -O2 -o "$work/quad" "$here/TexturedQuadWindow.c" $(pkg-config --libs sdl2)

export XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run"
# Sound into OpenAL Soft's null output, as in the tests: on a machine without a sound
# device the game would otherwise stop at its "no audio device" box before any frame.
export ALSOFT_DRIVERS=null
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The players' settings ask for a 1024 x 768 window, the anchors' own: a first start
# without them goes full screen and scales every frame onto the screen, other work.
saves="$XDG_DATA_HOME/Demo Studio/Adventure Demo/saves"
mkdir -p -m 700 "$saves"
printf '<?xml version="1.0" encoding="UTF-8"?>\n<GameSettings screen_mode="0"/>\n' >"$saves/settings.xml"

measure() { # program [picture] -> microseconds on standard output
  KT_PROBE_PICTURE=${2:-} LD_PRELOAD="$work/probe.so" timeout 60 "$work/launch" "$1" 2>&1 >/dev/null |
    sed -n 's/^first-frame-us //p' | tail -1
}

ours=()
anchor=()
quad=()
# One start of each first, unmeasured: the measures are of warm starts.
measure "$work/anchor" >/dev/null
measure "$work/quad" picture >/dev/null
measure "$build/adventure" picture >/dev/null
for ((i = 0; i < rounds; i++)); do
  anchor+=("$(measure "$work/anchor")")
  quad+=("$(measure "$work/quad" picture)")
  ours+=("$(measure "$build/adventure" picture)")
done
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
a=$(median "${anchor[@]}")
q=$(median "${quad[@]}")
o=$(median "${ours[@]}")
echo "first frame showing its picture, median of $rounds: adventure ${o} us, textured quad ${q} us;" \
  "first cleared frame ${a} us (load average: $(cut -d' ' -f1-3 /proc/loadavg))"
awk -v o="$o" -v a="$a" -v q="$q" 'BEGIN {
  printf "ratio adventure / cleared frame: %.2f\n", o / a
  printf "ratio adventure / textured quad: %.2f (goal at most 1.20)\n", o / q }'
