/*
 * Builds the texts that say where and why an attribute's value was refused, and logs them.
 * ReportXmlValue puts the place before the sentence from DescribeXmlValue, while ReadWhole is the
 * test to run after a C conversion.
 */
#include "core/xml/XmlValueReport.h"

#include "core/diag/Log.h"

#include <cctype>

namespace kt::core {

std::string DescribeXmlPlace(std::string_view file, int line)
{
    std::string place(file);
    if (line <= 0)
        return place;
    return place.empty() ? "line " + std::to_string(line) : place + ":" + std::to_string(line);
}

bool ReadWhole(const char* text, const char* end)
{
    if (!text || !end || end == text)
        return false;
    // Needs zero-terminated text: "12 " passes, "12px" stops at the "p". The cast keeps bytes
    // above 127 from reaching isspace as negative values, which is undefined.
    while (std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    return *end == '\0';
}

std::string DescribeXmlValue(std::string_view value, std::string_view attribute, std::string_view element,
                             std::string_view expected, std::string_view outcome)
{
    std::string message;
    message.append("value \"").append(value).append("\" of attribute ").append(attribute);
    message.append(" in <").append(element).append("> is not ").append(expected);
    if (!outcome.empty())
        message.append("; ").append(outcome);
    return message;
}

std::string ReportXmlValue(const char* channel, std::string_view place, std::string_view value,
                           std::string_view attribute, std::string_view element, std::string_view expected,
                           std::string_view outcome)
{
    std::string message;
    if (!place.empty())
        message.append(place).append(": ");
    message.append(DescribeXmlValue(value, attribute, element, expected, outcome));
    // Passed as an argument of "%s", so a percent sign inside the value is not taken for a format.
    CLog::Instance().Print(channel, LogError, "%s", message.c_str());
    return message;
}

} // namespace kt::core
