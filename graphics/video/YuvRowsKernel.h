#pragma once
// The colour conversion in 16-bit lanes, exact to the scalar tables, written once over
// a set of vector operations (V) that act on 128-bit lanes: a wider register is that
// many 128-bit conversions side by side. Each instruction set defines its V in an
// unnamed namespace of its own file, so the code made for one never serves another.
//
// Each table value is trunc(c x n) for a constant c = A + f (whole part A, fraction f)
// and a sample n; floor(f x |n|) is the high half of |n| x M with M = ceil(f x 65536),
// exact over the tables' ranges. (Y + C) >> 13 is taken as the sum of the two values'
// high parts (value >> 13) plus the carry of their low parts (value & 8191), which keeps
// every step inside 16 bits except the chroma products, formed in 32 bits once per 2 x 2
// block. The tests compare every path with the scalar one over every (Y, U, V) triple.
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

    // A value as high part (value >> 13) and low part (value & 8191).
    struct STerm {
        R High;
        R Low;
    };

    static STerm Split(R low32, R high32)
    {
        const R mask = V::Set32(8191);
        return {V::Packs32(V::template Srai32<13>(low32), V::template Srai32<13>(high32)),
                V::Packs32(V::And(low32, mask), V::And(high32, mask))};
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

    // Luma Y[y] = trunc(9535.988 x k), k = y - 16, written 9536 k + e with e = sign(k) x
    // floor(0.988 |k|) - k in -3..1; 9536 = 8192 + 64 x 21 gives the high part
    // k + ((21 k + (e >> 6)) >> 7) and the low part (9536 k + e) & 8191 (16-bit wrap).
    static STerm LumaTerm(R y)
    {
        const R k = V::Sub16(y, V::Set16(16));
        const R e = V::Sub16(SignedFraction(k, 64750), k);
        const R high = V::Add16(
            k, V::template Srai16<7>(V::Add16(V::Mullo16(k, V::Set16(21)), V::template Srai16<6>(e))));
        const R low = V::And(V::Add16(V::Mullo16(k, V::Set16(9536)), e), V::Set16(8191));
        return {high, low};
    }

    // (Y + C) >> 13 before the saturating pack: high parts plus the low parts' carry.
    static R Channel(const STerm& luma, const STerm& chroma)
    {
        return V::Add16(V::Add16(luma.High, chroma.High), V::template Srli16<13>(V::Add16(luma.Low, chroma.Low)));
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

    template <bool WithAlpha>
    static void ConvertRow(const uint8_t* luma, const uint8_t* alpha, uint8_t* out, const SChroma& chroma)
    {
        const R y = V::LoadLuma(luma);
        const R a = WithAlpha ? V::LoadLuma(alpha) : V::Zero();
        R groups[4];
        for (int half = 0; half < 2; ++half) {
            const STerm term = LumaTerm(half == 0 ? V::Unpacklo8(y, V::Zero()) : V::Unpackhi8(y, V::Zero()));
            const R alphaLanes =
                WithAlpha ? AlphaOf(half == 0 ? V::Unpacklo8(a, V::Zero()) : V::Unpackhi8(a, V::Zero())) : V::Zero();
            Interleave(Channel(term, Widen(chroma.Blue, half)), Channel(term, Widen(chroma.Green, half)),
                       Channel(term, Widen(chroma.Red, half)), alphaLanes, groups + 2 * half);
        }
        if (!WithAlpha) {
            // The opaque conversion keeps the alpha bytes that are there.
            R old[4];
            V::LoadPixels(out, old);
            const R keep = V::Set32(static_cast<int>(0xFF000000u));
            for (R& group : groups)
                group = V::Or(V::AndNot(keep, group), V::And(keep, old[&group - groups]));
        }
        V::StorePixels(out, groups);
    }

    template <bool WithAlpha>
    static int Convert(const SYuvRowPair& rows, int from)
    {
        int x = from;
        for (; x + V::kColumns <= rows.Width; x += V::kColumns) {
            const SChroma chroma = ChromaTerms(rows.U + x / 2, rows.V + x / 2);
            for (int r = 0; r < 2 && rows.Luma[r]; ++r)
                ConvertRow<WithAlpha>(rows.Luma[r] + x, WithAlpha ? rows.Alpha[r] + x : nullptr, rows.Out[r] + x * 4,
                                      chroma);
        }
        return x;
    }

    // From an even column, as many columns as whole steps cover; returns where it stopped.
    static int ConvertColumns(const SYuvRowPair& rows, int from)
    {
        return rows.Alpha[0] ? Convert<true>(rows, from) : Convert<false>(rows, from);
    }
};

} // namespace kt::graphics
