/*
 * Turns a device result into a failure flag, true meaning failed, so a caller can wrap the call in
 * an if and leave.
 */
#include "graphics/CheckResult.h"

#include "core/diag/Log.h"

namespace kt::graphics {

bool CheckResult(platform::gpu::Result result, const char* operation, int level)
{
    if (!platform::gpu::Failed(result))
        return false;
    core::CLog::Instance().Print("graphics", level, "%s failed, result: %x", operation,
                                 static_cast<unsigned>(result));
    return true;
}

} // namespace kt::graphics
