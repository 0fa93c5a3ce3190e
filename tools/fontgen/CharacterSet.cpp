/*
 * Builds the list of 16-bit character codes a font is made for, from a built-in set, a text of
 * ranges or plain UTF-8 text. The Add functions append to the caller's vector without looking for
 * duplicates, so SortCharacterSet has to run after the last of them. Both filter control codes;
 * surrogates are skipped inside a range but are an error in plain text, where they stand for a
 * character that does not fit.
 */
#include "tools/fontgen/CharacterSet.h"

#include <algorithm>

#include "core/text/Utf.h"
#include "tools/common/NumberText.h"

namespace kt::tools {

namespace {

constexpr long kLastCode = 0xFFFF;

bool IsControl(long code)
{
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

bool IsSurrogate(long code)
{
    return code >= 0xD800 && code <= 0xDFFF;
}

bool ReadCode(std::string_view text, long& code, std::string& error)
{
    if (!ParseCode(text, code) || code < 0) {
        error = "'" + std::string(text) + "' is not a character code";
        return false;
    }
    // Tested while the code is still a long; the later cast to char16_t would silently cut 0x10041
    // down to 0x41.
    if (code > kLastCode) {
        error = "character code '" + std::string(text) + "' is beyond U+FFFF";
        return false;
    }
    return true;
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::vector<char16_t> DefaultCharacterSet()
{
    std::vector<char16_t> codes;
    for (char16_t c = 0x20; c <= 0x7E; ++c)
        codes.push_back(c);
    for (char16_t c = 0xA0; c <= 0xFF; ++c)
        codes.push_back(c);
    for (char16_t c : {u'\u2013', u'\u2014', u'\u2018', u'\u2019', u'\u201A', u'\u201C', u'\u201D',
                       u'\u201E', u'\u2022', u'\u2026', u'\u2039', u'\u203A', u'\u20AC', u'\u2122'})
        codes.push_back(c);
    return codes;
}

// Works through the text item by item and appends as it goes, so after an error `codes` still
// holds what the earlier items added.
bool AddCharacterRanges(std::string_view text, std::vector<char16_t>& codes, std::string& error)
{
    if (Trim(text).empty()) {
        error = "the character set is empty";
        return false;
    }
    while (!text.empty()) {
        const size_t comma = text.find(',');
        const std::string_view item = Trim(text.substr(0, comma));
        // Step past the comma before the item is examined; without a comma the rest becomes empty
        // and the loop ends after this item.
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        if (item.empty()) {
            error = "empty item in the character set";
            return false;
        }
        // A dash after the first character separates a range ("-" alone is no code).
        const size_t dash = item.find('-', 1);
        long first = 0;
        long last = 0;
        if (!ReadCode(Trim(item.substr(0, dash)), first, error))
            return false;
        // A single code is a range of one, so "65" runs through the same loop below as "65-65".
        last = first;
        if (dash != std::string_view::npos && !ReadCode(Trim(item.substr(dash + 1)), last, error))
            return false;
        if (last < first) {
            error = "character range '" + std::string(item) + "' runs backwards";
            return false;
        }
        // The counter is a long because a char16_t would wrap after 0xFFFF and never pass `last`.
        // "0xD7FF-0xE000" adds just its two ends, as the codes between are surrogates.
        for (long code = first; code <= last; ++code) {
            if (!IsControl(code) && !IsSurrogate(code))
                codes.push_back(static_cast<char16_t>(code));
        }
    }
    return true;
}

bool AddCharacters(std::string_view utf8, std::vector<char16_t>& codes, std::string& error)
{
    for (const char16_t c : kt::core::Utf8ToWide(utf8)) {
        // In UTF-16 a character beyond U+FFFF takes two surrogates, so meeting one half is enough
        // to refuse the text.
        if (IsSurrogate(c)) {
            error = "extra characters hold a character beyond U+FFFF";
            return false;
        }
        if (!IsControl(c))
            codes.push_back(c);
    }
    return true;
}

void SortCharacterSet(std::vector<char16_t>& codes)
{
    std::sort(codes.begin(), codes.end());
    // std::unique only drops equal neighbours, hence the sort before it.
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
}

} // namespace kt::tools
