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

// First byte in [p, end) whose class has a bit of `mask`, or end. Unrolled: names and
// values are short, and the bounds check per byte costs as much as the lookup.
inline const uint8_t* XmlSkipUntil(const uint8_t* p, const uint8_t* end, uint8_t mask) {
    const auto& classes = kXmlByteClasses;
    while (end - p >= 4) {
        if (classes[p[0]] & mask)
            return p;
        if (classes[p[1]] & mask)
            return p + 1;
        if (classes[p[2]] & mask)
            return p + 2;
        if (classes[p[3]] & mask)
            return p + 3;
        p += 4;
    }
    while (p < end && !(classes[*p] & mask))
        ++p;
    return p;
}

// First byte in [p, end) whose class has no bit of `mask`, or end.
inline const uint8_t* XmlSkipWhile(const uint8_t* p, const uint8_t* end, uint8_t mask) {
    const auto& classes = kXmlByteClasses;
    while (end - p >= 4) {
        if (!(classes[p[0]] & mask))
            return p;
        if (!(classes[p[1]] & mask))
            return p + 1;
        if (!(classes[p[2]] & mask))
            return p + 2;
        if (!(classes[p[3]] & mask))
            return p + 3;
        p += 4;
    }
    while (p < end && (classes[*p] & mask))
        ++p;
    return p;
}

// As XmlSkipUntil, for a caller that knows a byte of the class comes before the end.
inline const uint8_t* XmlSkipUntilUnchecked(const uint8_t* p, uint8_t mask) {
    const auto& classes = kXmlByteClasses;
    for (;; p += 4) {
        if (classes[p[0]] & mask)
            return p;
        if (classes[p[1]] & mask)
            return p + 1;
        if (classes[p[2]] & mask)
            return p + 2;
        if (classes[p[3]] & mask)
            return p + 3;
    }
}

inline const uint8_t* XmlSkipWhileUnchecked(const uint8_t* p, uint8_t mask) {
    const auto& classes = kXmlByteClasses;
    for (;; p += 4) {
        if (!(classes[p[0]] & mask))
            return p;
        if (!(classes[p[1]] & mask))
            return p + 1;
        if (!(classes[p[2]] & mask))
            return p + 2;
        if (!(classes[p[3]] & mask))
            return p + 3;
    }
}

} // namespace kt::core
