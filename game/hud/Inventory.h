#pragma once
#include <string>

namespace game {

// The strip of items the player has taken. For now it holds none.
class CInventory {
public:
    void Reset() {}
    // The text shown in place of the items while a mini-game is played; null for none.
    void SetCaption(const std::u16string* caption) { m_Caption = caption; }
    const std::u16string* GetCaption() const { return m_Caption; }

private:
    const std::u16string* m_Caption = nullptr;
};

} // namespace game
