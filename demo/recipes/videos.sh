#!/usr/bin/env bash
# The demo's videos, made with ffmpeg into the data folder given: the credits video and its
# mask (VP8 in WebM; the mask's brightness is the credits' alpha), and a short Ogg Theora
# clip; and a few frames of VP8 for the quest's scenes: a blue pane that a light bar
# crosses, and a face that talks on it; and the coach ride's cutscene: two VP8 videos of
# fifteen frames, a dusk road whose posts pass by, then the garden's gate coming nearer;
# and the closing scene: the gate's wings parting on the light of the road home.
set -euo pipefail
out=$1
mkdir -p "$out/video/credits" "$out/video/quest" "$out/video/cutscenes"
# The videos are made side by side, each encoder on one thread: libvpx's threads wait for
# each other by spinning, which on a busy machine took a CPU-minute and more for a video of
# a few seconds that one thread encodes in one.
encoders=()
ff() { # ffmpeg's arguments, the output last
  ffmpeg -hide_banner -loglevel error -nostdin -y "${@:1:$#-1}" -threads 1 "${@: -1}" &
  encoders+=($!)
}
# The credits: their lines rise over a slow gradient. The window draws the video at its
# top left, as wide as the window (400) and clear of its OK button (260 high); the mask
# keeps a margin of 16 clear, so the credits sit inside the window's border, in its
# middle, with soft edges (12 wide), and fade in over the first 1.5 s. The lines show
# only between rows 32 and 227, inside the box where it is opaque: the plain gradient
# covers them above and below, so none rises through the soft edge or the margin.
credits_font=/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf
credits_line() { # text, size, offset below the bottom edge at the start
  echo "drawtext=fontfile=$credits_font:text='$1':fontsize=$2:fontcolor=0xF0E6C8:x=(w-text_w)/2:y=h-t*38+$3"
}
credits="$(credits_line 'Adventure Demo' 26 20),$(credits_line 'a tale of keys and candles' 16 60)"
credits+=",$(credits_line 'Story and puzzles' 14 120),$(credits_line 'the demo team' 18 142)"
credits+=",$(credits_line 'Pictures, sounds and videos' 14 200),$(credits_line 'made at build time' 18 222)"
credits+=",$(credits_line 'Thank you for playing' 20 290)"
ff -f lavfi -i "gradients=s=400x260:r=25:d=10:speed=0.02:c0=0x1A2440:c1=0x30284A:c2=0x203A48:c3=0x2A2038" \
  -filter_complex "[0:v]split=3[lines][above][below];[lines]$credits[written];[above]crop=400:32:0:0[top];[below]crop=400:32:0:228[bottom];[written][top]overlay=0:0[covered];[covered][bottom]overlay=0:228" \
  -pix_fmt yuv420p -c:v libvpx -b:v 600k -g 50 "$out/video/credits/credits.webm"
# The mask's edges are worked out on one frame, which is then held and faded in.
ff -f lavfi -i "color=c=black:s=400x260:r=25:d=0.04,format=yuv420p,geq=lum='clip(16+219*clip(min(min(X-16,383-X),min(Y-16,243-Y))/12,0,1),16,235)':cb=128:cr=128,loop=loop=249:size=1,fade=t=in:st=0:d=1.5" \
  -c:v libvpx -b:v 300k -g 50 "$out/video/credits/credits_mask.webm"
ff -f lavfi -i "mandelbrot=s=320x240:r=15:end_pts=45" -t 2 -pix_fmt yuv420p -c:v libtheora -q:v 3 "$out/video/intro.ogv"
ff -f lavfi -i "color=c=0x2850A0:s=160x120:r=10:d=1,format=yuv420p,geq=lum='if(between(X,N*14,N*14+20)*between(Y,60,100),210,lum(X,Y))':cb='cb(X,Y)':cr='cr(X,Y)'" \
  -c:v libvpx -b:v 200k "$out/video/quest/pane.webm"
# The talking video's conversation: six seconds of a face on the same blue, its mouth
# opening and closing as it speaks, long enough to be listened to or clicked away.
ff -f lavfi -i "color=c=0x2850A0:s=160x120:r=10:d=6,format=yuv420p,geq=lum='if(lt(hypot(X-55,Y-45),9)+lt(hypot(X-105,Y-45),9)+between(X,60,100)*between(Y,76-4*abs(sin(N*0.9)),80+6*abs(sin(N*0.9))),225,lum(X,Y))':cb='cb(X,Y)':cr='cr(X,Y)'" \
  -c:v libvpx -b:v 200k "$out/video/quest/talk.webm"
ff -f lavfi -i "color=c=0x203060:s=320x240:r=10:d=1.5,format=yuv420p,geq=lum='if(between(mod(X+N*24,80),0,10)*between(Y,120,200),200,if(gt(Y,180),60,lum(X,Y)))':cb='cb(X,Y)':cr='cr(X,Y)'" \
  -c:v libvpx -b:v 200k "$out/video/cutscenes/coach_ride_1.webm"
ff -f lavfi -i "color=c=0x3C6432:s=320x240:r=10:d=1.5,format=yuv420p,geq=lum='if(between(abs(X-160),0,20+N*4)*between(Y,100-N*2,200),180,lum(X,Y))':cb='cb(X,Y)':cr='cr(X,Y)'" \
  -c:v libvpx -b:v 200k "$out/video/cutscenes/coach_ride_2.webm"
# The circus office's shell game on the close-up's backdrop, where expressions of X, Y and
# the frame N hold: red thimbles (and the white ball) on their places, 68, 280 and 492
# across a picture 560 wide, 212 px apart, down at 100.
thimble() { # the thimble whose centre is at (X expression, Y expression)
  echo "lt(abs(X-($1)),30)*lt(abs(Y-($2)),38)"
}
shell_game() { # width height seconds frames-a-second thimbles ball output
  ff -f lavfi -i "color=c=black:s=$1x$2:r=$4:d=$3,format=yuv444p,geq=lum='if($5,81,if($6,235,53))':cb='if($5,110,if($6,128,134))':cr='if($5,181,if($6,128,127))',format=yuv420p" \
    -c:v libvpx -b:v 200k "$out/video/quest/$7"
}
# The cover (one second): the three come down on their places, the middle one over the
# ball.
down="20+80*N/9"
shell_game 560 160 1 10 "$(thimble 68 "$down")+$(thimble 280 "$down")+$(thimble 492 "$down")" "lt(hypot(X-280,Y-120),15)" circus_cover.webm
# A shuffle swaps two neighbours, one over the top and one below, clear of each other and
# slowly enough to be followed (1.5 s at 20 frames a second); the third thimble stays where
# it stands, so all three are seen through the swap. The picture is 40 px taller than the
# cover's, 20 above and 20 below, for the arcs.
swap() { # the places of the two neighbours swapped
  local t="N/29"
  echo "$(thimble "$1+212*$t" "120-50*sin(PI*$t)")+$(thimble "$2-212*$t" "120+30*sin(PI*$t)")"
}
shell_game 560 200 1.5 20 "$(swap 68 280)+$(thimble 492 120)" 0 circus_shuffle_l.webm
shell_game 560 200 1.5 20 "$(thimble 68 120)+$(swap 280 492)" 0 circus_shuffle_r.webm
# The opening lifts a thimble off its place.
shell_game 160 120 1 10 "$(thimble 80 "80-60*N/9")" 0 circus_open.webm
ff -f lavfi -i "color=c=0x1E2A1E:s=320x240:r=10:d=3,format=yuv420p,geq=lum='if(lt(abs(X-160),min(N*4,100))*between(Y,40,200),220,if(gt(Y,200),90,lum(X,Y)))':cb='cb(X,Y)':cr='cr(X,Y)'" \
  -c:v libvpx -b:v 200k "$out/video/cutscenes/the_end.webm"
for encoder in "${encoders[@]}"; do
  wait "$encoder"
done
