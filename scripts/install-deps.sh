#!/usr/bin/env bash
# Installs every Debian package the build, the game and the tests need.
# Both README commands call it; it does nothing when all are present.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config clang libclang-rt-14-dev lld
  # tests and benchmarks (libx11-dev and libxtst-dev: the display tests' driver of clicks,
  # keys and screen reads; python3: the packer's test makes a socket; xfonts-base: the
  # core X font message boxes are drawn with, so that a virtual X server shows them as a
  # desktop does; openbox: the window manager the screen replay
  # also runs under; fluxbox: the one whose focusing click the first-click test makes;
  # i3: the one whose own full screen the game takes as its own, and which stacks a box
  # under the game clicked beside it; icewm: the one that gives that game the keys, and
  # draws another frame than it tells)
  googletest libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth x11-utils xfonts-base
  vpx-tools python3 libx11-dev libxtst-dev openbox fluxbox i3-wm icewm
  # jwm: a game made active from its taskbar while its box waits; fvwm: the keyboard that
  # follows the pointer; wmctrl: a window made active from outside, as a taskbar does;
  # x11-xkb-utils: setxkbmap, a second keyboard layout for the AltGr test; dwm: the one
  # that only marks a window asking to be activated, and raises the game clicked beside
  # its box
  jwm fvwm wmctrl x11-xkb-utils dwm
  # the managers the window's placement and full screen are tried under besides: awesome
  # (and fvwm) never resize a window of fixed size, awesome and herbstluftwm tell no work
  # area, twm tells nothing of itself and offers no full screen, herbstluftwm takes a place
  # asked for as the client's; metacity's frames are see-through at their edges, cwm and
  # bspwm draw the window's own border as its frame; blackbox's own full screen leaves its
  # title bar on the screen; fvwm3 the fvwm Debian ships now; notion sizes windows itself in
  # its tiles
  awesome twm herbstluftwm metacity cwm bspwm blackbox fvwm3 notion
  # mutter (without its recommends) and the session bus it runs in: the second window
  # manager the message boxes are tried under
  mutter dbus
  # a sound server the game's sound is lost to and comes back from (a null sink, started
  # and killed by the test itself, as root too), and the tools that list and record it
  pulseaudio pulseaudio-utils
  libpugixml-dev libexpat1-dev
  # the engine's own libraries
  zlib1g-dev libpng-dev libjpeg-dev liblzo2-dev libvpx-dev libwebm-dev
  libogg-dev libvorbis-dev libtheora-dev libboost-dev libboost-stacktrace-dev
  libloki-dev libopenal-dev
  # the desktop's sound server, asked which output it plays to
  libpulse-dev
  # platform layer: window, GPU, shaders
  libsdl2-dev libepoxy-dev libgl1-mesa-dri glslang-dev libspirv-cross-c-shared-dev
  # demo data tools
  libfreetype-dev fonts-dejavu-core
  # test fixtures and demo videos (VP8 and Theora encoders)
  ffmpeg
)

# One query for all of them, and no process per package: a query per package made
# every start take seconds.
declare -A installed=()
while read -r name want ok state; do
  [ "$ok $state" = "ok installed" ] && installed[${name%%:*}]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
