// Return or Escape typed with Alt, Ctrl or Super held answers no box; with Shift, Caps
// Lock or Num Lock alone it still does. Keymaps as X servers set them up.
#include "platform/dialog/BoxKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kt::platform {
namespace {

enum : unsigned {
    Shift = 1u << 0,
    Lock = 1u << 1,
    Control = 1u << 2,
    Mod1 = 1u << 3,
    Mod2 = 1u << 4,
    Mod3 = 1u << 5,
    Mod4 = 1u << 6,
    Mod5 = 1u << 7,
};

using Keymap = std::vector<std::vector<std::string>>;

// A virtual X server's: Alt and Meta on Mod1, Num Lock on Mod2, Super and Hyper on Mod4,
// AltGr on Mod5.
const Keymap kServerKeymap = {{"Shift_L", "Shift_R"}, {"Caps_Lock"}, {"Control_L", "Control_R"},
                              {"Alt_L", "Meta_L", "Alt_R", "Meta_R"}, {"Num_Lock"}, {},
                              {"Super_L", "Super_R", "Hyper_L"}, {"ISO_Level3_Shift", "Mode_switch"}};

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
    ::testing::Values(SKeymapCase{"virtual_server", kServerKeymap, Control | Mod1 | Mod4},
                      // Alt alone on a modifier of its own, Super on none.
                      SKeymapCase{"alt_on_mod3", {{"Shift_L"}, {"Caps_Lock"}, {"Control_L"}, {"Num_Lock"}, {}, {"Alt_L"}, {}, {}},
                                  Control | Mod3},
                      // Meta only as Alt's shifted symbol, Super on Mod5.
                      SKeymapCase{"meta_and_super_elsewhere", {{}, {}, {}, {}, {}, {}, {"Meta_L"}, {"Super_R"}},
                                  Control | Mod4 | Mod5},
                      // No keymap read: Control still holds the keys back.
                      SKeymapCase{"none_read", {}, Control}),
    [](const ::testing::TestParamInfo<SKeymapCase>& info) { return std::string(info.param.Name); });

struct SHeldCase {
    const char* Name;
    unsigned Held;
    bool Answers;
};

class ChordStatesTest : public ::testing::TestWithParam<SHeldCase> {};

TEST_P(ChordStatesTest, KeepsTheKeyFromTheBoxOnlyInAChord)
{
    const std::vector<unsigned> kept = ChordStates(ChordModifiers(kServerKeymap));
    const bool keptFromBox = std::find(kept.begin(), kept.end(), GetParam().Held) != kept.end();
    EXPECT_EQ(keptFromBox, !GetParam().Answers);
}

INSTANTIATE_TEST_SUITE_P(
    Held, ChordStatesTest,
    ::testing::Values(SHeldCase{"nothing", 0, true}, SHeldCase{"shift", Shift, true},
                      SHeldCase{"caps_lock", Lock, true}, SHeldCase{"num_lock", Mod2, true},
                      SHeldCase{"shift_caps_and_num_lock", Shift | Lock | Mod2, true},
                      SHeldCase{"alt_gr", Mod5, true}, SHeldCase{"alt", Mod1, false},
                      SHeldCase{"ctrl", Control, false}, SHeldCase{"super", Mod4, false},
                      SHeldCase{"alt_with_num_lock", Mod1 | Mod2, false},
                      SHeldCase{"ctrl_with_caps_lock", Control | Lock, false},
                      SHeldCase{"super_with_shift", Mod4 | Shift, false},
                      SHeldCase{"every_modifier", 0xFF, false}),
    [](const ::testing::TestParamInfo<SHeldCase>& info) { return std::string(info.param.Name); });

} // namespace
} // namespace kt::platform
