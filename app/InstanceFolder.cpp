/*
 * Hands both output strings to the platform call under the fixed name "kt".
 */
#include "app/InstanceFolder.h"

#include "platform/shell/SingleInstance.h"

namespace kt::core {

bool GetInstanceFolder(std::string& folder, std::string& error)
{
    return platform::GetUserRuntimeFolder("kt", folder, error);
}

} // namespace kt::core
