#include "core/text/WholeNumber.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace kt::core {
namespace {

// The blanks of the C library's isspace in the "C" locale, which the conversions the
// readers used before skipped.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int DigitValue(char c, int base)
{
    int digit = base;
    if (c >= '0' && c <= '9')
        digit = c - '0';
    else if (c >= 'a' && c <= 'f')
        digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        digit = c - 'A' + 10;
    return digit < base ? digit : -1;
}

} // namespace

SWholeNumber ParseWholeNumber(std::string_view text, int64_t low, int64_t high, int base)
{
    SWholeNumber result;
    size_t at = 0;
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    if (at == text.size())
        return result;
    const bool negative = text[at] == '-';
    if (text[at] == '-' || text[at] == '+')
        ++at;
    // Past 2^63 + 1 no int64_t range is reached, so a longer digit run stays there, never wraps.
    constexpr uint64_t kBeyond = (uint64_t(1) << 63) + 1;
    uint64_t magnitude = 0;
    const size_t firstDigit = at;
    for (int digit; at < text.size() && (digit = DigitValue(text[at], base)) >= 0; ++at)
        magnitude = magnitude > (kBeyond - uint64_t(digit)) / uint64_t(base) ? kBeyond
                                                                            : magnitude * uint64_t(base) + uint64_t(digit);
    if (at == firstDigit) {
        result.Outcome = EWholeNumber::NoDigits;
        return result;
    }
    // 2^63 itself is a number only with a minus.
    const bool fits = magnitude < kBeyond && (negative || magnitude < kBeyond - 1);
    const int64_t value = negative ? int64_t(uint64_t(0) - magnitude) : int64_t(magnitude);
    const bool inRange = fits && value >= low && value <= high;
    const bool below = fits ? value < low : negative;
    result.Value = inRange ? value : below ? low : high;
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    // A leading number past the range is no number to keep, whatever follows it.
    result.Outcome = !inRange            ? EWholeNumber::OutOfRange
                     : at < text.size() ? EWholeNumber::TrailingText
                                        : EWholeNumber::Whole;
    return result;
}

SWholeNumberList ScanWholeNumbers(const char* text, int64_t low, int64_t high, int64_t* numbers, int count)
{
    SWholeNumberList list;
    const char* at = text;
    for (; list.Read < count; ++list.Read) {
        char* end = nullptr;
        errno = 0;
        const long long number = std::strtoll(at, &end, 0);
        if (end == at)
            break;
        int64_t& kept = numbers[list.Read];
        kept = std::clamp<int64_t>(number, low, high);
        if ((errno == ERANGE || kept != number) && list.OutOfRange < 0)
            list.OutOfRange = list.Read;
        at = end;
    }
    return list;
}

} // namespace kt::core
