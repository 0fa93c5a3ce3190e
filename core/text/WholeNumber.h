#pragma once
#include <cstdint>
#include <string_view>

namespace kt::core {

// How a text read as a whole number turned out.
enum class EWholeNumber {
    Whole,        // a number of the range and nothing else
    Blank,        // nothing but blanks (or nothing at all)
    NoDigits,     // no digit where the number should start
    TrailingText, // a number of the range followed by something that is not a blank
    OutOfRange,   // beyond the range asked for, whatever follows
};

struct SWholeNumber {
    EWholeNumber Outcome = EWholeNumber::Blank;
    // The number read, brought into the range asked for; the leading number when text
    // follows it; 0 when there is no digit.
    int64_t Value = 0;

    bool IsWhole() const { return Outcome == EWholeNumber::Whole; }
};

// The one way a whole number from a file or a command line is read: blanks around it,
// one optional sign right before the digits, digits of base 10 or 16 (no "0x"), leading
// zeros taken as they come (not octal), and nothing else. A number past the range is
// out of range however many digits it has (it never wraps); the range is the caller's.
SWholeNumber ParseWholeNumber(std::string_view text, int64_t low, int64_t high, int base = 10);

// How a list of numbers read as the C scan "%i %i ..." reads it turned out.
struct SWholeNumberList {
    int Read = 0;        // numbers read, from the first
    int OutOfRange = -1; // the first of them brought into the range; -1 for none
};

// A list read as "%i %i ..." reads it, without the scan's undefined overflow: up to `count`
// numbers, blanks before each, an optional sign, and a "0x" or "0" prefix for base 16 or 8.
// The first that does not read ends the list, and the numbers after it keep what they
// held. A number past [low, high] is brought into it.
SWholeNumberList ScanWholeNumbers(const char* text, int64_t low, int64_t high, int64_t* numbers, int count);

} // namespace kt::core
