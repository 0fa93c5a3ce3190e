#include "sound/MusicIds.h"

#include <cstring>

namespace kt::sound {

std::vector<std::string> SplitMusicIds(const char* text)
{
    std::vector<std::string> ids;
    std::string current;
    for (const char* c = text; *c; ++c) {
        if (std::strchr(", |", *c)) {
            if (!current.empty())
                ids.push_back(current);
            current.clear();
        } else {
            current += *c;
        }
    }
    if (!current.empty())
        ids.push_back(current);
    return ids;
}

} // namespace kt::sound
