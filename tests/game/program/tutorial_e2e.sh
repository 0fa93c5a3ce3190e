#!/usr/bin/env bash
# The demo's first tutorial note, driven by recorded input on a fixed 16 ms game clock: a
# new game (normal, with the tutorial) shows it by the desk, its white text readable on
# its card (a contrast of at least 4.5 to 1) and nothing of the HUD drawn over it, and the
# workshops' doors are not under the hero's lines at the top. Then
# Menu and Play: the game continues with the note shown again and its rule kept (a
# workshop door does not open before the desk); the desk opens, and after it the door.
# Usage: tutorial_e2e.sh <path of adventure> <path of ktreplay>
set -euo pipefail
program=$(realpath "$1")
tool=$(realpath "$2")

# shellcheck source=../../support/e2e.sh
source "$(dirname "$(realpath "$0")")/../../support/e2e.sh"
# shellcheck source=../../support/replay_run.sh
source "$(dirname "$(realpath "$0")")/../../support/replay_run.sh"
e2e_display "$@"
replay_scratch

# The note's card as the quest places it, and the text's box within it (the HUD writes
# from 50 px inside its sides).
card_x=420 card_y=540 card_w=400 card_h=120

# note_readable NAME: the card in frame NAME holds only its own colour and its text,
# white blended onto it, with a contrast of at least 4.5 to 1 against it.
note_readable() {
  perl - "$tmp/$1.ppm" "$card_x" "$card_y" "$card_w" "$card_h" <<'EOF' || fail "$1: the note is not readable"
use strict;
use warnings;
my ($path, $x0, $y0, $w, $h) = @ARGV;
open(my $file, "<:raw", $path) or die "$path: $!\n";
my $data = do { local $/; <$file> };
my (undef, $size, undef, $pixels) = split /\n/, $data, 4;
my ($width) = split / /, $size;
sub at { my ($x, $y) = @_; return unpack("C3", substr($pixels, 3 * ($y * $width + $x), 3)); }
sub linear { my $c = $_[0] / 255; return $c <= 0.03928 ? $c / 12.92 : (($c + 0.055) / 1.055)**2.4; }
sub luminance { my ($r, $g, $b) = map { linear($_) } @_; return 0.2126 * $r + 0.7152 * $g + 0.0722 * $b; }
sub rgb { return "(" . join(", ", @_) . ")"; }
# The card's own colour, inside its frame at the top left, where no text reaches.
my @card = at($x0 + 12, $y0 + 12);
my @brightest = @card;
my @foreign;
for my $y ($y0 + 8 .. $y0 + $h - 9) {
  for my $x ($x0 + 50 .. $x0 + $w - 51) {
    my @p = at($x, $y);
    @brightest = @p if luminance(@p) > luminance(@brightest);
    # White blended onto the card moves every channel the same share of its way.
    my @shares = sort { $a <=> $b } map { ($p[$_] - $card[$_]) / (255 - $card[$_]) } grep { $card[$_] < 255 } 0 .. 2;
    push @foreign, "($x, $y, " . rgb(@p) . ")" if !@shares || $shares[0] < -0.03 || $shares[-1] - $shares[0] > 0.08;
  }
}
if (@foreign) {
  printf "drawn over the note: %d pixels, first %s on the card %s\n", scalar @foreign, $foreign[0], rgb(@card);
  exit 1;
}
my $ratio = (luminance(@brightest) + 0.05) / (luminance(@card) + 0.05);
if ($ratio < 4.5) {
  printf "text %s on the card %s: contrast %.2f to 1\n", rgb(@brightest), rgb(@card), $ratio;
  exit 1;
}
EOF
}

# A new game: the note by the desk, then a click on the first workshop's door in the
# hall's top strip, which the note's rule refuses.
printf '1500 move 70 55\n1600 down 70 55 left\n1700 up 70 55 left\n3500 move 600 300\n' >"$tmp/new_moves.txt"
into_play choose 2500 "$tmp/new_moves.txt" | replay_file new
run new "$tmp/new.replay"
note_readable new
# The second and third workshops' doors stand below the box of the hero's lines, which
# here says that there is no sound: their middles are seen.
[ "$(pixel "$tmp/new.ppm" 190 120)" = "74 70 98" ] || fail "new: the second workshop's door is hidden: $(pixel "$tmp/new.ppm" 190 120)"
[ "$(pixel "$tmp/new.ppm" 330 120)" = "70 80 106" ] || fail "new: the third workshop's door is hidden: $(pixel "$tmp/new.ppm" 330 120)"
! game_lines | grep -qx "on top: workshop_a" || fail "new: a door opened before the desk: $(game_lines)"

# Menu (the button slides out over the top left corner), Play, and the same click on the
# door; then the desk, closed by a click beside it, and the door again.
{
  printf '1500 move 60 20\n2200 down 60 20 left\n2300 up 60 20 left\n'
  printf '3500 move 512 314\n3600 down 512 314 left\n3700 up 512 314 left\n'
  printf '5500 move 70 55\n5600 down 70 55 left\n5700 up 70 55 left\n7500 move 600 300\n'
} >"$tmp/back_moves.txt"
into_play choose 2500 "$tmp/back_moves.txt" | replay_file back
run back "$tmp/back.replay"
game_lines | grep -q "^loaded the save .*: level level_01, scene hall$" || fail "back: not continued: $(game_lines)"
note_readable back
! game_lines | grep -qx "on top: workshop_a" || fail "back: a door opened before the desk: $(game_lines)"
{
  cat "$tmp/back_moves.txt"
  printf '8000 move 200 500\n8100 down 200 500 left\n8200 up 200 500 left\n'
  printf '9000 move 60 600\n9100 down 60 600 left\n9200 up 60 600 left\n'
  printf '10000 move 70 55\n10100 down 70 55 left\n10200 up 70 55 left\n11500 move 600 300\n'
} >"$tmp/desk_moves.txt"
into_play choose 2500 "$tmp/desk_moves.txt" | replay_file desk
run desk "$tmp/desk.replay"
expected="on top: hall
on top: desk_closeup
on top: hall
on top: workshop_a"
[ "$(game_lines | grep '^on top' | tail -n 4)" = "$expected" ] || fail "desk: scenes shown: $(game_lines)"
echo "tutorial end to end: ok"
