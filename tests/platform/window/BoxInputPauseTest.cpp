#include "platform/window/BoxInputPause.h"

#include "platform/window/Window.h"
#include "platform/window/WindowPlacement.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace kt::platform {
namespace {

unsigned long OwnerOnAnotherThread()
{
    unsigned long owner = 1;
    std::thread([&owner] {
        const CBoxInputPause pause;
        owner = pause.OwnerX11Window();
    }).join();
    return owner;
}

// A box raised on a thread with no window of its own (the sound's errors) names the main
// window as its owner, as a box raised on the window's thread does, so that it stays above
// the full-screen game too; once the window is gone, it names none.
TEST(BoxInputPauseTest, ABoxOnAnotherThreadNamesTheMainWindow)
{
    CWindow window;
    std::string error;
    if (!window.Create("Box owner", 64, 48, false, error))
        GTEST_SKIP() << "no display: " << error;
    unsigned long onWindowThread = 0;
    {
        const CBoxInputPause pause;
        onWindowThread = pause.OwnerX11Window();
    }
    if (onWindowThread == 0)
        GTEST_SKIP() << "not on X";
    EXPECT_EQ(OwnerOnAnotherThread(), onWindowThread);
    window.Destroy();
    EXPECT_EQ(OwnerOnAnotherThread(), 0u);
}

// A window not shown, not yet or no more, owns no box, on its own thread or another: a
// manager would put the box where that window is or was, and hand the keyboard to that
// window's place.
TEST(BoxInputPauseTest, AWindowNotShownOwnsNoBox)
{
    CWindow window;
    std::string error;
    if (!window.Create("Box owner", 64, 48, false, error, std::nullopt, false))
        GTEST_SKIP() << "no display: " << error;
    const auto owner = [] {
        const CBoxInputPause pause;
        return pause.OwnerX11Window();
    };
    EXPECT_EQ(owner(), 0u);
    EXPECT_EQ(OwnerOnAnotherThread(), 0u);
    window.Show(64, 48, {0, 0});
    const unsigned long shown = owner();
    if (shown == 0)
        GTEST_SKIP() << "not on X";
    EXPECT_EQ(OwnerOnAnotherThread(), shown);
    HideWindow(window);
    EXPECT_EQ(owner(), 0u);
    EXPECT_EQ(OwnerOnAnotherThread(), 0u);
}

} // namespace
} // namespace kt::platform
