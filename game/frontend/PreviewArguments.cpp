/*
 * Recognises the one command-line shape that asks for a window preview and keeps the result in a
 * single value, empty until SetPreviewArguments runs.
 */
#include "game/frontend/PreviewArguments.h"

#include <cstring>

namespace game {
namespace {

CPreviewArguments g_Arguments;

bool IsField(const char* text)
{
    const size_t length = std::strlen(text);
    return length > 0 && length <= CPreviewArguments::kMaxField;
}

} // namespace

CPreviewArguments ParsePreviewArguments(int argc, const char* const* argv)
{
    // argc counts the program itself, so two pairs of flag and value make 5. The count is tested
    // first because argv[1] to argv[4] exist only then.
    if (argc != 5 || !argv || std::strcmp(argv[1], "-widget_id") != 0 ||
        std::strcmp(argv[3], "-widget_template") != 0 || !IsField(argv[2]) || !IsField(argv[4]))
        return {};
    return {argv[2], argv[4]};
}

void SetPreviewArguments(int argc, const char* const* argv)
{
    g_Arguments = ParsePreviewArguments(argc, argv);
}

const CPreviewArguments& GetPreviewArguments()
{
    return g_Arguments;
}

bool IsPreviewMode()
{
    return !g_Arguments.WindowId.empty() && !g_Arguments.Template.empty();
}

} // namespace game
