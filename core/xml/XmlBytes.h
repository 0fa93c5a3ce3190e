#pragma once
#include <array>
#include <cstdint>

namespace kt::core {

// Byte classes shared by the XML parser and its entity decoder.
enum XmlByteClass : uint8_t {
    kXmlNameByte = 1,   // A-Z a-z 0-9 _
    kXmlTagEndByte = 2, // "/" ">"
    kXmlQuoteByte = 4,  // double and single quote
    kXmlAmpByte = 8,    // "&"
    kXmlLeadByte = 16,  // starts a UTF-8 sequence of two bytes or more
    kXmlOpenByte = 32,  // "<"
};

constexpr std::array<uint8_t, 256> MakeXmlByteClasses() {
    std::array<uint8_t, 256> table{};
    for (int c = 0; c < 256; ++c) {
        uint8_t bits = 0;
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')
            bits |= kXmlNameByte;
        if (c == '/' || c == '>')
            bits |= kXmlTagEndByte;
        if (c == '"' || c == '\'')
            bits |= kXmlQuoteByte;
        if (c == '&')
            bits |= kXmlAmpByte;
        if (c >= 0xC2 && c <= 0xF4)
            bits |= kXmlLeadByte;
        if (c == '<')
            bits |= kXmlOpenByte;
        table[c] = bits;
    }
    return table;
}

inline constexpr std::array<uint8_t, 256> kXmlByteClasses = MakeXmlByteClasses();

// Length of the UTF-8 sequence a byte starts; stray and invalid bytes count as one.
constexpr uint32_t XmlSequenceLength(uint8_t lead) {
    if (lead < 0xC2 || lead > 0xF4)
        return 1;
    if (lead <= 0xDF)
        return 2;
    return lead <= 0xEF ? 3 : 4;
}

// Bytes to step from a lead byte without passing the end of a run of `left` bytes.
constexpr uint32_t XmlClampedStep(uint8_t lead, uint32_t left) {
    const uint32_t step = XmlSequenceLength(lead);
    return step < left ? step : left;
}

// Whether a scan for bytes whose class has (kStopOnMatch) or lacks (!kStopOnMatch) a
// bit of `mask` stops at `byte`.
template <bool kStopOnMatch>
constexpr bool XmlScanStops(uint8_t byte, uint8_t mask) {
    return ((kXmlByteClasses[byte] & mask) != 0) == kStopOnMatch;
}

// First byte of [p, end) where the scan stops, or end. Unrolled: names and values are
// short, and a bounds check per byte costs as much as the lookup.
template <bool kStopOnMatch>
inline const uint8_t* XmlScan(const uint8_t* p, const uint8_t* end, uint8_t mask) {
    for (; end - p >= 4; p += 4) {
        if (XmlScanStops<kStopOnMatch>(p[0], mask))
            return p;
        if (XmlScanStops<kStopOnMatch>(p[1], mask))
            return p + 1;
        if (XmlScanStops<kStopOnMatch>(p[2], mask))
            return p + 2;
        if (XmlScanStops<kStopOnMatch>(p[3], mask))
            return p + 3;
    }
    while (p < end && !XmlScanStops<kStopOnMatch>(*p, mask))
        ++p;
    return p;
}

// The same without bounds checks, for callers that know the scan stops before the end.
template <bool kStopOnMatch>
inline const uint8_t* XmlScanUnchecked(const uint8_t* p, uint8_t mask) {
    for (;; p += 4) {
        if (XmlScanStops<kStopOnMatch>(p[0], mask))
            return p;
        if (XmlScanStops<kStopOnMatch>(p[1], mask))
            return p + 1;
        if (XmlScanStops<kStopOnMatch>(p[2], mask))
            return p + 2;
        if (XmlScanStops<kStopOnMatch>(p[3], mask))
            return p + 3;
    }
}

// First byte of [p, end) whose class has a bit of `mask`, or end.
inline const uint8_t* XmlSkipUntil(const uint8_t* p, const uint8_t* end, uint8_t mask) {
    return XmlScan<true>(p, end, mask);
}

// First byte of [p, end) whose class has no bit of `mask`, or end.
inline const uint8_t* XmlSkipWhile(const uint8_t* p, const uint8_t* end, uint8_t mask) {
    return XmlScan<false>(p, end, mask);
}

} // namespace kt::core
