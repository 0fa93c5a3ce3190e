#include "core/settings/ColorAttribute.h"

#include <cstdio>
#include <cstdlib>

namespace kt::core {

CColor& ReadColorAttribute(const CSettingsGroup& group, CColor& out, const CNameString88& key)
{
    const char* text = group.GetValue(key).GetText();
    if (text[0] == '\0') {
        out = CColor(0, 0, 0, 0);
    } else if (text[0] == '#') {
        short a = 255, r = 255, g = 255, b = 255;
        std::sscanf(text, "#%hi %hi %hi %hi", &a, &r, &g, &b);
        out = CColor(a, r, g, b);
    } else {
        // Opaque colours written unsigned do not fit an int; the low 32 bits are the colour.
        const long long value = std::strtoll(text, nullptr, 10);
        out = CColor(static_cast<uint32_t>(static_cast<unsigned long long>(value)));
    }
    return out;
}

void CSettingsGroup::ReadColor(const CNameString88& name, CColor& out) const
{
    if (HasAttribute(name))
        ReadColorAttribute(*this, out, name);
}

} // namespace kt::core
