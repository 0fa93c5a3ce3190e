// Input from the window system, all the way in: SDL events in the real event pump of the
// program's window, through the shell's messages and the application, to the widget
// under the pointer in logical coordinates. Skipped where no display exists.
#include "app/StandaloneApplicationWindows.h"
#include "gui/desktop/CursorManager.h"
#include "gui/desktop/Desktop.h"
#include "platform/x11/ServerWindowSize.h"
#include "tests/gui/WindowTestSupport.h"
#include "tests/gui/desktop/PassApplication.h"
#include "tests/platform/SdlEventInjection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace kt::gui {
namespace {

using testing::CJournalWindow;
using testing::CJournalWindowPtr;
using testing::CProbePtr;
using testing::CProbeWidget;
using testing::Journal;

// The game's 1024 x 768 screen kept in aspect in a 1280 x 600 window: 800 x 600 with
// bars of 240 left and right, 0.78125 window pixels to a logical one.
class InputInjection : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            GTEST_SKIP() << "no display";
        Journal().clear();
        ASSERT_NO_FATAL_FAILURE(m_Run.Start("Gui Input Test", true));
        m_App = m_Run.App.get();
        m_Shell = m_Run.Shell;
        m_App->SetScreenMode(false, true, 1280, 600);
        if (!m_Shell->GetMainWindow())
            GTEST_SKIP() << "no window on this display";

        m_Root->SetSize(1024, 768);
        m_Target->SetPosition(300, 200);
        m_Target->SetSize(100, 50);
        m_Root->AddChild(m_Target);
        m_App->SetRootWindow(m_Root);
    }
    void RunFrames(int passes) { m_Run.RunFrames(passes); }

    // The journal's lines that start with the text.
    static std::vector<std::string> Heard(const std::string& start)
    {
        std::vector<std::string> lines;
        std::copy_if(Journal().begin(), Journal().end(), std::back_inserter(lines),
                     [&](const std::string& line) { return line.rfind(start, 0) == 0; });
        return lines;
    }

    SRealShellApplication m_Run;
    CPassApplication* m_App = nullptr;
    core::CStandaloneApplicationWindows* m_Shell = nullptr;
    CJournalWindowPtr m_Root{new CJournalWindow("root")};
    CProbePtr m_Target{new CProbeWidget("target", 0, EventMouseDown)};
};

TEST_F(InputInjection, ClickInTheWindowReachesTheWidgetInLogicalCoordinates)
{
    const graphics::CRenderer& renderer = m_App->GetRenderer();
    ASSERT_EQ(renderer.GetWidth(), 1280);
    ASSERT_EQ(renderer.GetHeight(), 600);
    EXPECT_EQ(renderer.GetViewportRect(), core::CRect(240, 0, 800, 600));

    const platform::CWindow& window = *m_Shell->GetMainWindow();
    ASSERT_TRUE(platform::testing::PushWindowFocus(window, true));
    // Logical (352, 224) is window (240 + 275, 175); the target starts at (300, 200).
    ASSERT_TRUE(platform::testing::PushMouseMotion(window, 515, 175));
    ASSERT_TRUE(platform::testing::PushMouseButton(window, true, platform::testing::kLeftButton, 515, 175));
    ASSERT_TRUE(platform::testing::PushMouseButton(window, false, platform::testing::kLeftButton, 515, 175));
    // A press on the bar at the left lies off the picture: nobody's.
    ASSERT_TRUE(platform::testing::PushMouseButton(window, true, platform::testing::kRightButton, 100, 175));
    ASSERT_TRUE(platform::testing::PushMouseButton(window, false, platform::testing::kRightButton, 100, 175));
    ASSERT_TRUE(platform::testing::PushMouseWheel(window, -1, 515, 175));
    RunFrames(12);

    EXPECT_EQ(m_App->GetRootWindow(), m_Root);
    EXPECT_EQ(Heard("target down"), (std::vector<std::string>{"target down p0 52,24", "target down p1 52,24"}));
    EXPECT_EQ(Heard("root down"),
              (std::vector<std::string>{"root down p0 352,224 b0 m0", "root down p1 352,224 b0 m0"}));
    EXPECT_EQ(Heard("root wheel"),
              (std::vector<std::string>{"root wheel p0 352,224 d-1", "root wheel p1 352,224 d-1"}));
    EXPECT_EQ(m_App->GetDesktop().GetCaptureCount(), 0);
}

// Without a window manager nobody carries a full-screen request out: the window is made
// to cover the display itself, and a click in the middle of what the X server shows lands
// in the middle of the game, whatever mode is stretched over it.
TEST_F(InputInjection, AfterAFullScreenSwitchAClickLandsWhereTheWindowShowsIt)
{
    m_Target->SetPosition(462, 359);
    m_App->SetScreenMode(true, true, 0, 0);
    const platform::CWindow& window = *m_Shell->GetMainWindow();
    int width = 0;
    int height = 0;
    if (!platform::ReadServerWindowSize(window.GetSdlWindow(), width, height))
        GTEST_SKIP() << "the display server is not X11";
    const graphics::CRenderer& renderer = m_App->GetRenderer();
    EXPECT_TRUE(renderer.IsFullscreen());
    int displayWidth = 0;
    int displayHeight = 0;
    ASSERT_TRUE(m_Shell->GetDisplaySize(displayWidth, displayHeight));
    EXPECT_EQ(width, displayWidth);
    EXPECT_EQ(height, displayHeight);

    ASSERT_TRUE(platform::testing::PushWindowFocus(window, true));
    ASSERT_TRUE(platform::testing::PushMouseMotion(window, width / 2, height / 2));
    ASSERT_TRUE(platform::testing::PushMouseButton(window, true, platform::testing::kLeftButton, width / 2, height / 2));
    ASSERT_TRUE(platform::testing::PushMouseButton(window, false, platform::testing::kLeftButton, width / 2, height / 2));
    RunFrames(12);
    EXPECT_EQ(Heard("target down"), (std::vector<std::string>{"target down p0 50,25", "target down p1 50,25"}));
}

// The pointer is where the window's own events last put it, whatever the display
// server answers when asked for the pointer.
TEST_F(InputInjection, ThePointerIsWhereTheLastMoveLeftIt)
{
    const platform::CWindow& window = *m_Shell->GetMainWindow();
    // The display server's own events (the pointer entering the new window) are taken
    // into SDL's queue by the first pass: the moves pushed after them come last.
    RunFrames(1);
    ASSERT_TRUE(platform::testing::PushWindowFocus(window, true));
    ASSERT_TRUE(platform::testing::PushMouseMotion(window, 515, 175));
    ASSERT_TRUE(platform::testing::PushMouseMotion(window, 600, 320));
    RunFrames(20);
    core::CPoint pointer;
    m_Shell->GetCursorPosition(pointer);
    m_Shell->ScreenToClient(pointer);
    EXPECT_EQ(pointer, core::CPoint(600, 320));
    // (600, 320) is logical ((600 - 240) / 0.78125, 320 / 0.78125).
    EXPECT_EQ(CCursorManager::Instance().GetMousePosition(), core::CPoint(460, 409));
}

} // namespace
} // namespace kt::gui
