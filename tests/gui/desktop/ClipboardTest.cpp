// The clipboard through the window system under a display: UTF-16 in, UTF-16 out.
#include "gui/desktop/Clipboard.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

namespace kt::gui {
namespace {

TEST(SystemClipboard, TextRoundTripsThroughTheWindowSystem)
{
    platform::CWindow window;
    std::string error;
    if (!window.Create("clipboard test", 64, 64, false, error))
        GTEST_SKIP() << "no window: " << error;
    const std::u16string text = u"Gr\u00fc\u00dfe \u2713 \U0001D11E";
    ASSERT_TRUE(SetClipboardText(text));
    std::u16string back = u"stale";
    ASSERT_TRUE(GetClipboardText(back));
    EXPECT_EQ(back, text);
    // A lone surrogate cannot travel as UTF-8: it arrives as the replacement character.
    ASSERT_TRUE(SetClipboardText(std::u16string(u"a") + char16_t(0xD834) + u"b"));
    ASSERT_TRUE(GetClipboardText(back));
    EXPECT_EQ(back, u"a\uFFFDb");
    window.Destroy();
    // Without the window system nothing is read, and the text is left empty.
    EXPECT_FALSE(GetClipboardText(back));
    EXPECT_TRUE(back.empty());
}

} // namespace
} // namespace kt::gui
