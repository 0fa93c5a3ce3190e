/*
 * Turns the attribute texts of a settings group into numbers, flags, vectors and wide strings. The
 * number readers go through ReadNumber, which finds the attribute, converts its text with
 * ConvertNumber and reports what it can't read; flags and vectors have their own readers that
 * report through the same method. The Get methods answer a default when the attribute is missing,
 * while Read and ReadWString leave the caller's variable alone, so a caller can set its default
 * first. No converted value is kept here, so each read parses the text again.
 */
#include "core/settings/SettingsGroup.h"

#include "core/text/Format.h"
#include "core/text/Utf.h"
#include "core/text/WholeNumber.h"
#include "core/xml/XmlValueReport.h"

#include <boost/lexical_cast.hpp>

#include <cstdint>
#include <limits>
#include <string_view>

namespace kt::core {
namespace {

// How a message names what the value should have been.
template <typename T>
const char* Expected();
template <>
const char* Expected<uint16_t>() { return "a valid unsigned short"; }
template <>
const char* Expected<int>() { return "a valid int"; }
template <>
const char* Expected<unsigned int>() { return "a valid unsigned int"; }
template <>
const char* Expected<float>() { return "a valid float"; }

// Whole numbers are read as every other reader of outside text reads them. An unsigned
// one may carry a minus and wraps, as boost's conversion did ("-1" is the highest value).
template <typename T>
bool ConvertNumber(std::string_view text, T& out)
{
    using Limits = std::numeric_limits<T>;
    // For an unsigned type the lower bound is -max rather than 0, which lets the minus through:
    // uint16_t is parsed with the range -65535 to 65535.
    const int64_t low = Limits::is_signed ? int64_t(Limits::min()) : -int64_t(Limits::max());
    const SWholeNumber number = ParseWholeNumber(text, low, int64_t(Limits::max()));
    // Blanks alone are an empty value.
    if (!number.IsWhole() && number.Outcome != EWholeNumber::Blank)
        return false;
    // The cast does the wrapping: for uint16_t, -1 becomes 65535 and -65535 becomes 1.
    out = static_cast<T>(number.Value);
    return true;
}

template <>
bool ConvertNumber<float>(std::string_view text, float& out)
{
    // lexical_cast must use up the whole text or it throws, so "1.5x" is unreadable rather than
    // 1.5. The exception stops here, and out keeps its value.
    try {
        out = boost::lexical_cast<float>(text.data(), text.size());
        return true;
    } catch (const boost::bad_lexical_cast&) {
        return false;
    }
}

} // namespace

// Tells three cases apart: a missing attribute gives false without a report, an empty one gives 0
// and true, and an unreadable one gives false after a report.
template <typename T>
bool CSettingsGroup::ReadNumber(const CNameString88& name, T& out) const
{
    const Attribute* attribute = FindAttribute(name);
    if (!attribute)
        return false;
    if (attribute->Value.IsEmpty()) {
        // Returning true makes the empty value count as read, so it replaces a caller's default
        // with 0 where a missing attribute would keep it.
        out = 0;
        return true;
    }
    // A typing error in a data file costs this one value, never the game.
    if (ConvertNumber<T>(attribute->Value.View(), out))
        return true;
    ReportUnreadable(*attribute, Expected<T>(), "the attribute is ignored");
    return false;
}

void CSettingsGroup::ReportUnreadable(const Attribute& attribute, const char* expected,
                                      const std::string& outcome) const
{
    ReportXmlValue("core", DescribeSource(), attribute.Value.View(), attribute.Name.GetText(), m_Name.GetText(),
                   expected, outcome);
}

// Returns a reference, not a copy. A missing attribute and an empty one look the same to the
// caller.
const CSettingsRefCountedConstString& CSettingsGroup::GetValue(const CNameString88& name) const
{
    const Attribute* attribute = FindAttribute(name);
    return attribute ? attribute->Value : EmptyValue();
}

// The match is exact, so "True" or "1" is reported and read as false.
bool CSettingsGroup::ReadYesNo(const Attribute& attribute) const
{
    if (attribute.Value == "true")
        return true;
    // An empty value is false, as an empty number is 0.
    if (!attribute.Value.IsEmpty() && !(attribute.Value == "false"))
        ReportUnreadable(attribute, "\"true\" or \"false\"", "false is used");
    return false;
}

bool CSettingsGroup::GetBool(const CNameString88& name) const
{
    const Attribute* attribute = FindAttribute(name);
    return attribute && ReadYesNo(*attribute);
}

// Missing, empty and unreadable values all give 0 here; use Read where the caller must tell a
// missing value from a zero.
uint16_t CSettingsGroup::GetUShort(const CNameString88& name) const
{
    uint16_t value = 0;
    return ReadNumber(name, value) ? value : 0;
}

int CSettingsGroup::GetInt(const CNameString88& name) const
{
    int value = 0;
    return ReadNumber(name, value) ? value : 0;
}

float CSettingsGroup::GetFloat(const CNameString88& name) const
{
    float value = 0.0f;
    return ReadNumber(name, value) ? value : 0.0f;
}

bool CSettingsGroup::Read(const CNameString88& name, uint16_t& out) const
{
    // Reading into a local keeps out untouched unless the whole read succeeds.
    uint16_t value = 0;
    if (!ReadNumber(name, value))
        return false;
    out = value;
    return true;
}

// Only a missing attribute keeps the caller's value. Unlike the number overloads, an unreadable
// text still overwrites it, with false.
void CSettingsGroup::Read(const CNameString88& name, bool& out) const
{
    if (const Attribute* attribute = FindAttribute(name))
        out = ReadYesNo(*attribute);
}

bool CSettingsGroup::Read(const CNameString88& name, int& out) const
{
    int value = 0;
    if (!ReadNumber(name, value))
        return false;
    out = value;
    return true;
}

bool CSettingsGroup::Read(const CNameString88& name, unsigned int& out) const
{
    unsigned int value = 0;
    if (!ReadNumber(name, value))
        return false;
    out = value;
    return true;
}

bool CSettingsGroup::Read(const CNameString88& name, float& out) const
{
    float value = 0.0f;
    if (!ReadNumber(name, value))
        return false;
    out = value;
    return true;
}

void CSettingsGroup::ReadWString(const CNameString88& name, std::u16string& out) const
{
    if (const Attribute* attribute = FindAttribute(name))
        out = Utf8ToWide(attribute->Value.View());
}

std::u16string CSettingsGroup::GetValueString(const CNameString88& name) const
{
    const Attribute* attribute = FindAttribute(name);
    return attribute ? ToWideString(attribute->Value.View()) : std::u16string();
}

CVector2 CSettingsGroup::ReadVector2(const CNameString88& name) const
{
    const Attribute* attribute = FindAttribute(name);
    if (!attribute)
        return CVector2();
    bool whole = true;
    // A vector that isn't whole is still used, unlike a bad number: the report names the very
    // values that are returned.
    const CVector2 vector = ParseVector2(attribute->Value.GetText(), &whole);
    // An empty value is (0, 0), as an empty number is 0.
    if (!whole && !attribute->Value.IsEmpty())
        ReportUnreadable(*attribute, "two numbers \"x y\"",
                         FormatString("(%g, %g) is used", double(vector.X), double(vector.Y)));
    return vector;
}

} // namespace kt::core
