/*
 * Fills a font declaration one attribute at a time from pieces of XML text, matching attribute
 * names without regard to case, and compares finished declarations. Attributes may come in any
 * order, a repeated one overwrites the earlier value, and an unknown name is ignored.
 */
#include "core/decl/Declaration.h"

#include "core/text/WholeNumber.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kt::core {
namespace {

CInternedName InternPiece(XmlPiece value)
{
    // Cut to what a name holds (87 characters).
    return CInternedName(CNameString88(value.data, value.length));
}

} // namespace

bool XmlNameIs(XmlPiece name, const char* expected)
{
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? char(c | 0x20) : c; };
    const size_t length = std::strlen(expected);
    if (name.length != length)
        return false;
    // The lengths are equal here, so the index stays inside both texts.
    for (size_t i = 0; i < length; ++i) {
        if (fold(name.data[i]) != fold(expected[i]))
            return false;
    }
    return true;
}

void FontDeclaration::SetAttribute(XmlPiece name, XmlPiece value)
{
    if (XmlNameIs(name, "id")) {
        id = InternPiece(value);
    } else if (XmlNameIs(name, "image")) {
        image = InternPiece(value);
    } else if (XmlNameIs(name, "file")) {
        file.assign(value.data, value.length);
        std::replace(file.begin(), file.end(), '\\', '/');
    } else if (XmlNameIs(name, "color")) {
        // A signed or unsigned decimal 32-bit word, alpha in the highest byte: "-1" and
        // "4294967295" are both opaque white.
        const SWholeNumber number = ParseWholeNumber(std::string_view(value.data, value.length), INT64_MIN, INT64_MAX);
        // The cast keeps the low 32 bits, so "-16777216" and "4278190080" both give 0xFF000000,
        // opaque black.
        color = CColor(static_cast<uint32_t>(number.Value));
    }
}

// The group is left out, so the same font declared in two groups compares equal.
bool FontDeclaration::operator==(const FontDeclaration& other) const
{
    return id == other.id && image == other.image && file == other.file && color.ToArgb() == other.color.ToArgb();
}

} // namespace kt::core
