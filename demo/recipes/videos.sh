#!/usr/bin/env bash
# The demo's videos, made with ffmpeg into the data folder given: the credits video and its
# mask (VP8 in WebM; the mask's brightness is the credits' alpha: a disc that widens) and a
# short Ogg Theora clip; and a few frames of VP8 for the quest's scenes: a blue pane
# that a light bar crosses; and the coach ride's cutscene: two VP8 videos of fifteen
# frames, a dusk road whose posts pass by, then the garden's gate coming nearer.
set -euo pipefail
out=$1
mkdir -p "$out/video/credits" "$out/video/quest" "$out/video/cutscenes"
ff() { ffmpeg -hide_banner -loglevel error -nostdin -y "$@"; }
ff -f lavfi -i "gradients=s=320x240:r=25:d=4:speed=0.05" -pix_fmt yuv420p \
  -c:v libvpx -b:v 600k -g 50 "$out/video/credits/credits.webm"
ff -f lavfi -i "color=c=black:s=320x240:r=25:d=4,format=yuv420p,geq=lum='clip(16+(60+T*25-hypot(X-160,Y-120))*8,16,235)':cb=128:cr=128" \
  -c:v libvpx -b:v 300k -g 50 "$out/video/credits/credits_mask.webm"
ff -f lavfi -i "mandelbrot=s=320x240:r=15:end_pts=45" -t 2 -pix_fmt yuv420p -c:v libtheora -q:v 3 "$out/video/intro.ogv"
ff -f lavfi -i "color=c=0x2850A0:s=160x120:r=10:d=1,format=yuv420p,geq=lum='if(between(X,N*14,N*14+20)*between(Y,60,100),210,lum(X,Y))':cb='cb(X,Y)':cr='cr(X,Y)'" \
  -c:v libvpx -b:v 200k "$out/video/quest/pane.webm"
ff -f lavfi -i "color=c=0x203060:s=320x240:r=10:d=1.5,format=yuv420p,geq=lum='if(between(mod(X+N*24,80),0,10)*between(Y,120,200),200,if(gt(Y,180),60,lum(X,Y)))':cb='cb(X,Y)':cr='cr(X,Y)'" \
  -c:v libvpx -b:v 200k "$out/video/cutscenes/coach_ride_1.webm"
ff -f lavfi -i "color=c=0x3C6432:s=320x240:r=10:d=1.5,format=yuv420p,geq=lum='if(between(abs(X-160),0,20+N*4)*between(Y,100-N*2,200),180,lum(X,Y))':cb='cb(X,Y)':cr='cr(X,Y)'" \
  -c:v libvpx -b:v 200k "$out/video/cutscenes/coach_ride_2.webm"
