#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace kt::tools {

// ktfontgen: makes a bitmap font from a TrueType font.
//   ktfontgen --font FILE.ttf --size PIXELS --name NAME [--out-dir DIR] [--padding N]
//             [--charset RANGES] [--extra-chars TEXT]
// Writes DIR/NAME.png (white glyphs, alpha = coverage) and DIR/NAME.xml (the font
// properties file). RANGES replaces the default character set, e.g. "32-126,0xA0-0xFF,
// U+20AC"; TEXT adds the characters of a UTF-8 text. Returns the exit code: 0 done,
// 1 failed, 2 bad command line.
int RunFontGen(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace kt::tools
