#include "app/DataFolder.h"

#include "core/io/PathHelpers.h"
#include "core/text/Utf.h"
#include "platform/fs/UserFolders.h"

namespace kt::core {
namespace {

// False when the joined path would be too long: the folder must not silently become
// its parent.
bool Join(std::u16string& path, const std::u16string& name)
{
    if (name.empty())
        return true;
    const std::u16string joined = PathCombine(path, name);
    if (joined == path)
        return false;
    path = joined;
    return true;
}

} // namespace

bool MakeDataFolder(const std::u16string& company, const std::u16string& product, std::u16string& folder)
{
    folder.clear();
    std::string base;
    if (!platform::GetUserDataFolder(base))
        return false;
    std::u16string path = Utf8ToWide(base);
    if (!Join(path, company) || !Join(path, product))
        return false;
    folder = path;
    return platform::CreateUserFolder(WideToUtf8(folder));
}

} // namespace kt::core
