#pragma once
// The colour conversion in 16-bit lanes, exact to the scalar tables, written once over
// a set of vector operations (V) that act on 128-bit lanes: a wider register is that
// many 128-bit conversions side by side. Each instruction set defines its V in an
// unnamed namespace of its own file, so the code made for one never serves another.
//
// Each chroma table value is trunc(c x n) for a constant c = A + f (whole part A,
// fraction f) and a sample n; floor(f x |n|) is the high half of |n| x M with
// M = ceil(f x 65536), exact over the tables' ranges. (Y + C) >> 13 is taken as the sum
// of the two values' high parts (value >> 13) plus the carry of their low parts
// (value & 8191), the carry being Ylow > 8191 - Clow, which keeps every step inside
// 16 bits except the chroma products, formed in 32 bits once per 2 x 2 block. The
// tests compare every path with the scalar one over every (Y, U, V) triple.
#include "graphics/video/YuvRows.h"

#include <cstdint>

namespace kt::graphics {

template <typename V>
struct SYuvKernel {
    using R = typename V::Reg;

    // sign(n) x floor(f x |n|) for the fraction multiplier M.
    static R SignedFraction(R n, int multiplier)
    {
        const R sign = V::template Srai16<15>(n);
        const R magnitude = V::Sub16(V::Xor(n, sign), sign);
        const R fraction = V::MulhiU16(magnitude, V::Set16(multiplier));
        return V::Sub16(V::Xor(fraction, sign), sign);
    }

    // A luma value as high part (value >> 13) + kLumaBias and low part (value & 8191);
    // a chroma value as high part (value >> 13) - kLumaBias and 8191 - (value & 8191),
    // so that a carry of the low parts is one signed comparison.
    struct STerm {
        R High;
        R Low;
    };
    static constexpr int kLumaBias = 19;

    static STerm Split(R low32, R high32)
    {
        const R mask = V::Set32(8191);
        return {V::Sub16(V::Packs32(V::template Srai32<13>(low32), V::template Srai32<13>(high32)),
                         V::Set16(kLumaBias)),
                V::Packs32(V::AndNot(low32, mask), V::AndNot(high32, mask))};
    }

    // trunc(c x m) for chroma m = sample - 128 in 32-bit lanes (first and last four of
    // each 128-bit lane): A x m + sign(m) x floor(f x |m|), one multiply-add per pair.
    static void ChromaProduct(R m, int whole, int multiplier, R& low32, R& high32)
    {
        const R fraction = SignedFraction(m, multiplier);
        const R factors = V::Set32(whole | (1 << 16));
        low32 = V::Madd16(V::Unpacklo16(m, fraction), factors);
        high32 = V::Madd16(V::Unpackhi16(m, fraction), factors);
    }

    struct SChroma {
        STerm Blue, Green, Red; // green holds -(Ug + Vg)
    };

    static SChroma ChromaTerms(const uint8_t* u, const uint8_t* v)
    {
        const R mu = V::Sub16(V::Unpacklo8(V::LoadChroma(u), V::Zero()), V::Set16(128));
        const R mv = V::Sub16(V::Unpacklo8(V::LoadChroma(v), V::Zero()), V::Set16(128));
        R lo, hi, gulo, guhi, gvlo, gvhi;
        SChroma chroma;
        ChromaProduct(mu, 16531, 62653, lo, hi); // 8192 x 2.018 + 0.5
        chroma.Blue = Split(lo, hi);
        ChromaProduct(mv, 13074, 61080, lo, hi); // 8192 x 1.596 + 0.5
        chroma.Red = Split(lo, hi);
        ChromaProduct(mu, 3203, 37487, gulo, guhi); // 8192 x 0.391 + 0.5
        ChromaProduct(mv, 6660, 39060, gvlo, gvhi); // 8192 x 0.813 + 0.5
        chroma.Green = Split(V::Sub32(V::Zero(), V::Add32(gulo, gvlo)), V::Sub32(V::Zero(), V::Add32(guhi, gvhi)));
        return chroma;
    }

    // Each chroma lane of one half (0: lanes 0-3, 1: lanes 4-7) for two neighbouring pixels.
    static STerm Widen(const STerm& term, int half)
    {
        if (half == 0)
            return {V::Unpacklo16(term.High, term.High), V::Unpacklo16(term.Low, term.Low)};
        return {V::Unpackhi16(term.High, term.High), V::Unpackhi16(term.Low, term.Low)};
    }

    // Luma Y[y] = trunc(9535.988 x k), k = y - 16, is 9536 k - h with h = floor((y + 66)
    // / 83) - (y < 16) (0 to 3, -1 below 16). Since 9536 = 64 x 149, Y >> 13 + kLumaBias
    // is (149 y + 48) >> 7, less one at y = 144, where 9536 k is a whole multiple of 8192
    // and h takes it below; the low part is (9536 k - h) & 8191 in 16-bit wrap.
    static STerm LumaTerm(R y)
    {
        const R high = V::Add16(V::template Srli16<7>(V::Add16(V::Mullo16(y, V::Set16(149)), V::Set16(48))),
                                V::Cmpeq16(y, V::Set16(144)));
        const R h = V::Add16(V::MulhiU16(V::Add16(y, V::Set16(66)), V::Set16(790)), V::Cmpgt16(V::Set16(16), y));
        const R k = V::Sub16(y, V::Set16(16));
        const R low = V::And(V::Sub16(V::Mullo16(k, V::Set16(9536)), h), V::Set16(8191));
        return {high, low};
    }

    // (Y + C) >> 13 before the saturating pack: high parts plus the low parts' carry.
    static R Channel(const STerm& luma, const STerm& chroma)
    {
        return V::Sub16(V::Add16(luma.High, chroma.High), V::Cmpgt16(luma.Low, chroma.Low));
    }

    // A[a] = 0 up to 16, (a - 16) x 255 / 219 to 234, 255 from 235: the clamp of a - 16
    // to 0..219 covers both ends; the division is a multiply by 19153 / 2^22.
    static R AlphaOf(R a)
    {
        const R n = V::Min16(V::Max16(V::Sub16(a, V::Set16(16)), V::Zero()), V::Set16(219));
        return V::template Srli16<6>(V::MulhiU16(V::Mullo16(n, V::Set16(255)), V::Set16(19153)));
    }

    // Pixel groups 2 half and 2 half + 1 (four pixels each per 128-bit lane) as blue,
    // green, red, alpha bytes.
    static void Interleave(R blue, R green, R red, R alpha, R* groups)
    {
        const R br = V::Packus16(blue, red);
        const R ga = V::Packus16(green, alpha);
        const R bg = V::Unpacklo8(br, ga);
        const R ra = V::Unpackhi8(br, ga);
        groups[0] = V::Unpacklo16(bg, ra);
        groups[1] = V::Unpackhi16(bg, ra);
    }

    template <EYuvAlpha Alpha>
    static void ConvertRow(const uint8_t* luma, const uint8_t* alpha, uint8_t* out, const SChroma& chroma)
    {
        const R y = V::LoadLuma(luma);
        const R a = Alpha == EYuvAlpha::FromMask ? V::LoadLuma(alpha) : V::Zero();
        R groups[4];
        for (int half = 0; half < 2; ++half) {
            const STerm term = LumaTerm(half == 0 ? V::Unpacklo8(y, V::Zero()) : V::Unpackhi8(y, V::Zero()));
            R alphaLanes = V::Zero();
            if constexpr (Alpha == EYuvAlpha::FromMask)
                alphaLanes = AlphaOf(half == 0 ? V::Unpacklo8(a, V::Zero()) : V::Unpackhi8(a, V::Zero()));
            else if constexpr (Alpha == EYuvAlpha::Opaque)
                alphaLanes = V::Set16(255);
            Interleave(Channel(term, Widen(chroma.Blue, half)), Channel(term, Widen(chroma.Green, half)),
                       Channel(term, Widen(chroma.Red, half)), alphaLanes, groups + 2 * half);
        }
        V::ToMemoryOrder(groups);
        for (int i = 0; i < 4; ++i) {
            uint8_t* at = out + i * int(sizeof(R));
            // Only the conversion that keeps the alpha bytes reads the frame.
            if constexpr (Alpha == EYuvAlpha::Keep)
                V::Store(at, V::KeepAlpha(groups[i], V::Load(at)));
            else
                V::Store(at, groups[i]);
        }
    }

    // The row count is a template argument so that the loop has no branch inside and
    // the compiler keeps its constants out of it.
    template <EYuvAlpha Alpha, int RowCount>
    static int Convert(const SYuvRowPair& rows, int from)
    {
        const SYuvRowPair r = rows;
        int x = from;
        for (; x + V::kColumns <= r.Width; x += V::kColumns) {
            const SChroma chroma = ChromaTerms(r.U + x / 2, r.V + x / 2);
            for (int row = 0; row < RowCount; ++row)
                ConvertRow<Alpha>(r.Luma[row] + x, Alpha == EYuvAlpha::FromMask ? r.Alpha[row] + x : nullptr,
                                  r.Out[row] + x * 4, chroma);
        }
        return x;
    }

    template <EYuvAlpha Alpha>
    static int Convert(const SYuvRowPair& rows, int from)
    {
        return rows.Luma[1] ? Convert<Alpha, 2>(rows, from) : Convert<Alpha, 1>(rows, from);
    }

    // From an even column, as many columns as whole steps cover; returns where it stopped.
    static int ConvertColumns(const SYuvRowPair& rows, int from)
    {
        switch (rows.AlphaBytes) {
        case EYuvAlpha::Keep:
            return Convert<EYuvAlpha::Keep>(rows, from);
        case EYuvAlpha::Opaque:
            return Convert<EYuvAlpha::Opaque>(rows, from);
        case EYuvAlpha::FromMask:
            return Convert<EYuvAlpha::FromMask>(rows, from);
        }
        return from;
    }
};

} // namespace kt::graphics
