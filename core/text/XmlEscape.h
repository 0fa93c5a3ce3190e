#pragma once
#include <string>
#include <string_view>

namespace kt::core {

// Text made safe for an XML attribute value: the five markup characters become their
// named references and every control byte below 0x20 a "&#xHH;" reference, so the
// parser gives the value back byte for byte. Other bytes, UTF-8 sequences included,
// pass unchanged.
std::string XmlEscape(std::string_view text);
// The text as UTF-8, escaped.
std::string XmlEscapeWide(std::u16string_view text);
// Narrow text in the ANSI code page (UTF-8 here), escaped.
std::string XmlEscapeAnsi(std::string_view text);

} // namespace kt::core
