#pragma once
#include <string>

#include "tools/fontgen/FontAtlas.h"

namespace kt::tools {

// The font properties file (XML) of an atlas:
//   <Font Version="2" Padding="left top right bottom" PixHeight="line box height"
//         Baseline="descent" Space="..." LineGap="..." SymbolGap="0">
//     <Char Code="A" Rect="x1 y1 x2 y2" Width="advance" TopOffset="..."/>
//     <Pair Chars="AV" Value="-1"/>
//   </Font>
// Attribute order matters to the reader: Version and Padding come first.
// `source` goes into a comment naming where the font came from.
std::string FontPropertiesXml(const FontAtlas& atlas, const std::string& source);

} // namespace kt::tools
