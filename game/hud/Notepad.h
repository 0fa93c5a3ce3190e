#pragma once
#include "core/strings/NameString.h"

#include <cstdint>
#include <vector>

namespace qe {
class CBinaryReader;
class CBinaryWriter;
}

namespace game {

// The notepad. For now its one tab "notes" with the notes' names, and its part of the
// save block; it draws nothing and takes no input.
class CNotepad {
public:
    static constexpr int32_t kMaxNotes = 90;
    static constexpr uint32_t kMaxBookmarks = 3;
    // The notepad's own 290 bytes and the notes tab's 8744.
    static constexpr uint32_t kStateSize = 290 + 8744;

    CNotepad();

    void Reset();
    // False when the tab holds the most notes it can.
    bool AddNote(const char* name);
    const std::vector<kt::core::CNameString88>& GetNotes() const { return m_Notes; }

    uint32_t GetStateSize() const { return kStateSize; }
    void SaveState(qe::CBinaryWriter& writer) const;
    // False for another number of tabs, more bookmarks than tabs allow, more than 90
    // notes or a shown index outside them.
    bool LoadState(qe::CBinaryReader& reader);

private:
    std::vector<kt::core::CNameString88> m_Bookmarks;
    std::vector<kt::core::CNameString88> m_Notes;
    int32_t m_ShownNote = -1;
};

} // namespace game
