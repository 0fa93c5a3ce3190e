// Return or Escape typed with Alt, Ctrl or Super held answers no box (its chords are grabbed in these states); with Shift, Caps
// Lock or Num Lock alone it still does. Keymaps as X servers set them up.
#include "platform/x11/ModifierChords.h"
#include "tests/platform/ModifierStates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kt::platform {
namespace {

namespace xstate = testing::xstate;
using xstate::Keymap;

struct SKeymapCase {
    const char* Name;
    Keymap Modifiers;
    unsigned Chord;
};

class ChordModifiersTest : public ::testing::TestWithParam<SKeymapCase> {};

TEST_P(ChordModifiersTest, NamesControlAndTheModifiersAltAndSuperAreOn)
{
    EXPECT_EQ(ChordModifiers(GetParam().Modifiers), GetParam().Chord);
}

INSTANTIATE_TEST_SUITE_P(
    Keymaps, ChordModifiersTest,
    ::testing::Values(
        SKeymapCase{"virtual_server", xstate::kVirtualServer, xstate::Control | xstate::Mod1 | xstate::Mod4},
        // Alt alone on a modifier of its own, Super on none.
        SKeymapCase{"alt_on_mod3",
                    {{"Shift_L"}, {"Caps_Lock"}, {"Control_L"}, {"Num_Lock"}, {}, {"Alt_L"}, {}, {}},
                    xstate::Control | xstate::Mod3},
        // Meta only as Alt's shifted symbol, Super on Mod5.
        SKeymapCase{"meta_and_super_elsewhere", {{}, {}, {}, {}, {}, {}, {"Meta_L"}, {"Super_R"}},
                    xstate::Control | xstate::Mod4 | xstate::Mod5},
        // No keymap read: Control still holds the keys back.
        SKeymapCase{"none_read", {}, xstate::Control}),
    [](const ::testing::TestParamInfo<SKeymapCase>& info) { return std::string(info.param.Name); });

struct SHeldCase {
    const char* Name;
    unsigned Held;
    bool Answers;
};

class ChordStatesTest : public ::testing::TestWithParam<SHeldCase> {};

TEST_P(ChordStatesTest, KeepsTheKeyFromTheBoxOnlyInAChord)
{
    const std::vector<unsigned> kept = ChordStates(ChordModifiers(xstate::kVirtualServer));
    const bool keptFromBox = std::find(kept.begin(), kept.end(), GetParam().Held) != kept.end();
    EXPECT_EQ(keptFromBox, !GetParam().Answers);
}

INSTANTIATE_TEST_SUITE_P(
    Held, ChordStatesTest,
    ::testing::Values(SHeldCase{"nothing", 0, true}, SHeldCase{"shift", xstate::Shift, true},
                      SHeldCase{"caps_lock", xstate::Lock, true}, SHeldCase{"num_lock", xstate::Mod2, true},
                      SHeldCase{"shift_caps_and_num_lock", xstate::Shift | xstate::Lock | xstate::Mod2, true},
                      SHeldCase{"alt_gr", xstate::Mod5, true}, SHeldCase{"alt", xstate::Mod1, false},
                      SHeldCase{"ctrl", xstate::Control, false}, SHeldCase{"super", xstate::Mod4, false},
                      SHeldCase{"alt_with_num_lock", xstate::Mod1 | xstate::Mod2, false},
                      SHeldCase{"ctrl_with_caps_lock", xstate::Control | xstate::Lock, false},
                      SHeldCase{"super_with_shift", xstate::Mod4 | xstate::Shift, false},
                      SHeldCase{"every_modifier", 0xFF, false}),
    [](const ::testing::TestParamInfo<SHeldCase>& info) { return std::string(info.param.Name); });

} // namespace
} // namespace kt::platform
