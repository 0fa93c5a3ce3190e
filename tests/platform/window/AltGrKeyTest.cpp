// The X server tells AltGr from right Alt, which SDL reports alike: keys held through the
// server's test extension, on a display of the test's own (the keys are the display's).
#include "platform/window/AltGrKey.h"
#include "platform/window/Window.h"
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

} // namespace
} // namespace kt::platform
