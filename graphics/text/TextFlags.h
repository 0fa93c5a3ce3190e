#pragma once
#include <cstdint>

namespace kt::graphics {

// The text layout flags: one 32-bit word shared by the renderer, the widgets and the
// clip text element. At most one horizontal and one vertical alignment may be set.
enum ETextFlags : uint32_t {
    TextMeasure = 0x1,      // alignment cleared, no word wrap
    TextWrapMode2 = 0x2,    // wrapping modes that exclude word wrap;
    TextWrapMode4 = 0x4,    // no further effect on the layout
    TextWordWrap = 0x8,     // at the layout rectangle's width
    TextAlignLeft = 0x20,   // the default
    TextAlignCentre = 0x40,
    TextAlignRight = 0x80,
    TextJustify = 0x800,    // widen the whitespace of each line
    TextAlignTop = 0x100,   // the default
    TextAlignMiddle = 0x200,
    TextAlignBottom = 0x400,
    TextUnderline = 0x1000,
    TextStrikeThrough = 0x2000,

    TextHorizontalMask = TextAlignLeft | TextAlignCentre | TextAlignRight | TextJustify,
    TextVerticalMask = TextAlignTop | TextAlignMiddle | TextAlignBottom,
    TextAlignmentMask = TextHorizontalMask | TextVerticalMask,
};

} // namespace kt::graphics
