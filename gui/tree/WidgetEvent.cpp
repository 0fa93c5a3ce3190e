/*
 * Matches event names, folding only the ASCII letters A to Z; a null never matches, not even
 * another null.
 */
#include "gui/tree/WidgetEvent.h"

namespace kt::gui {
namespace {

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

bool IsEvent(const char* name, const char* expected)
{
    if (!name || !expected)
        return false;
    for (; *name && *expected; ++name, ++expected) {
        if (LowerAscii(*name) != LowerAscii(*expected))
            return false;
    }
    // At least one name has ended here: "over" against "overed" compares the terminator with 'e'
    // and fails.
    return *name == *expected;
}

} // namespace kt::gui
