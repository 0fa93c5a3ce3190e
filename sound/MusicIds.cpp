/*
 * Turns a text of sound ids into a list through SplitText.
 */
#include "sound/MusicIds.h"

#include "core/text/SplitText.h"

namespace kt::sound {

std::vector<std::string> SplitMusicIds(const char* text)
{
    // A space separates too, so no id can contain one.
    return kt::core::SplitText(text, ", |");
}

} // namespace kt::sound
