/*
 * Keeps the engine's identification text as one constant UTF-16 string.
 */
#include "qe/world/EngineVersion.h"

namespace qe {

const char16_t* GetEngineVersionText()
{
    return u"Quillfen Framework Quest Engine 2.1.2:14090 (stable, branches)";
}

} // namespace qe
