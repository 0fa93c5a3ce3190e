#include "platform/window/BoxInputPause.h"

#include "platform/window/Window.h"
#include "platform/window/WindowPlacement.h"
#include "tests/platform/XServerInput.h"

#include <SDL.h>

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

// The events of that type in SDL's queue, and of those the releases of the left button.
struct SQueued {
    int Presses = 0;
    int Releases = 0;
};

SQueued TakeQueued()
{
    SDL_PumpEvents();
    SQueued queued;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        queued.Presses += event.type == SDL_MOUSEBUTTONDOWN ? 1 : 0;
        queued.Releases += event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT ? 1 : 0;
    }
    return queued;
}

// Whether that many releases wait in SDL's queue, looked for till they come; the limit
// only catches a hang.
bool ReleasesQueued(int count)
{
    for (int look = 0; look < 3000; ++look) {
        SDL_PumpEvents();
        SDL_Event queued[64];
        const int got = SDL_PeepEvents(queued, 64, SDL_PEEKEVENT, SDL_MOUSEBUTTONUP, SDL_MOUSEBUTTONUP);
        if (got >= count)
            return true;
        SDL_Delay(10);
    }
    return false;
}

// A press that raises a box: its release comes while the box waits. The clicks made
// meanwhile are dropped, but that release is told afterwards, once: whoever counts the
// buttons held (the event pump, the GUI) would else count the button held for good and
// take the first click after the box for none.
TEST(BoxInputPauseTest, TheReleaseOfAPressTheWindowTookIsToldAfterTheBox)
{
    if (!testing::OwnsDisplay())
        GTEST_SKIP() << "clicks on a display of its own";
    CWindow window;
    std::string error;
    if (!window.Create("Box owner", 64, 48, false, error))
        GTEST_SKIP() << "no display: " << error;
    testing::CXTestPointer pointer(window);
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(window.GetSdlWindow(), &x, &y);
    if (!pointer.Available() || !pointer.MoveTo(x + 32, y + 24))
        GTEST_SKIP() << "no X test extension";
    ASSERT_TRUE(pointer.Hold(true));
    // SDL has taken the press once the window is told of it.
    SQueued before;
    for (int look = 0; look < 3000 && before.Presses == 0; ++look) {
        SDL_Delay(10);
        before.Presses += TakeQueued().Presses;
    }
    ASSERT_EQ(before.Presses, 1) << "the window never took the press";
    {
        const CBoxInputPause pause;
        ASSERT_TRUE(pointer.Hold(false));
        // A click made while the box waited.
        ASSERT_TRUE(pointer.Click());
        // Both releases have come (a manager's grab of the button may hold them a while).
        ASSERT_TRUE(ReleasesQueued(2)) << "the releases never came";
    }
    const SQueued after = TakeQueued();
    EXPECT_EQ(after.Releases, 1) << "the release of the press the window took was dropped";
    EXPECT_EQ(after.Presses, 0) << "a click made while the box waited was kept";
}

} // namespace
} // namespace kt::platform
