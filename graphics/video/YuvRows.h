#pragma once
#include "graphics/video/YuvConversion.h"

#include <cstdint>

namespace kt::graphics {

// Two luma rows that share one chroma row, with their output rows (packed, four bytes a
// pixel: blue, green, red, alpha). A last row without a partner has null second rows.
// Alpha rows are read only when the alpha bytes come from a mask.
struct SYuvRowPair {
    const uint8_t* Luma[2];
    const uint8_t* Alpha[2];
    const uint8_t* U;
    const uint8_t* V;
    uint8_t* Out[2];
    int Width;
    EYuvAlpha AlphaBytes;
};

// The conversion's own integer tables, one column at a time, from an even column to the
// end of the rows. Every other path must give exactly these bytes.
void ConvertColumnsScalar(const SYuvRowPair& rows, int from);

// The same with vector instructions, from an even column for as many columns as whole
// steps cover (16 columns a step in SSE2, 32 in AVX2, 64 in AVX-512BW); each returns the
// column where it stopped, which is `from` where the build has no such path.
int ConvertColumnsSse2(const SYuvRowPair& rows, int from);
int ConvertColumnsAvx2(const SYuvRowPair& rows, int from);
int ConvertColumnsAvx512(const SYuvRowPair& rows, int from);
// The wider steps were built (each still runs only where the processor has it).
extern const bool kYuvAvx2Built;
extern const bool kYuvAvx512Built;

} // namespace kt::graphics
