#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qe {
class CLevel;
class CScene;
class CSceneObject;
}

namespace game {

// A stretch of a save's level block and what it holds.
struct SLevelBlockPart {
    uint32_t Offset = 0;
    uint32_t Size = 0;
    const qe::CScene* Scene = nullptr;        // null for the scene count and the scripts
    const qe::CSceneObject* Object = nullptr; // null for what is the scene's own
    std::string Path;                         // scene, groups and object, "/" between
    const char* What = "";                    // "state", "place in the drawing order", ...
};

// The level block as the level just wrote it (block, of size): the scene count; each
// scene's guid, object count, activations and drawing order; each object's guid and
// state word, a group's child count and children after it; the scripts' states last.
// Empty when what the level wrote does not follow that walk.
std::vector<SLevelBlockPart> MapLevelBlock(const qe::CLevel& level, const uint8_t* block, uint32_t size);

} // namespace game
