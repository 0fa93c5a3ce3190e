#include "core/settings/ColorAttribute.h"

#include "core/text/WholeNumber.h"

#include <cstdint>
#include <cstdlib>

namespace kt::core {

CColor& ReadColorAttribute(const CSettingsGroup& group, CColor& out, const CNameString88& key)
{
    const char* text = group.GetValue(key).GetText();
    if (text[0] == '\0') {
        out = CColor(0, 0, 0, 0);
    } else if (text[0] == '#') {
        // "#%hi %hi %hi %hi" read field by field (a formatted scan costs more than the
        // rest of a quest object's build): each an integer in C notation, the first
        // that does not read ends the list, and the channels not read stay 255.
        short channels[4] = {255, 255, 255, 255};
        const char* at = text + 1;
        for (short& channel : channels) {
            char* end = nullptr;
            const long value = std::strtol(at, &end, 0);
            if (end == at)
                break;
            channel = static_cast<short>(value);
            at = end;
        }
        out = CColor(channels[0], channels[1], channels[2], channels[3]);
    } else {
        // Opaque colours written unsigned do not fit an int; the low 32 bits are the colour.
        const int64_t value = ParseWholeNumber(text, INT64_MIN, INT64_MAX).Value;
        out = CColor(static_cast<uint32_t>(static_cast<uint64_t>(value)));
    }
    return out;
}

void CSettingsGroup::ReadColor(const CNameString88& name, CColor& out) const
{
    if (HasAttribute(name))
        ReadColorAttribute(*this, out, name);
}

} // namespace kt::core
