/*
 * Turns planar YUV rows into four-byte blue, green, red, alpha pixels, with one chroma pair for
 * each block of two columns by one or two rows. Tables built on first use hold the fixed-point
 * share of each sample; a colour is the sum of its shares, shifted down once and clamped by
 * lookup. It can finish the columns a vector step leaves, taking that step's returned column as
 * its start.
 */
#include "graphics/video/YuvRows.h"

namespace kt::graphics {
namespace {

// Fixed point with 13 fractional bits; each product truncated towards zero.
struct SConversionTables {
    int Luma[256];
    int RedFromV[256];
    int GreenFromU[256];
    int GreenFromV[256];
    int BlueFromU[256];
    uint8_t Alpha[256];
    // Blue has the widest sums, from -277 (Y 0, U 0) to 534 (Y 255, U 255), so a lookup needs no
    // range check.
    uint8_t ClampStore[1024]; // indices -320 to 703
    // Points into this object's own ClampStore, so a copied object would still refer to the
    // source's array.
    const uint8_t* Clamp;     // Clamp[i] for i in -320..703

    SConversionTables()
    {
        for (int i = 0; i < 256; ++i) {
            Luma[i] = int((8192 * 1.164 + 0.5) * (i - 16));
            RedFromV[i] = int((8192 * 1.596 + 0.5) * (i - 128));
            GreenFromU[i] = int((8192 * 0.391 + 0.5) * (i - 128));
            GreenFromV[i] = int((8192 * 0.813 + 0.5) * (i - 128));
            BlueFromU[i] = int((8192 * 2.018 + 0.5) * (i - 128));
            Alpha[i] = i <= 16 ? 0 : i >= 235 ? 255 : uint8_t((i - 16) * 255 / 219);
        }
        for (int i = -320; i < 704; ++i)
            ClampStore[i + 320] = uint8_t(i < 0 ? 0 : i > 255 ? 255 : i);
        Clamp = ClampStore + 320;
    }
};

const SConversionTables& Tables()
{
    static const SConversionTables tables;
    return tables;
}

} // namespace

// The start must be even, or the two-column blocks would no longer match the chroma samples.
void ConvertColumnsScalar(const SYuvRowPair& rows, int from)
{
    const SConversionTables& t = Tables();
    const int rowCount = rows.Luma[1] ? 2 : 1;
    for (int x = from; x < rows.Width; x += 2) {
        const int cu = rows.U[x >> 1];
        const int cv = rows.V[x >> 1];
        const int blue = t.BlueFromU[cu];
        const int red = t.RedFromV[cv];
        const int green = t.GreenFromU[cu] + t.GreenFromV[cv];
        // An odd width leaves the last block one pixel wide.
        const int end = x + 1 < rows.Width ? x + 2 : x + 1;
        for (int r = 0; r < rowCount; ++r) {
            for (int column = x; column < end; ++column) {
                uint8_t* p = rows.Out[r] + column * 4;
                const int luma = t.Luma[rows.Luma[r][column]];
                // The shares are summed before the one shift, so rounding happens once: Y 235 with
                // U 128 gives 2088381 >> 13 = 254.
                p[0] = t.Clamp[(luma + blue) >> 13];
                p[1] = t.Clamp[(luma - green) >> 13];
                p[2] = t.Clamp[(luma + red) >> 13];
                if (rows.AlphaBytes == EYuvAlpha::FromMask)
                    p[3] = t.Alpha[rows.Alpha[r][column]];
                else if (rows.AlphaBytes == EYuvAlpha::Opaque)
                    p[3] = 255;
            }
        }
    }
}

} // namespace kt::graphics
