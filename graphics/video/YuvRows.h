#pragma once
#include <cstdint>

namespace kt::graphics {

// Two luma rows that share one chroma row, with their output rows (packed, four bytes a
// pixel: blue, green, red, alpha). A last row without a partner has null second rows.
// Alpha rows are null for the opaque conversion, which leaves the alpha byte as it is.
struct SYuvRowPair {
    const uint8_t* Luma[2];
    const uint8_t* Alpha[2];
    const uint8_t* U;
    const uint8_t* V;
    uint8_t* Out[2];
    int Width;
};

// The conversion's own integer tables, one column at a time, from an even column to the
// end of the rows. Every other path must give exactly these bytes.
void ConvertColumnsScalar(const SYuvRowPair& rows, int from);

// The same with vector instructions, from an even column for as many columns as whole
// steps cover (16 columns a step in SSE2, 32 in AVX2); each returns the column where it
// stopped, which is `from` where the build has no such path.
int ConvertColumnsSse2(const SYuvRowPair& rows, int from);
int ConvertColumnsAvx2(const SYuvRowPair& rows, int from);
// The AVX2 step was built (it still runs only where the processor has AVX2).
extern const bool kYuvAvx2Built;

} // namespace kt::graphics
