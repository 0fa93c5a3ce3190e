#!/usr/bin/env bash
# Makes the small videos the video tests play, with ffmpeg's VP8 and Theora encoders, and
# ffmpeg's own decode of two of them (raw 4:2:0 planes) to compare against. 64x48 at 10
# frames a second, 10 frames; frame N is flat grey with luma 16 + 20 N, so the picture
# shown tells the frame.
set -euo pipefail
out=$1
mkdir -p "$out"
# One thread an encoder, as the demo's videos (demo/recipes/videos.sh) say why.
ff() { ffmpeg -hide_banner -loglevel error -nostdin -y "${@:1:$#-1}" -threads 1 "${@: -1}"; }
frames="color=c=black:s=64x48:r=10:d=1,format=yuv420p,geq=lum='16+N*20':cb=128:cr=128"
ramp="color=c=black:s=64x48:r=10:d=1,format=yuv420p,geq=lum='X*4':cb=128:cr=128"
vp8=(-c:v libvpx -crf 4 -b:v 2M -auto-alt-ref 0)

# Key frames every 4 frames: seeking has something to catch up with.
ff -f lavfi -i "$frames" "${vp8[@]}" -g 4 "$out/frames.webm"
ff -f lavfi -i "$ramp" "${vp8[@]}" -g 4 "$out/mask.webm"
ff -f lavfi -i "color=c=gray:s=32x32:r=10:d=1,format=yuv420p" "${vp8[@]}" "$out/small.webm"
# Masks out of step with their video: one that ends half way (its first five frames), and
# a 15 fps mask (luma 16 + 14 N) under a 25 fps video (luma 16 + 8 N), a second each.
ff -f lavfi -i "${frames/d=1/d=0.5}" "${vp8[@]}" -g 4 "$out/mask_short.webm"
ff -f lavfi -i "color=c=black:s=64x48:r=25:d=1,format=yuv420p,geq=lum='16+N*8':cb=128:cr=128" "${vp8[@]}" -g 6 \
  "$out/frames25.webm"
ff -f lavfi -i "color=c=black:s=64x48:r=15:d=1,format=yuv420p,geq=lum='16+N*14':cb=128:cr=128" "${vp8[@]}" -g 5 \
  "$out/mask15.webm"
# Written to a pipe the muxer cannot seek back in: no duration, clusters of unknown size.
ff -f lavfi -i "$frames" "${vp8[@]}" -g 4 -f webm pipe:1 > "$out/noduration.webm"
# An odd size: the chroma of the last column is shared by no second pixel.
ff -f lavfi -i "color=c=black:s=34x18:r=10:d=1,format=yuv444p,geq=lum='X*7+Y':cb='128+X':cr='200-Y*3',crop=33:17:0:0" \
  -pix_fmt yuv420p "${vp8[@]}" "$out/odd.webm"
ff -i "$out/odd.webm" -f rawvideo -pix_fmt yuv420p "$out/odd.yuv"
ff -i "$out/frames.webm" -f rawvideo -pix_fmt yuv420p "$out/frames.yuv"

ff -f lavfi -i "$frames" -c:v libtheora -q:v 10 -g 4 "$out/frames.ogv"
ff -f lavfi -i "$ramp" -c:v libtheora -q:v 10 -g 4 "$out/mask.ogv"
ff -f lavfi -i "color=c=gray:s=32x32:r=10:d=1,format=yuv420p" -c:v libtheora -q:v 10 "$out/small.ogv"
# Long enough (about 100 KiB) that the duration is searched for near its end.
ff -f lavfi -i "testsrc=s=160x120:r=10:d=6,format=yuv420p" -c:v libtheora -q:v 10 "$out/long.ogv"
# Busy pictures, then still ones of a few bytes on a page each: the last 4 KiB hold many
# video pages, and the duration is the last one's.
ff -f lavfi -i "testsrc=s=160x120:r=10:d=3,format=yuv420p" -f lavfi -i "color=c=gray:s=160x120:r=10:d=2,format=yuv420p" \
  -filter_complex "[0][1]concat=n=2:v=1" -c:v libtheora -q:v 10 -page_duration 100000 "$out/tail.ogv"
