#pragma once
#include <string>
#include <vector>

namespace kt::sound {

// The sound ids of a "play_music" argument, which lists the tunes to pick one from,
// separated by ",", " " or "|" (empty pieces do not count).
std::vector<std::string> SplitMusicIds(const char* text);

} // namespace kt::sound
