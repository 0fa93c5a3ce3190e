// Switches of the screen mode on a real X server, with a window manager and without, on a
// display of the test's own (tests/support/own_display.sh): the first click after a
// switch, made through the server without a move of the pointer, reaches what is drawn
// under the cursor in the new mode, also when the window manager is held back while the
// switch is made; a window comes back from full screen where it stood.
#include "app/StandaloneApplicationWindows.h"
#include "core/math/Quad.h"
#include "graphics/Renderer.h"
#include "gui/desktop/CursorManager.h"
#include "gui/desktop/Desktop.h"
#include "platform/window/WindowPlacement.h"
#include "platform/x11/ServerWindowSize.h"
#include "tests/gui/WindowTestSupport.h"
#include "tests/gui/desktop/PassApplication.h"
#include "tests/platform/XServerInput.h"
#include "tests/support/ProcFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>

namespace kt::gui {
namespace {

using testing::CJournalWindow;
using testing::CJournalWindowPtr;
using testing::CProbePtr;
using testing::CProbeWidget;
using testing::Journal;

struct SSwitch {
    bool FromFullscreen;
    bool KeepAspect;
};

std::ostream& operator<<(std::ostream& out, const SSwitch& change)
{
    return out << (change.FromFullscreen ? "full screen to window" : "window to full screen")
               << (change.KeepAspect ? ", aspect kept" : ", stretched");
}

// The pointer is put at this point of the 1280 x 1024 screen and not moved again by the
// test: in the centred 1024 x 768 window and in full screen (kept or stretched) it lies
// over logical points tens of pixels apart. (SDL itself may carry the pointer along with
// the window under a window manager: the click must then go where it went.)
constexpr int kPointerX = 900;
constexpr int kPointerY = 750;

// A process stopped (SIGSTOP) until Continue or the end of the scope.
class CHeldBack {
public:
    explicit CHeldBack(pid_t pid) : m_Pid(pid) { m_Sent = kill(pid, SIGSTOP) == 0; }
    ~CHeldBack() { Continue(); }
    CHeldBack(const CHeldBack&) = delete;
    CHeldBack& operator=(const CHeldBack&) = delete;

    // Once the process shows as stopped; the time limit only ends a run that went wrong.
    bool Stopped() const
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (m_Sent && std::chrono::steady_clock::now() < limit) {
            if (State() == 'T')
                return true;
            std::this_thread::yield();
        }
        return false;
    }
    void Continue()
    {
        if (m_Sent)
            kill(m_Pid, SIGCONT);
        m_Sent = false;
    }

private:
    // The state letter after the name in /proc/<pid>/stat.
    char State() const
    {
        const std::string line = kt::testing::ReadProcFile(m_Pid, "stat");
        const size_t name = line.rfind(')');
        return name != std::string::npos && name + 2 < line.size() ? line[name + 2] : '?';
    }

    pid_t m_Pid;
    bool m_Sent = false;
};

// The journal's root, painted white over the whole game.
class CWhiteRoot : public CJournalWindow {
public:
    CWhiteRoot() : CJournalWindow("root") {}
    void Render(graphics::CRenderer& renderer) override
    {
        renderer.FillQuad(core::CQuad(core::CRectF(0, 0, 1024, 768)), core::CColor(kWhite));
        CJournalWindow::Render(renderer);
    }
    static constexpr uint32_t kWhite = 0xFFFFFFFFu;
};

class ScreenModeSwitch : public ::testing::TestWithParam<SSwitch> {
protected:
    void SetUp() override
    {
        if (!platform::testing::OwnsDisplay())
            GTEST_SKIP() << "real clicks and switches need a display of their own (tests/support/own_display.sh)";
        Journal().clear();
        // Drawn for real: the display's own modes, and frames that can be read back.
        ASSERT_NO_FATAL_FAILURE(
            m_Run.Start("Screen Mode Switch Test", GetParam().KeepAspect, platform::gpu::EBackend::OpenGl));
        m_App = m_Run.App.get();
        m_Shell = m_Run.Shell;
        SwitchTo(GetParam().FromFullscreen);
        if (!m_Shell->GetMainWindow())
            GTEST_SKIP() << "no window on this display";
        m_Pointer = std::make_unique<platform::testing::CXTestPointer>(*m_Shell->GetMainWindow());
        if (!m_Pointer->Available())
            GTEST_SKIP() << "the display is not X11 or has no X test extension";
        m_Root->SetSize(1024, 768);
        m_App->SetRootWindow(m_Root);
        ASSERT_NO_FATAL_FAILURE(Settle());
    }
    // Before the window goes with the application.
    void TearDown() override { m_Pointer.reset(); }

    void SwitchTo(bool fullscreen)
    {
        if (fullscreen)
            m_App->SetScreenMode(true, true, 0, 0);
        else
            m_App->SetScreenMode(false, true, 1024, 768);
    }

    // A window manager carries a switch out after it returned: frames run until the
    // server shows the window in the mode asked for and the application took every
    // event the server sent of it. The time limit only ends a run that went wrong.
    void Settle()
    {
        const bool fullscreen = m_App->GetRenderer().IsFullscreen();
        int displayWidth = 0;
        int displayHeight = 0;
        ASSERT_TRUE(m_Shell->GetDisplaySize(displayWidth, displayHeight));
        const int wantWidth = fullscreen ? displayWidth : 1024;
        const int wantHeight = fullscreen ? displayHeight : 768;
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            RunFrames(1);
            int width = 0;
            int height = 0;
            int x = 0;
            int y = 0;
            core::CPoint origin;
            m_Shell->ClientToScreen(origin);
            const bool shown = platform::ReadServerWindowSize(m_Shell->GetMainWindow()->GetSdlWindow(), width, height) &&
                               platform::GetServerWindowPosition(*m_Shell->GetMainWindow(), x, y) &&
                               width == wantWidth && height == wantHeight && origin == core::CPoint(x, y) &&
                               (!fullscreen || (x == 0 && y == 0)) && Fills(width, height);
            if (shown && !platform::testing::EventsWaiting()) {
                // The messages of the last events taken, one a pass.
                RunFrames(8);
                return;
            }
            ASSERT_LT(std::chrono::steady_clock::now(), limit) << "the window never showed " << wantWidth << " x " << wantHeight
                                             << (fullscreen ? " full screen" : "") << "; it is " << width << " x "
                                             << height << " at " << x << ", " << y << " (the shell says "
                                             << origin.X << ", " << origin.Y << ")";
        }
    }

    void RunFrames(int passes) { m_Run.RunFrames(passes); }

    // The game's picture is laid out over the whole client area, bars included.
    bool Fills(int width, int height) const
    {
        const core::CRectF& view = m_App->GetDesktop().GetViewport();
        return std::abs(view.Width + 2 * view.X - width) < 1 && std::abs(view.Height + 2 * view.Y - height) < 1;
    }

    // The logical point under the pointer, where the display server has it, as the window
    // now shows the game.
    core::CPoint LogicalUnderPointer() const
    {
        int x = 0;
        int y = 0;
        EXPECT_TRUE(platform::ReadServerPointer(m_Shell->GetMainWindow()->GetSdlWindow(), x, y));
        const core::CRectF& view = m_App->GetDesktop().GetViewport();
        return core::CPoint(static_cast<int>((static_cast<float>(x) - view.X) * 1024 / view.Width),
                            static_cast<int>((static_cast<float>(y) - view.Y) * 768 / view.Height));
    }

    core::CPoint ServerWindowSize() const
    {
        core::CPoint size;
        EXPECT_TRUE(platform::ReadServerWindowSize(m_Shell->GetMainWindow()->GetSdlWindow(), size.X, size.Y));
        return size;
    }

    // A real click at the pointer, through the server, reaches a target of 21 x 21
    // centred on the logical point.
    void ExpectTheClickReaches(const core::CPoint& logical)
    {
        CProbePtr target(new CProbeWidget("target", 0, EventMouseDown));
        target->SetPosition(logical.X - 10, logical.Y - 10);
        target->SetSize(21, 21);
        m_Root->AddChild(target);
        Journal().clear();
        ASSERT_TRUE(m_Pointer->Click());
        // A window manager may hold the click until it has given the window the focus.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::none_of(Journal().begin(), Journal().end(),
                            [](const std::string& line) { return line.rfind("root down", 0) == 0; })) {
            ASSERT_LT(std::chrono::steady_clock::now(), limit) << "the click never came";
            RunFrames(1);
        }
        RunFrames(2);
        const std::vector<std::string> heard = Journal();
        EXPECT_NE(std::find(heard.begin(), heard.end(), "target down p0 10,10"), heard.end())
            << ::testing::PrintToString(heard);
    }

    // The last frame drawn is of the window's size, with the game in the middle at 4:3
    // and bars beside it when the aspect is kept, stretched over all of it when not.
    void ExpectTheFrameLaidOutForTheWindow()
    {
        const core::CPoint window = ServerWindowSize();
        const int width = GetParam().KeepAspect ? std::min(window.X, window.Y * 4 / 3) : window.X;
        const int height = GetParam().KeepAspect ? std::min(window.Y, window.X * 3 / 4) : window.Y;
        const core::CRect picture((window.X - width) / 2, (window.Y - height) / 2, width, height);
        EXPECT_EQ(m_App->GetRenderer().GetViewportRect(), picture);

        std::unique_ptr<uint32_t[]> pixels;
        core::CPoint frame;
        ASSERT_TRUE(m_App->GetRenderer().CaptureScreen(pixels, frame.X, frame.Y, core::CRect()));
        ASSERT_EQ(frame, window);
        const auto colour = [&](int x, int y) { return pixels[static_cast<size_t>(y) * frame.X + x] & 0xFFFFFFu; };
        // A pixel in from each corner: of the frame (a bar where there are bars), and of
        // the picture.
        const uint32_t corner = picture.X > 0 || picture.Y > 0 ? 0x000000u : 0xFFFFFFu;
        EXPECT_EQ(colour(1, 1), corner);
        EXPECT_EQ(colour(frame.X - 2, frame.Y - 2), corner);
        EXPECT_EQ(colour(picture.X + 1, picture.Y + 1), 0xFFFFFFu);
        EXPECT_EQ(colour(picture.X + picture.Width - 2, picture.Y + picture.Height - 2), 0xFFFFFFu);
    }

    SRealShellApplication m_Run;
    CPassApplication* m_App = nullptr;
    core::CStandaloneApplicationWindows* m_Shell = nullptr;
    std::unique_ptr<platform::testing::CXTestPointer> m_Pointer;
    CJournalWindowPtr m_Root{new CWhiteRoot()};
};

// The switch puts the pointer back on the point of the scene it was on (the window
// system alone would put it on the same pixel of the window, another point of the scene
// once it is scaled otherwise), and the cursor is drawn where a click there goes. Coming
// back to a window, a window manager may place the window after the pointer was put.
TEST_P(ScreenModeSwitch, TheFirstClickReachesWhatIsDrawnUnderTheCursor)
{
    ASSERT_TRUE(m_Pointer->MoveTo(kPointerX, kPointerY));
    ASSERT_NO_FATAL_FAILURE(Settle());
    const core::CPoint before = LogicalUnderPointer();
    ASSERT_EQ(CCursorManager::Instance().GetMousePosition(), before);

    SwitchTo(!GetParam().FromFullscreen);
    ASSERT_NO_FATAL_FAILURE(Settle());
    const core::CPoint after = LogicalUnderPointer();
    if (!GetParam().FromFullscreen) {
        EXPECT_LE(std::abs(after.X - before.X) + std::abs(after.Y - before.Y), 2)
            << "the pointer left the point of the scene it was on";
    }
    EXPECT_EQ(CCursorManager::Instance().GetMousePosition(), after);

    ExpectTheClickReaches(after);
}

// The window manager held back while the switch is made (as one slow to act): the switch
// returns with the window as it was, and the window takes its new size and place only
// later, under a pointer that stays. The cursor is then drawn where a click at the
// pointer goes, and the click goes there.
TEST_P(ScreenModeSwitch, AWindowManagerActingLateKeepsTheDrawnCursorWhereTheClickGoes)
{
    const char* managerPid = std::getenv("KT_WINDOW_MANAGER_PID");
    if (!managerPid || !*managerPid)
        GTEST_SKIP() << "no window manager of the test's own to hold back";
    const pid_t manager = static_cast<pid_t>(std::atol(managerPid));
    ASSERT_TRUE(m_Pointer->MoveTo(kPointerX, kPointerY));
    ASSERT_NO_FATAL_FAILURE(Settle());
    const core::CPoint oldSize = ServerWindowSize();

    CHeldBack held(manager);
    ASSERT_TRUE(held.Stopped()) << "the window manager " << manager << " did not stop";
    SwitchTo(!GetParam().FromFullscreen);
    RunFrames(8);
    // Nobody carried the switch out yet.
    ASSERT_EQ(ServerWindowSize(), oldSize);
    held.Continue();
    ASSERT_NO_FATAL_FAILURE(Settle());

    const core::CPoint after = LogicalUnderPointer();
    CCursorManager& cursor = CCursorManager::Instance();
    core::CPoint drawn;
    ASSERT_TRUE(cursor.GetDrawnPlace(m_App->GetRenderer(), drawn));
    EXPECT_EQ(drawn, after);
    EXPECT_EQ(cursor.GetMousePosition(), after);
    ExpectTheClickReaches(after);
    ExpectTheFrameLaidOutForTheWindow();
}

// Centred with its frame each time, whatever frame SDL knew of while it left full screen.
TEST_P(ScreenModeSwitch, AWindowComesBackWhereItStood)
{
    std::vector<core::CPoint> places;
    for (int i = 0; i < 5; ++i) {
        if (!m_App->GetRenderer().IsFullscreen()) {
            core::CPoint place;
            ASSERT_TRUE(platform::GetServerWindowPosition(*m_Shell->GetMainWindow(), place.X, place.Y));
            places.push_back(place);
        }
        SwitchTo(!m_App->GetRenderer().IsFullscreen());
        ASSERT_NO_FATAL_FAILURE(Settle());
    }
    ASSERT_GE(places.size(), 2u);
    for (const core::CPoint& place : places)
        EXPECT_EQ(place, places.front()) << ::testing::PrintToString(places);
}

INSTANTIATE_TEST_SUITE_P(EachWay, ScreenModeSwitch,
                         ::testing::Values(SSwitch{false, true}, SSwitch{false, false}, SSwitch{true, true},
                                           SSwitch{true, false}));

} // namespace
} // namespace kt::gui
