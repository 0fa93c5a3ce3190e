// The conversion's 64-column step in AVX-512BW: four 16-column steps side by side, one in
// each 128-bit lane. This file alone is built for AVX-512BW; it runs only where the
// processor reports it.
#include "graphics/video/YuvRows.h"

#if defined(__AVX512BW__)
#include "graphics/video/YuvRowsKernel.h"

#include <immintrin.h>

namespace kt::graphics {
namespace {

struct SAvx512Ops {
    using Reg = __m512i;
    static constexpr int kColumns = 64;

    static Reg Zero() { return _mm512_setzero_si512(); }
    static Reg Set16(int v) { return _mm512_set1_epi16(static_cast<short>(v)); }
    static Reg Set32(int v) { return _mm512_set1_epi32(v); }
    static Reg LoadLuma(const uint8_t* p) { return _mm512_loadu_si512(p); }
    // Eight samples for each lane's 16 columns, at the bottom of each lane.
    static Reg LoadChroma(const uint8_t* p)
    {
        const __m256i samples = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        return _mm512_permutexvar_epi64(_mm512_set_epi64(3, 3, 2, 2, 1, 1, 0, 0), _mm512_castsi256_si512(samples));
    }
    static Reg Load(const uint8_t* p) { return _mm512_loadu_si512(p); }
    static void Store(uint8_t* p, Reg v) { _mm512_storeu_si512(p, v); }
    // Group i holds pixels 16j+4i..16j+4i+3 in lane j; in memory order register j holds
    // lane j of every group (a 4 x 4 transpose of lanes).
    static void ToMemoryOrder(Reg* groups)
    {
        const Reg low01 = _mm512_shuffle_i64x2(groups[0], groups[1], 0x44);
        const Reg low23 = _mm512_shuffle_i64x2(groups[2], groups[3], 0x44);
        const Reg high01 = _mm512_shuffle_i64x2(groups[0], groups[1], 0xEE);
        const Reg high23 = _mm512_shuffle_i64x2(groups[2], groups[3], 0xEE);
        groups[0] = _mm512_shuffle_i64x2(low01, low23, 0x88);
        groups[1] = _mm512_shuffle_i64x2(low01, low23, 0xDD);
        groups[2] = _mm512_shuffle_i64x2(high01, high23, 0x88);
        groups[3] = _mm512_shuffle_i64x2(high01, high23, 0xDD);
    }
    // The colours of the first with the alpha bytes of the second.
    static Reg KeepAlpha(Reg colours, Reg old)
    {
        return _mm512_mask_blend_epi8(static_cast<__mmask64>(0x8888888888888888ull), colours, old);
    }
    static Reg Add16(Reg a, Reg b) { return _mm512_add_epi16(a, b); }
    static Reg Sub16(Reg a, Reg b) { return _mm512_sub_epi16(a, b); }
    static Reg Add32(Reg a, Reg b) { return _mm512_add_epi32(a, b); }
    static Reg Sub32(Reg a, Reg b) { return _mm512_sub_epi32(a, b); }
    static Reg And(Reg a, Reg b) { return _mm512_and_si512(a, b); }
    static Reg AndNot(Reg a, Reg b) { return _mm512_andnot_si512(a, b); }
    static Reg Xor(Reg a, Reg b) { return _mm512_xor_si512(a, b); }
    template <int N>
    static Reg Srai16(Reg a) { return _mm512_srai_epi16(a, N); }
    template <int N>
    static Reg Srli16(Reg a) { return _mm512_srli_epi16(a, N); }
    template <int N>
    static Reg Srai32(Reg a) { return _mm512_srai_epi32(a, N); }
    static Reg MulhiU16(Reg a, Reg b) { return _mm512_mulhi_epu16(a, b); }
    static Reg Mullo16(Reg a, Reg b) { return _mm512_mullo_epi16(a, b); }
    // Comparisons give masks here; the kernel wants lanes of all ones.
    static Reg Cmpeq16(Reg a, Reg b) { return _mm512_movm_epi16(_mm512_cmpeq_epi16_mask(a, b)); }
    static Reg Cmpgt16(Reg a, Reg b) { return _mm512_movm_epi16(_mm512_cmpgt_epi16_mask(a, b)); }
    static Reg Min16(Reg a, Reg b) { return _mm512_min_epi16(a, b); }
    static Reg Max16(Reg a, Reg b) { return _mm512_max_epi16(a, b); }
    static Reg Madd16(Reg a, Reg b) { return _mm512_madd_epi16(a, b); }
    static Reg Packs32(Reg a, Reg b) { return _mm512_packs_epi32(a, b); }
    static Reg Packus16(Reg a, Reg b) { return _mm512_packus_epi16(a, b); }
    static Reg Unpacklo8(Reg a, Reg b) { return _mm512_unpacklo_epi8(a, b); }
    static Reg Unpackhi8(Reg a, Reg b) { return _mm512_unpackhi_epi8(a, b); }
    static Reg Unpacklo16(Reg a, Reg b) { return _mm512_unpacklo_epi16(a, b); }
    static Reg Unpackhi16(Reg a, Reg b) { return _mm512_unpackhi_epi16(a, b); }
};

} // namespace

int ConvertColumnsAvx512(const SYuvRowPair& rows, int from)
{
    return SYuvKernel<SAvx512Ops>::ConvertColumns(rows, from);
}

const bool kYuvAvx512Built = true;

} // namespace kt::graphics

#else

namespace kt::graphics {

int ConvertColumnsAvx512(const SYuvRowPair&, int from) { return from; }

const bool kYuvAvx512Built = false;

} // namespace kt::graphics

#endif
