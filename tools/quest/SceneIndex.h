#pragma once
// The objects of a level's scenes as the quest XML gives them: what the checks of
// clicks, commands and mini-game blocks look names up in.
#include <map>
#include <string>

namespace kt::tools {

struct SIndexedObject {
    std::string Kind;                            // the element: group, area, image, clip, video
    std::map<std::string, std::string> Children; // a group's children: name -> kind
};
using SSceneIndex = std::map<std::string, SIndexedObject>; // top-level name -> object
using SLevelIndex = std::map<std::string, SSceneIndex>;    // scene name -> its objects

} // namespace kt::tools
