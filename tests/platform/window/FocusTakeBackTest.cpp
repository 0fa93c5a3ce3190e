#include "platform/window/FocusTakeBack.h"

#include <gtest/gtest.h>

namespace kt::platform {
namespace {

// Where no window manager runs: who holds the keyboard, and whether the game held it when
// the manager went, against whether the game asks for it.
TEST(FocusTakeBackTest, OnlyAFocusNobodyHoldsOrTheGameHeldLastIsTakenBack)
{
    const struct {
        EFocusHolder holder;
        bool held;
        bool taken;
    } cases[] = {
        {EFocusHolder::Nobody, false, true},
        {EFocusHolder::Nobody, true, true},
        {EFocusHolder::Root, false, true},
        {EFocusHolder::Root, true, true},
        // Keys already go to the game; asked for only where it had them.
        {EFocusHolder::PointerOverGame, true, true},
        {EFocusHolder::PointerOverGame, false, false},
        {EFocusHolder::PointerOverNothing, true, true},
        {EFocusHolder::PointerOverNothing, false, false},
        // Another application's keyboard stays its own.
        {EFocusHolder::PointerOverOther, true, false},
        {EFocusHolder::PointerOverOther, false, false},
        {EFocusHolder::OtherWindow, true, false},
        {EFocusHolder::OtherWindow, false, false},
        {EFocusHolder::Game, true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShouldTakeFocusBack(c.holder, c.held), c.taken)
            << "holder " << static_cast<int>(c.holder) << ", held " << c.held;
}

} // namespace
} // namespace kt::platform
