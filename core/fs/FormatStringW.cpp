/*
 * Expands a small printf-like format into a caller's char16_t buffer. FormatStringWV walks the
 * format once, copies plain text and passes each directive's argument to PutString or PutInteger.
 * All output goes through CBoundedOutput, which drops what does not fit while the walk carries on,
 * so the arguments are still taken in step.
 */
#include "core/fs/FormatStringW.h"

#include <cstdint>

namespace kt::core {
namespace {

// Appends to a bounded buffer and drops what does not fit.
class CBoundedOutput {
public:
    // One place is held back for the terminator. Finish writes it even when there is no room for
    // text, so the buffer must have at least one element; FormatStringWV turns away capacity 0
    // beforehand.
    CBoundedOutput(char16_t* output, size_t capacity) : m_Output(output), m_Room(capacity ? capacity - 1 : 0) {}

    void Put(char16_t c)
    {
        if (m_Count < m_Room)
            m_Output[m_Count++] = c;
    }
    void Fill(char16_t c, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            Put(c);
    }
    size_t Finish()
    {
        m_Output[m_Count] = 0;
        return m_Count;
    }

private:
    char16_t* m_Output;
    size_t m_Room;
    size_t m_Count = 0;
};

size_t ReadNumber(const char16_t*& p)
{
    size_t value = 0;
    while (*p >= u'0' && *p <= u'9') {
        // Digits past the bound are skipped but still consumed, so the directive's letter is
        // found: "123456789" gives 123456.
        if (value < 100000) // widths beyond any buffer are pointless; keep them bounded
            value = value * 10 + size_t(*p - u'0');
        ++p;
    }
    return value;
}

void PutString(CBoundedOutput& out, const char16_t* text, size_t width, bool hasPrecision, size_t precision)
{
    if (!text)
        text = u"(null)";
    size_t length = 0;
    while (text[length] && (!hasPrecision || length < precision))
        ++length;
    if (width > length)
        out.Fill(u' ', width - length);
    for (size_t i = 0; i < length; ++i)
        out.Put(text[i]);
}

void PutInteger(CBoundedOutput& out, int value, size_t width, bool zeroFill, bool hasPrecision, size_t precision)
{
    const bool negative = value < 0;
    // Negating as unsigned keeps the lowest int in range: -2147483648 becomes 2147483648 without
    // signed overflow.
    uint32_t magnitude = negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    char16_t digits[16];
    size_t count = 0;
    // Runs at least once so that zero yields the digit "0". Digits are gathered lowest first and
    // put out in reverse.
    do {
        digits[count++] = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    const size_t minimumDigits = hasPrecision && precision > count ? precision : count;
    const size_t length = minimumDigits + (negative ? 1 : 0);
    const size_t padding = width > length ? width - length : 0;
    if (!zeroFill)
        out.Fill(u' ', padding);
    // Blanks go before the sign and zeros after it. For -7, width 6 and precision 3 give two
    // places of padding: "  -007", or "-00007" with zero fill.
    if (negative)
        out.Put(u'-');
    if (zeroFill)
        out.Fill(u'0', padding);
    out.Fill(u'0', minimumDigits - count);
    while (count)
        out.Put(digits[--count]);
}

} // namespace

int FormatStringWV(char16_t* output, size_t capacity, const char16_t* format, va_list args)
{
    if (!output || capacity == 0)
        return 0;
    CBoundedOutput out(output, capacity);
    for (const char16_t* p = format ? format : u""; *p; ++p) {
        if (*p != u'%') {
            out.Put(*p);
            continue;
        }
        const char16_t* directive = p++;
        if (*p == u'%') {
            out.Put(u'%');
            continue;
        }
        const bool zeroFill = *p == u'0';
        if (zeroFill)
            ++p;
        const size_t width = ReadNumber(p);
        const bool hasPrecision = *p == u'.';
        size_t precision = 0;
        if (hasPrecision) {
            // A point without digits means precision 0, so "%.s" puts out nothing.
            ++p;
            precision = ReadNumber(p);
        }
        if (*p == u'l')
            ++p;
        if (*p == u's') {
            PutString(out, va_arg(args, const char16_t*), width, hasPrecision, precision);
        } else if (*p == u'i' || *p == u'd') {
            PutInteger(out, va_arg(args, int), width, zeroFill, hasPrecision, precision);
        } else {
            // Unknown or cut-off directive: shown as written, no argument taken.
            for (const char16_t* c = directive; c <= p && *c; ++c)
                out.Put(*c);
            // p stands on the terminator here, and the loop's own step would carry it past the end
            // of the format.
            if (!*p)
                break;
        }
    }
    return static_cast<int>(out.Finish());
}

int FormatStringW(char16_t* output, size_t capacity, const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    const int written = FormatStringWV(output, capacity, format, args);
    va_end(args);
    return written;
}

} // namespace kt::core
