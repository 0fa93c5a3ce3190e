// The conversion's 16-column step in SSE2, which every x86-64 processor has.
#include "graphics/video/YuvRows.h"

#if defined(__SSE2__)
#include "graphics/video/YuvRowsKernel.h"

#include <emmintrin.h>

namespace kt::graphics {
namespace {

// Maps the kernel's operations onto one 128-bit lane, so a step fills four registers of four
// pixels for each row.
struct SSse2Ops {
    using Reg = __m128i;
    static constexpr int kColumns = 16;

    static Reg Zero() { return _mm_setzero_si128(); }
    // Multipliers above 32767, such as 62653, turn negative in the cast but keep their bits, which
    // MulhiU16 reads as unsigned.
    static Reg Set16(int v) { return _mm_set1_epi16(static_cast<short>(v)); }
    static Reg Set32(int v) { return _mm_set1_epi32(v); }
    static Reg LoadLuma(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    // Reads just the eight samples that 16 columns share; a full 16-byte load could run past the
    // end of the chroma row.
    static Reg LoadChroma(const uint8_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }
    static Reg Load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static void Store(uint8_t* p, Reg v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
    // Four pixels a group, already in memory order.
    static void ToMemoryOrder(Reg*) {}
    // The colours of the first (whose alpha bytes are 0) with the alpha bytes of the second.
    static Reg KeepAlpha(Reg colours, Reg old)
    {
        // The OR works because ConvertRow leaves the alpha lanes at zero under Keep; the mask
        // picks byte 3 of each pixel.
        return _mm_or_si128(colours, _mm_and_si128(old, _mm_set1_epi32(static_cast<int>(0xFF000000u))));
    }
    static Reg Add16(Reg a, Reg b) { return _mm_add_epi16(a, b); }
    static Reg Sub16(Reg a, Reg b) { return _mm_sub_epi16(a, b); }
    static Reg Add32(Reg a, Reg b) { return _mm_add_epi32(a, b); }
    static Reg Sub32(Reg a, Reg b) { return _mm_sub_epi32(a, b); }
    static Reg And(Reg a, Reg b) { return _mm_and_si128(a, b); }
    // Inverts the first operand, so the order matters: Split passes the value and then 8191, and a
    // value of 1 gives 8190.
    static Reg AndNot(Reg a, Reg b) { return _mm_andnot_si128(a, b); }
    static Reg Xor(Reg a, Reg b) { return _mm_xor_si128(a, b); }
    template <int N>
    static Reg Srai16(Reg a) { return _mm_srai_epi16(a, N); }
    template <int N>
    static Reg Srli16(Reg a) { return _mm_srli_epi16(a, N); }
    template <int N>
    static Reg Srai32(Reg a) { return _mm_srai_epi32(a, N); }
    static Reg MulhiU16(Reg a, Reg b) { return _mm_mulhi_epu16(a, b); }
    static Reg Mullo16(Reg a, Reg b) { return _mm_mullo_epi16(a, b); }
    // A true lane is all ones, which is -1 as a number; the kernel adds or subtracts it as a
    // correction of one.
    static Reg Cmpeq16(Reg a, Reg b) { return _mm_cmpeq_epi16(a, b); }
    static Reg Cmpgt16(Reg a, Reg b) { return _mm_cmpgt_epi16(a, b); }
    static Reg Min16(Reg a, Reg b) { return _mm_min_epi16(a, b); }
    static Reg Max16(Reg a, Reg b) { return _mm_max_epi16(a, b); }
    // Gives whole x m + fraction in each 32-bit lane: for blue with m = 2, 2 x 16531 + 1 = 33063.
    static Reg Madd16(Reg a, Reg b) { return _mm_madd_epi16(a, b); }
    static Reg Packs32(Reg a, Reg b) { return _mm_packs_epi32(a, b); }
    // Saturation to 0..255 does here what the clamp table does in the scalar path.
    static Reg Packus16(Reg a, Reg b) { return _mm_packus_epi16(a, b); }
    static Reg Unpacklo8(Reg a, Reg b) { return _mm_unpacklo_epi8(a, b); }
    static Reg Unpackhi8(Reg a, Reg b) { return _mm_unpackhi_epi8(a, b); }
    static Reg Unpacklo16(Reg a, Reg b) { return _mm_unpacklo_epi16(a, b); }
    static Reg Unpackhi16(Reg a, Reg b) { return _mm_unpackhi_epi16(a, b); }
};

} // namespace

// For width 70 from column 0 it returns 64, leaving six columns for the caller to finish.
int ConvertColumnsSse2(const SYuvRowPair& rows, int from) { return SYuvKernel<SSse2Ops>::ConvertColumns(rows, from); }

} // namespace kt::graphics

#else

namespace kt::graphics {

// Returning the start unchanged tells the caller that no column was converted.
int ConvertColumnsSse2(const SYuvRowPair&, int from) { return from; }

} // namespace kt::graphics

#endif
