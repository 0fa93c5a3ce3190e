#pragma once
#include <cstdint>

namespace qe {
class CBinaryReader;
class CBinaryWriter;
}

namespace game {

// The notepad's button. For now its unread flag, its look and its part of the save
// block; it draws nothing and takes no input.
class CNotepadButton {
public:
    static constexpr uint32_t kStateSize = 4;
    static constexpr int32_t kLooks = 5;

    void SetShown(bool shown) { m_Shown = shown; }
    bool IsShown() const { return m_Shown; }
    // The scene object of a note flying to the button; empty when none flies.
    const char* GetFlyingObject() const { return ""; }

    uint32_t GetStateSize() const { return kStateSize; }
    void SaveState(qe::CBinaryWriter& writer) const;
    // False for a flag other than 0 or 1 or a look outside 1 to 5.
    bool LoadState(qe::CBinaryReader& reader);

private:
    bool m_Unread = false;
    int32_t m_Look = 1;
    bool m_Shown = true;
};

} // namespace game
