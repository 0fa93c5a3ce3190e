#pragma once
#include <cstdint>

namespace qe {
class CBinaryReader;
class CBinaryWriter;
class CLevel;
}

namespace game {

// The play screen's overlay. For now only its part of the save file: the block of an
// empty inventory, a ready hint button, the notepad with its one notes tab (empty,
// bookmarked) and its button, and nothing held, so that saves made now keep loading.
class CHud {
public:
    // The size the save file's header records: inventory, hint button, notepad with its
    // notes tab, notepad button.
    static constexpr uint32_t kStateSize = 1924 + 8 + 290 + 8744 + 4;
    // Inventory items and notes a block may hold; bookmarks of the notepad.
    static constexpr uint32_t kMaxItems = 20;
    static constexpr int32_t kMaxNotes = 90;
    static constexpr uint32_t kMaxBookmarks = 3;

    // Level start and before a save is read.
    void Reset() {}
    uint32_t GetStateSize() const { return kStateSize; }
    void SaveState(qe::CBinaryWriter& writer) const;
    // False at the first field that is out of range or lies past the block.
    bool LoadState(qe::CBinaryReader& reader, qe::CLevel& level);
};

} // namespace game
