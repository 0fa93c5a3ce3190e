#pragma once
#include <string>
#include <string_view>

namespace kt::core {

// How a message names a place in a file: "<file>:<line>"; "line <n>" for a text without
// a file name; the file alone without a line; empty when neither is known.
std::string DescribeXmlPlace(std::string_view file, int line);

// Whether a C conversion (strtod, strtol) that began at text and stopped at end read the
// whole value: something was read, and only blanks follow.
bool ReadWhole(const char* text, const char* end);

// What a message says of an attribute's value that cannot be read as it should:
// "value "<value>" of attribute <attribute> in <<element>> is not <expected>; <outcome>".
std::string DescribeXmlValue(std::string_view value, std::string_view attribute, std::string_view element,
                             std::string_view expected, std::string_view outcome);

// Logs as an error (so it also reaches standard error) that an attribute's value cannot
// be read as it should:
// "<place>: value "<value>" of attribute <attribute> in <<element>> is not <expected>; <outcome>"
// (without "<place>: " when the place is empty). Answers the line logged.
std::string ReportXmlValue(const char* channel, std::string_view place, std::string_view value,
                           std::string_view attribute, std::string_view element, std::string_view expected,
                           std::string_view outcome);

} // namespace kt::core
