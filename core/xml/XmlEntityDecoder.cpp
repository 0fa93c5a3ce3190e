#include "core/xml/XmlEntityDecoder.h"

#include <cstring>

#include "core/xml/XmlBytes.h"

namespace kt::core {

namespace {

// Compares with a reference known at compile time, so the compare is inlined.
template <size_t N>
bool StartsWith(const uint8_t* s, uint32_t left, const char (&reference)[N]) {
    return left >= N - 1 && std::memcmp(s, reference, N - 1) == 0;
}

// Value of a digit in base 10, or 16 with upper-case letters (as our writer emits);
// -1 for any other byte.
int DigitValue(uint8_t c, int base) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (base == 16 && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Numeric reference at s: "&#xH;", "&#xHH;", "&#D;" or "&#DD;", one byte each. Returns
// its length, or 0 when the `left` bytes hold no such reference.
uint32_t NumericReference(const uint8_t* s, uint32_t left, uint8_t& value) {
    if (left < 4 || s[1] != '#')
        return 0;
    const int base = s[2] == 'x' ? 16 : 10;
    const uint32_t digits = base == 16 ? 3 : 2;
    const int high = DigitValue(s[digits], base);
    if (high < 0 || digits + 1 >= left)
        return 0;
    if (s[digits + 1] == ';') {
        value = static_cast<uint8_t>(high);
        return digits + 2;
    }
    if (digits + 2 >= left || s[digits + 2] != ';')
        return 0;
    const int low = DigitValue(s[digits + 1], base);
    if (low < 0)
        return 0;
    value = static_cast<uint8_t>(high * base + low);
    return digits + 3;
}

uint32_t Put(char* out, char value, uint32_t used) {
    *out = value;
    return used;
}

// Decodes the reference at s into *out; returns the bytes it took, or 0 if none fits.
// The named references are tried in this order.
uint32_t DecodeReference(const uint8_t* s, uint32_t left, char* out) {
    if (StartsWith(s, left, "&lt;"))
        return Put(out, '<', 4);
    if (StartsWith(s, left, "&gt;"))
        return Put(out, '>', 4);
    if (StartsWith(s, left, "&amp;"))
        return Put(out, '&', 5);
    if (StartsWith(s, left, "&quot;"))
        return Put(out, '"', 6);
    if (StartsWith(s, left, "&apos;"))
        return Put(out, '\'', 6);
    uint8_t value = 0;
    const uint32_t used = NumericReference(s, left, value);
    return used ? Put(out, static_cast<char>(value), used) : 0;
}

} // namespace

uint32_t DecodeXmlEntities(const char* text, uint32_t length, bool utf8, char* out) {
    const auto* s = reinterpret_cast<const uint8_t*>(text);
    const uint8_t stop = kXmlAmpByte | (utf8 ? kXmlLeadByte : 0);
    uint32_t in = 0;
    uint32_t written = 0;
    while (in < length) {
        // Copy the plain run up to the next reference or multi-byte sequence.
        uint32_t run = in;
        while (run < length && !(kXmlByteClasses[s[run]] & stop))
            ++run;
        std::memcpy(out + written, s + in, run - in);
        written += run - in;
        in = run;
        if (in == length)
            break;
        if (s[in] == '&') {
            // Anything that is no reference we know is copied as it stands.
            const uint32_t used = DecodeReference(s + in, length - in, out + written);
            if (!used)
                out[written] = '&';
            ++written;
            in += used ? used : 1;
        } else {
            // A whole sequence is copied, so an "&" inside a broken one stays as it is.
            const uint32_t step = XmlClampedStep(s[in], length - in);
            std::memcpy(out + written, s + in, step);
            written += step;
            in += step;
        }
    }
    return written;
}

} // namespace kt::core
