#pragma once
#include <cstdint>

namespace qe {
class CBinaryReader;
class CBinaryWriter;
}

namespace game {

// Owner of the level's mini-games. For now it holds none: its part of the save file is
// a count of 0, within the fixed room the file reserves for it.
class CMinigameHost {
public:
    // The room the save file reserves for the host's block, whatever it holds.
    static constexpr uint32_t kStateSize = 15844;

    // Deletes every mini-game (level start and before a save is read).
    void Clear() {}
    // Deletes the mini-games whose blocks are done.
    void DeleteFinished() {}
    uint32_t GetStateSize() const { return kStateSize; }
    void SaveState(qe::CBinaryWriter& writer) const;
    // False unless the block names exactly the mini-games created.
    bool LoadState(qe::CBinaryReader& reader);
};

} // namespace game
