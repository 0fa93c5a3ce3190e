// ktimagegen: draws simple pictures (PNG, JPEG for a .jpg/.jpeg output, BMP for .bmp) from recipes.
//   ktimagegen [--out-dir DIR] [--font-dir DIR] RECIPE...
//
// A recipe is a text file of one statement per line; blank lines and lines starting
// with "#" are skipped. Statements are drawn in order, each blended over what lies
// beneath. Colours are "#RRGGBB" (opaque) or "#RRGGBBAA". Coordinates are pixels from
// the top-left corner; pixel (x, y) covers the square (x, y) to (x + 1, y + 1).
//
//   output FILE                    required; relative to --out-dir; ".png", ".jpg", ".jpeg" or ".bmp"
//   canvas W H [COLOUR]            required; size (1 to 8192) and first fill (default transparent)
//   quality Q                      JPEG quality 1 to 100 (default 90); JPEG lays alpha over black
//   font FILE                      TrueType font for the text statements after it; relative
//                                  to --font-dir, or to the recipe's folder without one
//   rect X Y W H COLOUR            filled rectangle (whole numbers)
//   frame X Y W H T COLOUR         outline T pixels thick inside the rectangle (whole numbers)
//   ellipse CX CY RX RY COLOUR     filled ellipse or circle, anti-aliased
//   line X1 Y1 X2 Y2 WIDTH COLOUR  anti-aliased line with round ends
//   gradient X Y W H TOP BOTTOM    rectangle shaded from colour TOP (first row) to BOTTOM (last row)
//   text X Y SIZE COLOUR left|center TEXT...
//                                  one line of UTF-8 text at SIZE pixels, kerned; with "left"
//                                  (X, Y) is the top-left of the line box (ascender to
//                                  descender), with "center" its centre; TEXT runs to the
//                                  end of the line
//
// Example:
//   output textures/button.png
//   canvas 200 60
//   gradient 0 0 200 60 #4060C0 #203060
//   frame 0 0 200 60 2 #FFFFFFC0
//   font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
//   text 100 30 24 #FFFFFF center Play
#include <iostream>

#include "tools/imagegen/ImageGenCommand.h"

int main(int argc, char** argv)
{
    return kt::tools::RunImageGen(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
