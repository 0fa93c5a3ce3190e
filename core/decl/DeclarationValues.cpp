/*
 * Turns attribute texts into floats, ints, colours and lists of numbers, and reports a text that
 * does not fit without refusing it, so the caller has a value to go on with either way. Enter
 * comes before the readers, since it sets the element name and line that Tell puts into each
 * problem. The Float and Int without a range pass an open one to their ranged forms, and Vector
 * goes through Floats. Single numbers are returned, while Floats writes over the caller's values
 * and so lets defaults stand.
 */
#include "core/decl/DeclarationValues.h"

#include "core/text/Format.h"
#include "core/text/WholeNumber.h"
#include "core/xml/XmlValueReport.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace kt::core {
namespace {

// An empty string counts as blank too, which is how an empty value passes the readers without a
// report.
bool IsBlank(const std::string& value)
{
    return value.find_first_not_of(" \t\r\n") == std::string::npos;
}

const char* CountWord(int count)
{
    static const char* const words[] = {"no", "one", "two", "three", "four", "five", "six", "seven", "eight"};
    return count >= 0 && count <= 8 ? words[count] : "more";
}

} // namespace

CDeclarationValues::CDeclarationValues(std::string file, const char* text, uint32_t length,
                                       CDeclarationProblems& problems)
    : m_File(std::move(file)), m_Lines(text, length), m_Problems(problems)
{
}

// The element must point into the text given to the constructor, because its line is found from
// that pointer.
void CDeclarationValues::Enter(XmlPiece element)
{
    m_Element.assign(element.data, element.length);
    m_Line = m_Lines.LineOf(element.data);
}

void CDeclarationValues::Tell(const char* attribute, const std::string& value, const std::string& expected,
                              const std::string& outcome)
{
    m_Problems.Report(m_File, m_Line, DescribeXmlValue(value, attribute, m_Element, expected, outcome));
}

// HUGE_VAL leaves both ends open, so what is left to tell is a text not read whole, an infinity or
// a NaN.
float CDeclarationValues::Float(const char* attribute, const std::string& value)
{
    return Float(attribute, value, {"a valid float", -HUGE_VAL, HUGE_VAL});
}

int32_t CDeclarationValues::Int(const char* attribute, const std::string& value)
{
    return Int(attribute, value, {"a valid int", INT32_MIN, INT32_MAX});
}

float CDeclarationValues::Float(const char* attribute, const std::string& value, const SRange& range)
{
    char* end = nullptr;
    const float number = static_cast<float>(std::strtod(value.c_str(), &end));
    // Finiteness is tested apart from the range, since an infinity would pass the open range.
    const bool inRange = std::isfinite(number) && number >= range.Low && number <= range.High;
    if (!IsBlank(value) && (!ReadWhole(value.c_str(), end) || !inRange))
        Tell(attribute, value, range.Expected,
             FormatString("%g is used", range.Used ? range.Used(number) : double(number)));
    // The converted number is returned as it is, even outside the range; range.Used shapes only
    // the message.
    return number;
}

int32_t CDeclarationValues::Int(const char* attribute, const std::string& value, const SRange& range)
{
    const SWholeNumber number = ParseWholeNumber(value, INT32_MIN, INT32_MAX);
    const long long kept = number.Value;
    const bool inRange = double(kept) >= range.Low && double(kept) <= range.High;
    if (number.Outcome != EWholeNumber::Blank && (!number.IsWhole() || !inRange))
        Tell(attribute, value, range.Expected,
             FormatString("%lld is used", range.Used ? static_cast<long long>(range.Used(double(kept))) : kept));
    return static_cast<int32_t>(kept);
}

CColor CDeclarationValues::Color(const char* attribute, const std::string& value)
{
    // Read as 64 bits and cut to the low 32, as the colour was always taken.
    const SWholeNumber number = ParseWholeNumber(value, INT64_MIN, INT64_MAX);
    // 4294967295 and -1 both give 0xFFFFFFFF; 4294967296 is cut to 0 and told, as it does not fit.
    const CColor colour(static_cast<uint32_t>(number.Value));
    const bool fits = number.Value >= INT32_MIN && number.Value <= UINT32_MAX;
    if (number.Outcome != EWholeNumber::Blank && (!number.IsWhole() || !fits))
        Tell(attribute, value, "a colour as one decimal 32-bit number",
             FormatString("0x%08X is used", static_cast<unsigned>(colour.ToArgb())));
    return colour;
}

void CDeclarationValues::Floats(const char* attribute, const std::string& value, float* values, int count)
{
    const char* at = value.c_str();
    int read = 0;
    for (;;) {
        while (*at == ' ' || *at == '\t' || *at == '\r' || *at == '\n')
            ++at;
        // A blank text or one with fewer than count numbers ends here and is no problem.
        if (*at == '\0')
            return;
        char* end = nullptr;
        const double number = std::strtod(at, &end);
        const bool separated = end != at && (*end == '\0' || *end == ' ' || *end == '\t' || *end == '\r' || *end == '\n');
        // One number too many, a token such as 1,2 or a non-finite number stops the reading. With
        // count 2, "0.5 x" stores 0.5, keeps the old second value and is told.
        if (read == count || !separated || !std::isfinite(number))
            break;
        values[read++] = static_cast<float>(number);
        at = end;
    }
    std::string used;
    for (int i = 0; i < count; ++i)
        used += (i ? " " : "") + FormatString("%g", double(values[i]));
    Tell(attribute, value, std::string(CountWord(count)) + " numbers apart by blanks",
         "\"" + used + "\" is used");
}

void CDeclarationValues::Vector(const char* attribute, const std::string& value, CVector2& vector)
{
    float numbers[2] = {vector.X, vector.Y};
    Floats(attribute, value, numbers, 2);
    vector = CVector2(numbers[0], numbers[1]);
}

} // namespace kt::core
