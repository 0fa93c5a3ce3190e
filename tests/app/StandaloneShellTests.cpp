// The desktop shell with a real window; skipped where no display exists.
#include "tests/app/AppTestSupport.h"

#include "app/StandaloneApplicationWindows.h"
#include "core/text/Utf.h"
#include "gui/desktop/Desktop.h"
#include "platform/window/BoxInputPause.h"
#include "platform/window/Window.h"
#include "platform/window/WindowPlacement.h"
#include "platform/x11/WindowId.h"
#include "tests/platform/XServerErrors.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>


namespace kt::core::test {
namespace {

using namespace platform;

constexpr uint32_t kFirstTestMessage = 0x0400;

// Stops the loop once a number of passes have run, after letting the test look.
class CLoopApplication : public CTestApplication {
public:
    void OnUpdate() override
    {
        CTestApplication::OnUpdate();
        if (AfterPass)
            AfterPass(UpdateCount);
        if (UpdateCount >= StopAfter)
            GetSystemIntegration()->StopLoop();
    }

    int StopAfter = 1;
    std::function<void(int)> AfterPass;
};

size_t CountMessages(const std::vector<uint32_t>& messages, uint32_t id)
{
    return static_cast<size_t>(std::count(messages.begin(), messages.end(), id));
}

class StandaloneShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            GTEST_SKIP() << "no display";
        Folder = std::make_unique<CAppFolder>("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                              "<settings product=\"Shell Test\" window_title=\"Shell Test Window\"/>\n");
        App = std::make_unique<CLoopApplication>();
        auto shell = std::make_unique<CStandaloneApplicationWindows>(false);
        Shell = shell.get();
        App->SetSystemIntegration(std::move(shell));
        App->GetRenderer().SetSourceSize(1024, 768);
        ASSERT_TRUE(App->Init());
        if (!App->SetScreenMode(false, true, 640, 480) || !Shell->GetMainWindow())
            GTEST_SKIP() << "no window on this display";
    }
    void TearDown() override
    {
        App.reset();
        Folder.reset();
    }

    // The main window shows a client area of the size, centred on the work area; x and y
    // are where the window stands.
    void ExpectCentredClient(int width, int height, int& x, int& y)
    {
        CWindow& window = *Shell->GetMainWindow();
        CRect client;
        Shell->GetClientRect(client);
        EXPECT_EQ(client, CRect(0, 0, width, height));
        CRect work;
        Shell->GetWorkArea(work);
        const SWindowBorders frame = GetWindowBorders(window);
        ASSERT_TRUE(GetWindowPosition(window, x, y));
        EXPECT_EQ(x, work.Width / 2 - (width + frame.Left + frame.Right) / 2 + frame.Left);
        EXPECT_EQ(y, work.Height / 2 - (height + frame.Top + frame.Bottom) / 2 + frame.Top);
    }

    std::unique_ptr<CAppFolder> Folder;
    std::unique_ptr<CLoopApplication> App;
    CStandaloneApplicationWindows* Shell = nullptr;
};

TEST_F(StandaloneShellTest, OpensTheTitledWindowCentred)
{
    CWindow& window = *Shell->GetMainWindow();
    EXPECT_EQ(GetWindowTitle(window), "Shell Test Window");
    int x = 0;
    int y = 0;
    ExpectCentredClient(640, 480, x, y);
    if (HasFatalFailure())
        return;
    // Client and screen coordinates differ by the window's place.
    CPoint point(10, 20);
    Shell->ClientToScreen(point);
    EXPECT_EQ(point, CPoint(x + 10, y + 20));
    Shell->ScreenToClient(point);
    EXPECT_EQ(point, CPoint(10, 20));
}

// A box raised while the game starts (a picture of its first screen missing) stands
// alone: the window, made for its mode, shows only once the loop runs the game's frames,
// and names no owner for the box till then. The box still watches that window, which may
// be shown and made active from outside while the box waits.
TEST_F(StandaloneShellTest, TheWindowShowsOnlyOnceTheLoopRuns)
{
    const CWindow& window = *Shell->GetMainWindow();
    const auto boxOwner = [] {
        const CBoxInputPause pause;
        return pause.OwnerX11Window();
    };
    EXPECT_FALSE(window.IsShown());
    EXPECT_EQ(boxOwner(), 0u);
    EXPECT_EQ(CBoxInputPause().ProgramX11Window(), X11WindowId(window.GetSdlWindow()));
    App->Run();
    EXPECT_TRUE(window.IsShown());
    if (X11WindowId(window.GetSdlWindow()) != 0) {
        EXPECT_NE(boxOwner(), 0u);
    }
}

TEST_F(StandaloneShellTest, TakesOneMessagePerPass)
{
    for (uint32_t i = 0; i < 3; ++i)
        Shell->PostWindowMessage(kFirstTestMessage + i, 0, 0);
    std::vector<size_t> seen;
    App->StopAfter = 3;
    App->AfterPass = [&](int) {
        size_t count = 0;
        for (uint32_t i = 0; i < 3; ++i)
            count += CountMessages(App->Messages, kFirstTestMessage + i);
        seen.push_back(count);
    };
    App->Run();
    EXPECT_EQ(seen, (std::vector<size_t>{1, 2, 3}));
    // The stop request was cleared when the loop returned: it runs again.
    App->StopAfter = 4;
    App->Run();
    EXPECT_EQ(App->UpdateCount, 4);
}

TEST_F(StandaloneShellTest, NoMessageIsTakenOnceQuitIsRequested)
{
    Shell->PostWindowMessage(WM_CLOSE, 0, 0);
    Shell->PostWindowMessage(kFirstTestMessage, 0, 0);
    App->StopAfter = 100;
    App->Run();
    EXPECT_EQ(App->QuitCount, 1);
    // The close ended the loop in its own pass, before any frame step.
    EXPECT_EQ(App->UpdateCount, 0);
    EXPECT_EQ(CountMessages(App->Messages, kFirstTestMessage), 0u);
}

TEST_F(StandaloneShellTest, DisplayChangeReappliesTheWindowOnlyWhenItDiffers)
{
    const graphics::CRenderer& renderer = App->GetRenderer();
    WindowMessage message;
    message.message = WM_DISPLAYCHANGE;
    message.wParam = 32;
    message.lParam = MakeLParam(renderer.GetWidth(), renderer.GetHeight());
    const int before = App->BeforeModeChangeCount;
    EXPECT_EQ(Shell->WindowProcedure(message), 1);
    App->RenderFrame();
    EXPECT_EQ(App->BeforeModeChangeCount, before);

    message.lParam = MakeLParam(renderer.GetWidth() + 100, renderer.GetHeight());
    EXPECT_EQ(Shell->WindowProcedure(message), 1);
    App->RenderFrame();
    EXPECT_EQ(App->BeforeModeChangeCount, before + 1);
    // The window is applied again at the size last asked for.
    CRect client;
    Shell->GetClientRect(client);
    EXPECT_EQ(client, CRect(0, 0, 640, 480));
    // The application never sees the display change itself.
    EXPECT_EQ(CountMessages(App->Messages, WM_DISPLAYCHANGE), 0u);
}

TEST_F(StandaloneShellTest, SecondInstanceCallsTheFirst)
{
    CStandaloneApplicationWindows second(false);
    EXPECT_FALSE(second.CheckSingleInstance());
    App->StopAfter = 1;
    App->Run();
    EXPECT_EQ(CountMessages(App->Messages, CStandaloneApplicationWindows::kNotifyMessage), 1u);
    EXPECT_TRUE(Shell->GetMainWindow() != nullptr);

    // Once the first has shut down, a new instance may run.
    App->Shutdown();
    EXPECT_EQ(Shell->GetMainWindow(), nullptr);
    CStandaloneApplicationWindows third(false);
    EXPECT_TRUE(third.CheckSingleInstance());
}

TEST_F(StandaloneShellTest, FullScreenAndBackToTheCentredWindow)
{
    int displayWidth = 0;
    int displayHeight = 0;
    ASSERT_TRUE(Shell->GetDisplaySize(displayWidth, displayHeight));
    App->SetScreenMode(true, true, 0, 0);
    EXPECT_TRUE(Shell->GetMainWindow()->IsFullscreen());
    EXPECT_TRUE(App->GetRenderer().IsFullscreen());
    // Whatever mode the back buffer has, the pointer is mapped in window pixels: the game
    // area lies centred in the window, and its width maps onto the game's 1024.
    int drawableWidth = 0;
    int drawableHeight = 0;
    Shell->GetMainWindow()->GetDrawableSize(drawableWidth, drawableHeight);
    const CRectF& area = App->GetDesktop().GetViewport();
    EXPECT_NEAR(area.X * 2 + area.Width, static_cast<float>(drawableWidth), 1.0f);
    EXPECT_NEAR(area.Y * 2 + area.Height, static_cast<float>(drawableHeight), 1.0f);
    EXPECT_FLOAT_EQ(App->GetDesktop().GetScale().X, area.Width / 1024.0f);

    App->SetScreenMode(false, true, 800, 600);
    EXPECT_FALSE(Shell->GetMainWindow()->IsFullscreen());
    int x = 0;
    int y = 0;
    ExpectCentredClient(800, 600, x, y);
}

TEST_F(StandaloneShellTest, CursorVisibilityIsRemembered)
{
    EXPECT_TRUE(Shell->IsCursorShown());
    Shell->ShowCursor(false);
    EXPECT_FALSE(Shell->IsCursorShown());
    Shell->ShowCursor(true);
    EXPECT_TRUE(Shell->IsCursorShown());
}

// An X error let pass as the main window goes comes in after the last pass of the loop:
// the shell's end still puts it in the log.
TEST_F(StandaloneShellTest, AnXErrorLetPassAsTheWindowGoesIsLogged)
{
    if (!platform::testing::AskAboutAGoneWindow(*Shell->GetMainWindow()))
        GTEST_SKIP() << "not on an X display";
    const std::string log = WideToUtf8(App->GetDataFolder()) + "/log.ktlog";
    App->Shutdown();
    const std::string text = ReadFileText(log);
    EXPECT_NE(text.find("an X error let pass: BadWindow"), std::string::npos) << text;
    EXPECT_NE(text.find("X_MapWindow"), std::string::npos) << text;
}

TEST(StandaloneShellInstanceTest, EmptyProductRunsWithoutALock)
{
    CAppFolder folder("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings company=\"Maker\"/>\n");
    CTestApplication app;
    CStandaloneApplicationWindows first(false);
    CStandaloneApplicationWindows second(false);
    EXPECT_TRUE(first.CheckSingleInstance());
    EXPECT_TRUE(second.CheckSingleInstance());
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        EXPECT_NE(entry.path().extension(), ".lock") << entry.path();
}

} // namespace
} // namespace kt::core::test
