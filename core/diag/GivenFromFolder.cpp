/*
 * Puts folder in front of the pack name that FindPackInName locates in told, or before the whole
 * text when there is none.
 */
#include "core/diag/GivenFromFolder.h"

#include "core/fs/FileSystem.h"

namespace kt::core {

std::string GivenFromFolder(const std::string& told, const std::string& folder)
{
    const size_t pack = CFileSystem::Instance().FindPackInName(told);
    if (pack == std::string::npos)
        return folder + told;
    return told.substr(0, pack) + folder + told.substr(pack);
}

} // namespace kt::core
