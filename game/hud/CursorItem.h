#pragma once

namespace game {

// The item held on the pointer. For now nothing is ever held.
class CCursorItem {
public:
    // The held item's name; empty when nothing is held.
    const char* GetItemName() const { return ""; }
    bool IsHolding() const { return false; }
    bool IsEmpty() const { return !IsHolding(); }
    // Lets the held item go back to where it came from.
    void Release() {}
};

} // namespace game
