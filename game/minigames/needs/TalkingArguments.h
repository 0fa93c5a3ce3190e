#pragma once
// The conversation's reading of its arguments: its start takes the videos and the sound
// from it, and the quest tool checks the videos it names.
#include "game/minigames/needs/ArgumentReading.h"

#include <optional>
#include <string>

namespace game::needs {

struct STalkingArguments {
    // The videos of the scene it plays, each the last given; none when not given.
    std::optional<std::string> StartVideo;  // "start_video_id"
    std::optional<std::string> FinishVideo; // "finish_video_id"
    std::optional<std::string> HideVideo;   // "hide_video_id"
    std::string Sound;                      // "sound_id"
};

// Nothing here is a fault: a conversation without its start video ends at once.
STalkingArguments ReadTalkingArguments(CArgumentReading& reading);

} // namespace game::needs
