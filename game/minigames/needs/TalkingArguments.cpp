#include "game/minigames/needs/TalkingArguments.h"

namespace game::needs {

STalkingArguments ReadTalkingArguments(CArgumentReading& reading)
{
    STalkingArguments read;
    for (const auto& [name, value] : reading.Parameters()) {
        if (name == "start_video_id")
            read.StartVideo = value;
        else if (name == "finish_video_id")
            read.FinishVideo = value;
        else if (name == "hide_video_id")
            read.HideVideo = value;
        else if (name == "sound_id")
            read.Sound = value;
    }
    return read;
}

} // namespace game::needs
