// The conversion's 32-column step in AVX2: two 16-column steps side by side, one in
// each 128-bit half. This file alone is built for AVX2; it runs only where the
// processor reports it.
#include "graphics/video/YuvRows.h"

#if defined(__AVX2__)
#include "graphics/video/YuvRowsKernel.h"

#include <immintrin.h>

namespace kt::graphics {
namespace {

struct SAvx2Ops {
    using Reg = __m256i;
    static constexpr int kColumns = 32;

    static Reg Zero() { return _mm256_setzero_si256(); }
    static Reg Set16(int v) { return _mm256_set1_epi16(static_cast<short>(v)); }
    static Reg Set32(int v) { return _mm256_set1_epi32(v); }
    static Reg LoadLuma(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    // Eight samples for each half's 16 columns, at the bottom of each half.
    static Reg LoadChroma(const uint8_t* p)
    {
        const __m128i first = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
        const __m128i second = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 8));
        return _mm256_inserti128_si256(_mm256_castsi128_si256(first), second, 1);
    }
    static Reg Load(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    static void Store(uint8_t* p, Reg v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
    // Group i holds pixels 4i..4i+3 in the low half and 16+4i.. in the high one; in
    // memory order each register holds eight neighbours.
    static void ToMemoryOrder(Reg* groups)
    {
        const Reg a = groups[0], b = groups[1], c = groups[2], d = groups[3];
        groups[0] = _mm256_permute2x128_si256(a, b, 0x20);
        groups[1] = _mm256_permute2x128_si256(c, d, 0x20);
        groups[2] = _mm256_permute2x128_si256(a, b, 0x31);
        groups[3] = _mm256_permute2x128_si256(c, d, 0x31);
    }
    // The colours of the first with the alpha bytes of the second.
    static Reg KeepAlpha(Reg colours, Reg old)
    {
        return _mm256_blendv_epi8(colours, old, _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
    }
    static Reg Add16(Reg a, Reg b) { return _mm256_add_epi16(a, b); }
    static Reg Sub16(Reg a, Reg b) { return _mm256_sub_epi16(a, b); }
    static Reg Add32(Reg a, Reg b) { return _mm256_add_epi32(a, b); }
    static Reg Sub32(Reg a, Reg b) { return _mm256_sub_epi32(a, b); }
    static Reg And(Reg a, Reg b) { return _mm256_and_si256(a, b); }
    static Reg AndNot(Reg a, Reg b) { return _mm256_andnot_si256(a, b); }
    static Reg Xor(Reg a, Reg b) { return _mm256_xor_si256(a, b); }
    template <int N>
    static Reg Srai16(Reg a) { return _mm256_srai_epi16(a, N); }
    template <int N>
    static Reg Srli16(Reg a) { return _mm256_srli_epi16(a, N); }
    template <int N>
    static Reg Srai32(Reg a) { return _mm256_srai_epi32(a, N); }
    static Reg MulhiU16(Reg a, Reg b) { return _mm256_mulhi_epu16(a, b); }
    static Reg Mullo16(Reg a, Reg b) { return _mm256_mullo_epi16(a, b); }
    static Reg Cmpeq16(Reg a, Reg b) { return _mm256_cmpeq_epi16(a, b); }
    static Reg Cmpgt16(Reg a, Reg b) { return _mm256_cmpgt_epi16(a, b); }
    static Reg Min16(Reg a, Reg b) { return _mm256_min_epi16(a, b); }
    static Reg Max16(Reg a, Reg b) { return _mm256_max_epi16(a, b); }
    static Reg Madd16(Reg a, Reg b) { return _mm256_madd_epi16(a, b); }
    static Reg Packs32(Reg a, Reg b) { return _mm256_packs_epi32(a, b); }
    static Reg Packus16(Reg a, Reg b) { return _mm256_packus_epi16(a, b); }
    static Reg Unpacklo8(Reg a, Reg b) { return _mm256_unpacklo_epi8(a, b); }
    static Reg Unpackhi8(Reg a, Reg b) { return _mm256_unpackhi_epi8(a, b); }
    static Reg Unpacklo16(Reg a, Reg b) { return _mm256_unpacklo_epi16(a, b); }
    static Reg Unpackhi16(Reg a, Reg b) { return _mm256_unpackhi_epi16(a, b); }
};

} // namespace

int ConvertColumnsAvx2(const SYuvRowPair& rows, int from) { return SYuvKernel<SAvx2Ops>::ConvertColumns(rows, from); }

const bool kYuvAvx2Built = true;

} // namespace kt::graphics

#else

namespace kt::graphics {

int ConvertColumnsAvx2(const SYuvRowPair&, int from) { return from; }

const bool kYuvAvx2Built = false;

} // namespace kt::graphics

#endif
