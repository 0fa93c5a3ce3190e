// The X server tells AltGr from right Alt, which SDL reports alike: keys held through the
// server's test extension, on a display of the test's own (the keys are the display's).
#include "platform/window/Window.h"
#include "platform/x11/AltGrKey.h"
#include "tests/platform/XServerInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kt::platform {
namespace {

TEST(AltGrKeyTest, AltGrIsHeldOnlyWithoutAnAltKey)
{
    if (!testing::OwnsDisplay())
        GTEST_SKIP() << "holds keys of the display: runs on a display of its own";
    CWindow window;
    std::string error;
    if (!window.Create("AltGr test", 100, 80, false, error))
        GTEST_SKIP() << "no display: " << error;
    const struct {
        std::vector<const char*> Held;
        bool AltGr;
    } cases[] = {
        {{}, false},
        {{"ISO_Level3_Shift"}, true},
        {{"Alt_R"}, false},
        {{"Alt_L"}, false},
        {{"ISO_Level3_Shift", "Alt_R"}, false},
        {{"Control_L", "ISO_Level3_Shift"}, true},
    };
    for (const auto& c : cases) {
        std::string held;
        for (const char* key : c.Held) {
            ASSERT_TRUE(testing::HoldKey(window, key, true)) << key;
            held += std::string(key) + " ";
        }
        EXPECT_EQ(IsAltGrHeld(window.GetSdlWindow()), c.AltGr) << held;
        for (const char* key : c.Held)
            ASSERT_TRUE(testing::HoldKey(window, key, false)) << key;
    }
}

// With two layouts the key on the right of the space bar is right Alt in the first and
// AltGr in the second: it is read in the layout that is active.
TEST(AltGrKeyTest, TheKeyIsReadInTheActiveLayout)
{
    if (!testing::OwnsDisplay())
        GTEST_SKIP() << "changes the display's keyboard layout: runs on a display of its own";
    CWindow window;
    std::string error;
    if (!window.Create("AltGr layout test", 100, 80, false, error))
        GTEST_SKIP() << "no display: " << error;
    const struct {
        unsigned Active;
        const char* Held;
        bool AltGr;
    } cases[] = {
        {0, "Alt_R", false},
        {1, "Alt_R", true},
        {1, "Alt_L", false},
    };
    for (const auto& c : cases) {
        if (!testing::UseKeyboardLayouts(window, "us,de", c.Active))
            GTEST_SKIP() << "no setxkbmap or no XKB on the display";
        ASSERT_TRUE(testing::HoldKey(window, c.Held, true)) << c.Held;
        EXPECT_EQ(IsAltGrHeld(window.GetSdlWindow()), c.AltGr) << "layout " << c.Active << ", " << c.Held;
        ASSERT_TRUE(testing::HoldKey(window, c.Held, false)) << c.Held;
    }
    ASSERT_TRUE(testing::UseKeyboardLayouts(window, "us", 0));
}

} // namespace
} // namespace kt::platform
