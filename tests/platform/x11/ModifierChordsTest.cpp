// A key event's state, as the X server sends it, made into the modifiers of a chord: Ctrl,
// and whichever modifiers Alt and Super are on. AltGr, Shift and the locks make none.
#include "platform/x11/ModifierChords.h"
#include "tests/platform/ModifierStates.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kt::platform {
namespace {

namespace xstate = testing::xstate;
using xstate::Keymap;

// Alt on Mod3, Super on Mod5, AltGr on Mod1.
const Keymap kMovedModifiers = {{"Shift_L"}, {"Caps_Lock"}, {"Control_L"}, {"ISO_Level3_Shift"},
                                {"Num_Lock"}, {"Alt_L"}, {}, {"Super_R"}};
const Keymap kNoModifiersRead;

struct SServerStateCase {
    const char* Name;
    const Keymap* Modifiers;
    unsigned State;
    uint16_t Chord;
};

class ModifierChordsTest : public ::testing::TestWithParam<SServerStateCase> {};

TEST_P(ModifierChordsTest, TheStateMakesTheChordOfCtrlAltAndSuper)
{
    const SServerStateCase& c = GetParam();
    EXPECT_EQ(ChordOfState(c.State, ChordOfEachModifier(*c.Modifiers)), c.Chord);
}

INSTANTIATE_TEST_SUITE_P(
    States, ModifierChordsTest,
    ::testing::Values(
        SServerStateCase{"nothing", &xstate::kVirtualServer, 0, 0},
        SServerStateCase{"shift", &xstate::kVirtualServer, xstate::Shift, 0},
        SServerStateCase{"caps_and_num_lock", &xstate::kVirtualServer, xstate::Lock | xstate::Mod2, 0},
        SServerStateCase{"alt_gr", &xstate::kVirtualServer, xstate::Mod5, 0},
        SServerStateCase{"alt_gr_shifted_in_the_second_layout", &xstate::kVirtualServer,
                         xstate::Mod5 | xstate::Shift | xstate::SecondGroup, 0},
        SServerStateCase{"ctrl", &xstate::kVirtualServer, xstate::Control, KMOD_LCTRL},
        SServerStateCase{"alt", &xstate::kVirtualServer, xstate::Mod1, KMOD_LALT},
        SServerStateCase{"super", &xstate::kVirtualServer, xstate::Mod4, KMOD_LGUI},
        SServerStateCase{"ctrl_alt_with_num_lock", &xstate::kVirtualServer,
                         xstate::Control | xstate::Mod1 | xstate::Mod2, KMOD_LCTRL | KMOD_LALT},
        SServerStateCase{"super_in_the_second_layout", &xstate::kVirtualServer, xstate::Mod4 | xstate::SecondGroup,
                         KMOD_LGUI},
        SServerStateCase{"every_modifier", &xstate::kVirtualServer, 0xFF, KMOD_LCTRL | KMOD_LALT | KMOD_LGUI},
        SServerStateCase{"moved_alt", &kMovedModifiers, xstate::Mod3, KMOD_LALT},
        SServerStateCase{"moved_super", &kMovedModifiers, xstate::Mod5, KMOD_LGUI},
        SServerStateCase{"moved_alt_gr", &kMovedModifiers, xstate::Mod1, 0},
        // No keymap read: Control is still Ctrl.
        SServerStateCase{"none_read", &kNoModifiersRead, xstate::Control | xstate::Mod1, KMOD_LCTRL}),
    [](const ::testing::TestParamInfo<SServerStateCase>& info) { return std::string(info.param.Name); });

} // namespace
} // namespace kt::platform
