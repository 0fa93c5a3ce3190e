/*
 * Hands out one string literal, which callers must not free.
 */
#include "core/diag/FrameworkVersion.h"

namespace kt::core {

const char16_t* GetFrameworkVersion()
{
    return u"Quillfen Framework Library 1.4.2:14498 (stable, branches)";
}

} // namespace kt::core
