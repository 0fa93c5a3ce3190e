#include "core/io/PathHelpers.h"

#include "core/text/Utf.h"

#include <filesystem>
#include <system_error>

namespace kt::core {

std::u16string PathCombine(const std::u16string& first, const std::u16string& second)
{
    // The second part is appended below the first even when it starts with a separator.
    const size_t skip = second.find_first_not_of(u'/');
    if (second.empty() || skip == std::u16string::npos)
        return first;
    std::u16string result = first;
    if (!result.empty() && result.back() != u'/')
        result += u'/';
    result.append(second, skip, std::u16string::npos);
    if (result.size() >= kMaxCombinedPath)
        return first;
    return result;
}

bool FileExists(const std::u16string& path)
{
    if (path.empty())
        return false;
    std::error_code error;
    return std::filesystem::exists(std::filesystem::path(WideToUtf8(path)), error);
}

} // namespace kt::core
