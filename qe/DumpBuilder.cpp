/*
 * Hands colour attribute reading to the core settings function with its arguments unchanged,
 * adding no parsing of its own.
 */
#include "qe/DumpBuilder.h"

#include "core/settings/ColorAttribute.h"

namespace qe {

kt::core::CColor& CDumpBuilder::ReadColorAttribute(const kt::core::CSettingsGroup& group, kt::core::CColor& out,
                                                   const kt::core::CNameString88& key)
{
    return kt::core::ReadColorAttribute(group, out, key);
}

} // namespace qe
