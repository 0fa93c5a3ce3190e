#pragma once
#include "graphics/text/FontProperties.h"

#include <cstdint>
#include <memory>

namespace kt::graphics {

// Gives every glyph its UV rectangle on a texture of the given size, then stores the
// space glyph (the font's space advance, nothing to draw, no kerning; it replaces any
// glyph the file gave for code 32) and the line-feed glyph (advance 0, nothing to draw).
// A texture without a size gives zero UVs and a warning.
void BindFontTexture(CFontProperties& properties, int textureWidth, int textureHeight);

// The glyph block of the record, sized for every recorded pair (pairs that end in a
// code without a glyph, or repeat another, leave zero bytes at the end). Advances and
// top offsets keep their low byte and kerning values their low 16 bits, as the format
// stores them; a value that does not fit is logged.
std::unique_ptr<uint32_t[]> BuildFontBlock(const CFontProperties& properties, uint32_t& size);

} // namespace kt::graphics
