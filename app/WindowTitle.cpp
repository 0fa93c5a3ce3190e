/*
 * Joins the product name with the full version text, or with the numeric version split by hundreds
 * when that text is empty.
 */
#include "app/WindowTitle.h"

#include "core/text/Utf.h"

namespace kt::core {

std::u16string BuildWindowTitle(const std::u16string& product, const std::u16string& fullVersion, uint32_t version)
{
    std::u16string title = product + u" ";
    if (!fullVersion.empty())
        return title + fullVersion;
    return title + Utf8ToWide(std::to_string(version / 100) + "." + std::to_string(version % 100));
}

} // namespace kt::core
