#include "tests/app/AppTestSupport.h"

#include "core/diag/MessageBox.h"
#include "core/fs/FileSystem.h"
#include "core/fs/PackFormat.h"
#include "core/fs/PackWriter.h"
#include "core/time/TimeGroup.h"
#include "core/time/TimeSystem.h"
#include "graphics/text/FontManager.h"
#include "gui/desktop/CursorManager.h"
#include "gui/desktop/Desktop.h"
#include "gui/input/InputPlayer.h"
#include "platform/dialog/MessageBox.h"
#include "platform/fs/FileMapping.h"
#include "platform/gpu/NullDevice.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <utility>

namespace kt::core {

// Failures name a rectangle by its place and size.
static void PrintTo(const CRect& rect, std::ostream* out)
{
    *out << rect.X << "," << rect.Y << " " << rect.Width << "x" << rect.Height;
}

} // namespace kt::core

namespace kt::core::test {
namespace {

using namespace platform;

bool IsGameTimePaused()
{
    return CTimeSystem::Instance().GetRootGroup()->IsPaused();
}

std::vector<std::string> Expected(std::initializer_list<const char*> lines)
{
    return std::vector<std::string>(lines.begin(), lines.end());
}

// ---- Construction, start-up and shut-down ----

TEST(ApplicationLifeTest, StartsAndShutsDownInOrder)
{
    CAppFolder folder(kGameXml);
    const std::string data = folder.DataFolder("Test Company", "Test Product");
    {
        CTestApplication app;
        EXPECT_EQ(GetApplication(), &app);
        EXPECT_EQ(WideToUtf8(app.GetWindowTitle()), "Test Product 1.5");
        EXPECT_EQ(WideToUtf8(app.GetDataFolder()), data);
        app.SetSystemIntegration(std::make_unique<CFakeShell>());
        ASSERT_TRUE(app.Init());
        app.Shutdown();
        app.Shutdown();
    }
    EXPECT_EQ(GetApplication(), nullptr);
    EXPECT_EQ(LogLines(ReadFileText(data + "/log.ktlog"), "app"),
              Expected({"app created", "app init...", "app init complete...", "shutdown...", "shutdown complete...",
                        "app destroyed"}));
    // The folders are the user's alone, the company's as much as the product's.
    EXPECT_EQ(testing::ModeOf(folder.Path() + "/data/Test Company"), 0700);
    EXPECT_EQ(testing::ModeOf(data), 0700);
}

TEST(ApplicationLifeTest, ReadsGameXml)
{
    CAppFolder folder("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<settings company=\"Maker\" product=\"Game\" window_title=\"My Window\" debug=\"2\"/>\n");
    CTestApplication app;
    EXPECT_EQ(WideToUtf8(app.GetProduct()), "Game");
    EXPECT_EQ(WideToUtf8(app.GetWindowTitle()), "My Window");
    EXPECT_EQ(app.GetDebugLevel(), 2u);
    EXPECT_EQ(WideToUtf8(app.GetDataFolder()), folder.DataFolder("Maker", "Game"));
    EXPECT_EQ(&app.GetFontManager(), &CFontManager::Instance());
}

// An application started in the current folder that must end its start at Init: the
// boxes it showed and what it wrote on standard error.
std::pair<std::vector<std::string>, std::string> RefusedStart()
{
    std::vector<std::string> boxes;
    platform::SetMessageBoxHandler(
        [&](const std::string& caption, const std::string& message) { boxes.push_back(caption + ": " + message); });
    CLog::Instance().Close();
    ::testing::internal::CaptureStderr();
    {
        CTestApplication app;
        auto shell = std::make_unique<CFakeShell>();
        CFakeShell* fake = shell.get();
        app.SetSystemIntegration(std::move(shell));
        EXPECT_FALSE(app.Init());
        EXPECT_EQ(fake->InitCount, 0);
        // Nothing is written into the data folder's parent in the game's name.
        EXPECT_TRUE(app.GetDataFolder().empty());
    }
    const std::string errors = ::testing::internal::GetCapturedStderr();
    platform::SetMessageBoxHandler(nullptr);
    return {boxes, errors};
}

TEST(ApplicationLifeTest, AGameXmlThatCannotNameTheGameEndsTheStartWithAMessage)
{
    struct Case {
        const char* Name;
        const char* GameXml;
        const char* Message;
    };
    const Case cases[] = {
        {"missing", "", "the file is missing, unreadable or damaged"},
        // The parser keeps what it read of a cut file; here that names nothing.
        {"cut short", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings comp", "game.xml"},
        // Company and product read, but the file ends inside its element.
        {"cut short after the names",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings company=\"Maker\" product=\"Game\" version=\"3",
         "is cut short: it ends inside an element"},
        {"no company, no product", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings version=\"3\"/>\n",
         "names neither a company nor a product"},
        {"not XML", "\x89PNG\r\n no markup", "game.xml\": it is not readable XML."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        CAppFolder folder(c.GameXml);
        const auto [boxes, errors] = RefusedStart();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].rfind("Error: ", 0), 0u) << boxes[0];
        EXPECT_NE(boxes[0].find(folder.Path() + "/game.xml"), std::string::npos) << boxes[0];
        EXPECT_NE(boxes[0].find(c.Message), std::string::npos) << boxes[0];
        EXPECT_NE(errors.find(c.Message), std::string::npos) << errors;
        EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/data/log.ktlog"));
        EXPECT_TRUE(AreMessageBoxesSuppressed());
    }
}

// The game's data ships in game.pack: a pack that is there and cannot be mounted ends the
// start with the pack named, and why, in the box and on standard error; game.xml, which
// the pack held, is not blamed.
TEST(ApplicationLifeTest, AGamePackThatCannotBeMountedEndsTheStartNamingIt)
{
    struct Case {
        const char* Name;
        const char* Why;
    };
    const Case cases[] = {
        {"cut", "it is invalid: the header gives "},
        {"an entry past its end", "it is invalid: entry 0 (game.xml) lies outside the file"},
        {"empty", "it is empty."},
        {"a folder", "it is a folder."},
        {"unreadable", "it cannot be read: Permission denied."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        CAppFolder folder("");
        const std::string pack = folder.Path() + "/game.pack";
        {
            CPackWriter writer;
            std::string error;
            ASSERT_TRUE(writer.AddFile("game.xml", std::vector<uint8_t>(kGameXml, kGameXml + std::strlen(kGameXml)),
                                       error));
            ASSERT_TRUE(writer.Write(pack, error)) << error;
        }
        const std::string name = c.Name;
        if (name == "cut") {
            std::filesystem::resize_file(pack, std::filesystem::file_size(pack) / 2);
        } else if (name == "an entry past its end") {
            std::fstream file(pack, std::ios::in | std::ios::out | std::ios::binary);
            const uint32_t size = 0x7fffffff;
            file.seekp(sizeof(PackHeader) + offsetof(PackEntry, Size));
            file.write(reinterpret_cast<const char*>(&size), sizeof(size));
        } else if (name == "empty") {
            std::filesystem::resize_file(pack, 0);
        } else if (name == "a folder") {
            std::filesystem::remove(pack);
            std::filesystem::create_directory(pack);
        } else {
            platform::MakeUnreadableForTests("game.pack");
        }
        CFileSystem::Destroy(); // the next use mounts the pack of this folder
        const auto [boxes, errors] = RefusedStart();
        platform::ClearUnreadableForTests();
        CFileSystem::Destroy();
        const std::string told = "Cannot read \"" + pack + "\": " + c.Why;
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].rfind("Error: " + told, 0), 0u) << boxes[0];
        EXPECT_NE(errors.find(told), std::string::npos) << errors;
        EXPECT_EQ(errors.find("game.xml\": the file is missing"), std::string::npos) << errors;
    }
}

TEST(ApplicationLifeTest, StartUpStopsAtTheFirstFailure)
{
    struct Case {
        const char* Name;
        bool SingleInstance;
        bool ShellInit;
        int ShellInits;
        bool ErrorLogged;
    };
    const Case cases[] = {
        {"another instance runs", false, true, 0, false},
        {"the shell cannot start", true, false, 1, true},
    };
    for (const Case& c : cases) {
        CAppFolder folder(kGameXml);
        CTestApplication app;
        auto shell = std::make_unique<CFakeShell>();
        CFakeShell* fake = shell.get();
        fake->SingleInstanceResult = c.SingleInstance;
        fake->InitResult = c.ShellInit;
        app.SetSystemIntegration(std::move(shell));
        EXPECT_FALSE(app.Init()) << c.Name;
        EXPECT_EQ(fake->InitCount, c.ShellInits) << c.Name;
        const std::vector<std::string> lines =
            LogLines(ReadFileText(folder.DataFolder("Test Company", "Test Product") + "/log.ktlog"), "app");
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "error in m_SystemIntegration->Init"), c.ErrorLogged ? 1 : 0)
            << c.Name;
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "app init complete..."), 0) << c.Name;
    }
}

// ---- The main loop ----

TEST_F(ApplicationTest, QuitEndsTheLoopAfterThePass)
{
    Shell->MaxPasses = 100;
    App->Quit();
    App->Run();
    EXPECT_EQ(Shell->Passes, 0);
    EXPECT_EQ(App->QuitCount, 1);
}

TEST_F(ApplicationTest, RequestShutdownShutsDownAndEndsTheLoop)
{
    Shell->MaxPasses = 100;
    App->RequestShutdown();
    App->Run();
    EXPECT_TRUE(App->IsShutDown());
    // The pass that shut down is the last one.
    EXPECT_EQ(Shell->Passes, 1);
    EXPECT_EQ(Shell->ShutdownCount, 1);
}

TEST_F(ApplicationTest, EachPassRunsTheFrameHooks)
{
    Shell->MaxPasses = 3;
    App->Run();
    EXPECT_EQ(App->UpdateCount, 3);
}

// ---- Window messages ----

TEST_F(ApplicationTest, MessageTable)
{
    struct Case {
        const char* Name;
        uint32_t Message;
        uintptr_t WParam;
        bool DefaultProcessing;
        int Quits;
        intptr_t Result;
    };
    const Case cases[] = {
        {"close", WM_CLOSE, 0, true, 1, 0},
        {"quit", WM_QUIT, 0, true, 1, 0},
        {"end of session", WM_ENDSESSION, 1, true, 1, 0},
        {"activation", WM_ACTIVATEAPP, 1, false, 0, 0},
        {"key menu", WM_SYSCOMMAND, SC_KEYMENU, false, 0, 0},
        {"restore command", WM_SYSCOMMAND, SC_RESTORE, true, 0, 0},
        {"restored size", WM_SIZE, SIZE_RESTORED, true, 0, 0},
        {"maximised size", WM_SIZE, SIZE_MAXIMIZED, false, 0, 0},
        {"cursor", WM_SETCURSOR, 0, true, 0, 0},
        {"move", WM_MOVE, 0, true, 0, 0},
        {"plain key", WM_KEYDOWN, 'P', true, 0, 0},
        {"mouse", WM_LBUTTONDOWN, MK_LBUTTON, true, 0, 0},
    };
    for (const Case& c : cases) {
        Shell->DefaultHandled.clear();
        App->QuitCount = 0;
        EXPECT_EQ(Shell->Dispatch(c.Message, c.WParam), c.Result) << c.Name;
        EXPECT_EQ(!Shell->DefaultHandled.empty(), c.DefaultProcessing) << c.Name;
        EXPECT_EQ(App->QuitCount, c.Quits) << c.Name;
    }
}

TEST_F(ApplicationTest, MaximisingOnlyAsksForARestore)
{
    Shell->Dispatch(WM_SIZE, SIZE_MAXIMIZED);
    ASSERT_EQ(Shell->Posted.size(), 1u);
    EXPECT_EQ(Shell->Posted[0].message, WM_SYSCOMMAND);
    EXPECT_EQ(Shell->Posted[0].wParam, SC_RESTORE);
    EXPECT_TRUE(App->IsActive());
}

TEST_F(ApplicationTest, ReplayHotKeyTogglesThePlayer)
{
    gui::CInputPlayer& player = gui::CInputPlayer::Instance();
    player.Stop();
    Shell->HeldKeys = {VK_CONTROL, VK_MENU};
    for (uintptr_t key : {uintptr_t('P'), uintptr_t(VK_F1)}) {
        EXPECT_EQ(Shell->Dispatch(WM_KEYDOWN, key), 1);
        EXPECT_TRUE(player.IsPlaying());
        EXPECT_EQ(Shell->Dispatch(WM_KEYDOWN, key), 1);
        EXPECT_FALSE(player.IsPlaying());
    }
    EXPECT_TRUE(Shell->DefaultHandled.empty());
    // Ctrl alone is not the hot key.
    Shell->HeldKeys = {VK_CONTROL};
    EXPECT_EQ(Shell->Dispatch(WM_KEYDOWN, 'P'), 0);
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(ApplicationTest, AfterShutdownMessagesGetDefaultProcessingOnly)
{
    App->Shutdown();
    Shell->Dispatch(WM_CLOSE);
    Shell->Dispatch(WM_ACTIVATEAPP, 0);
    EXPECT_EQ(App->QuitCount, 0);
    EXPECT_TRUE(App->Activations.empty());
    EXPECT_EQ(Shell->DefaultHandled, (std::vector<uint32_t>{WM_CLOSE, WM_ACTIVATEAPP}));
}

// A handler that makes another message be handled before it returns: the outer
// handler's record must still be its own.
class CNestingApplication : public CTestApplication {
public:
    void OnWindowMessage() override
    {
        CSystemIntegration* shell = GetSystemIntegration();
        if (shell->GetCurrentMessage().message == WM_SYSCOMMAND)
            static_cast<CFakeShell*>(shell)->Dispatch(WM_SIZE, SIZE_RESTORED);
        CTestApplication::OnWindowMessage();
    }
};

TEST(MessageRecordsTest, NestedMessagesKeepTheirOwnRecords)
{
    CAppFolder folder(kGameXml);
    CNestingApplication app;
    auto shell = std::make_unique<CFakeShell>();
    CFakeShell* fake = shell.get();
    app.SetSystemIntegration(std::move(shell));
    // Alt+Enter's key-menu command is swallowed: without its own record the base handler
    // would see the nested size message and process that instead.
    fake->Dispatch(WM_SYSCOMMAND, SC_KEYMENU, '\r');
    EXPECT_EQ(fake->DefaultHandled, (std::vector<uint32_t>{WM_SIZE}));
    EXPECT_EQ(fake->Records.Depth(), 0u);
}

TEST(MessageRecordsTest, RefusesToNestWithoutLimit)
{
    CMessageRecords records;
    WindowMessage message;
    for (size_t i = 0; i < CMessageRecords::kCapacity; ++i) {
        message.message = static_cast<uint32_t>(i);
        ASSERT_TRUE(records.Push(message));
    }
    EXPECT_FALSE(records.Push(message));
    EXPECT_EQ(records.Current().message, CMessageRecords::kCapacity - 1);
    records.Pop();
    EXPECT_EQ(records.Current().message, CMessageRecords::kCapacity - 2);
}

// ---- Activity ----

TEST_F(ApplicationTest, DeactivationPausesUntilReactivated)
{
    ASSERT_TRUE(App->IsActive());
    ASSERT_FALSE(IsGameTimePaused());

    Shell->Dispatch(WM_ACTIVATEAPP, 0);
    EXPECT_FALSE(App->IsActive());
    EXPECT_TRUE(IsGameTimePaused());
    EXPECT_EQ(App->Activations, std::vector<bool>{false});
    ASSERT_FALSE(Shell->Clips.empty());
    EXPECT_FALSE(Shell->Clips.back().has_value()); // the cursor is let go
    EXPECT_EQ(Shell->CursorShows, std::vector<bool>{true});
    // No frame work while inactive.
    App->FrameStep();
    EXPECT_EQ(App->UpdateCount, 0);
    // Deactivating again changes nothing.
    Shell->Dispatch(WM_ACTIVATEAPP, 0);
    EXPECT_EQ(App->Activations.size(), 1u);

    Shell->Dispatch(WM_ACTIVATEAPP, 1);
    EXPECT_TRUE(App->IsActive());
    EXPECT_FALSE(IsGameTimePaused());
    EXPECT_EQ(App->Activations, (std::vector<bool>{false, true}));
    App->FrameStep();
    EXPECT_EQ(App->UpdateCount, 1);
}

TEST_F(ApplicationTest, ActiveNeedsActivatedRestoredAndUnlocked)
{
    struct Step {
        uint32_t Message;
        uintptr_t WParam;
        bool Active;
    };
    const Step steps[] = {
        {WM_SIZE, SIZE_MINIMIZED, false},         {WM_ACTIVATEAPP, 0, false},
        {WM_SIZE, SIZE_RESTORED, false},          {WM_ACTIVATEAPP, 1, true},
        {WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK, false},
        // Any other session event counts as unlocking.
        {WM_WTSSESSION_CHANGE, 8, true},
    };
    for (const Step& step : steps) {
        Shell->Dispatch(step.Message, step.WParam);
        EXPECT_EQ(IsGameTimePaused(), !step.Active) << step.Message << " " << step.WParam;
    }
    EXPECT_EQ(App->Activations, (std::vector<bool>{false, true, false, true}));
}

TEST_F(ApplicationTest, CursorClipFollowsTheGameArea)
{
    // Logical (100, 50) to (300, 250) on an unscaled screen, the client at (100, 50).
    App->SetCursorClip(true, CRect(100, 50, 200, 200));
    ASSERT_FALSE(Shell->Clips.empty());
    ASSERT_TRUE(Shell->Clips.back().has_value());
    EXPECT_EQ(*Shell->Clips.back(), CRect(200, 100, 200, 200));
    Shell->Dispatch(WM_MOVE);
    EXPECT_EQ(*Shell->Clips.back(), CRect(200, 100, 200, 200));
    App->SetCursorClip(false, CRect());
    EXPECT_FALSE(Shell->Clips.back().has_value());
}

// ---- Screen modes ----

TEST_F(ApplicationTest, FullScreenWithoutSizeTakesTheDisplay)
{
    struct Case {
        int DisplayWidth, DisplayHeight;
        int Width, Height;
    };
    // The null display lists 800 x 600 and 1024 x 768.
    const Case cases[] = {{800, 600, 800, 600}, {1920, 1080, 1024, 768}};
    for (const Case& c : cases) {
        Shell->ModeCalls.clear();
        Shell->DisplayWidth = c.DisplayWidth;
        Shell->DisplayHeight = c.DisplayHeight;
        App->SetScreenMode(true, false, 0, 0);
        ASSERT_EQ(Shell->ModeCalls.size(), 1u);
        EXPECT_TRUE(Shell->ModeCalls[0].Fullscreen);
        EXPECT_TRUE(Shell->ModeCalls[0].Colour32);
        EXPECT_EQ(Shell->ModeCalls[0].Width, c.Width);
        EXPECT_EQ(Shell->ModeCalls[0].Height, c.Height);
        EXPECT_TRUE(App->GetRenderer().IsFullscreen());
        EXPECT_EQ(App->GetRenderer().GetWidth(), c.Width);
    }
}

// The back buffer is stretched over the window: the desktop maps window pixels onto the
// game, and a full-screen window that did not grow is drawn for as it is.
TEST_F(ApplicationTest, TheDesktopMapsWindowPixelsWhateverTheBackBuffer)
{
    struct Case {
        const char* What;
        bool Fixed;
        int ClientWidth, ClientHeight;
        int RendererWidth, RendererHeight;
        CRectF Viewport;
    };
    // Display 1920 x 1080; the null display lists 800 x 600 and 1024 x 768.
    const Case cases[] = {
        {"a smaller mode stretched over the display", false, 1920, 1080, 1024, 768, CRectF(0, 0, 1920, 1080)},
        {"a window that stayed small", true, 800, 600, 800, 600, CRectF(0, 0, 800, 600)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        App->SetScreenMode(false, true, 640, 480);
        Shell->ClientSizeFixed = c.Fixed;
        Shell->ClientWidth = c.ClientWidth;
        Shell->ClientHeight = c.ClientHeight;
        App->SetScreenMode(true, true, 0, 0);
        Shell->ClientSizeFixed = false;
        EXPECT_EQ(App->GetRenderer().GetWidth(), c.RendererWidth);
        EXPECT_EQ(App->GetRenderer().GetHeight(), c.RendererHeight);
        const CRectF& viewport = App->GetDesktop().GetViewport();
        EXPECT_FLOAT_EQ(viewport.X, c.Viewport.X);
        EXPECT_FLOAT_EQ(viewport.Y, c.Viewport.Y);
        EXPECT_FLOAT_EQ(viewport.Width, c.Viewport.Width);
        EXPECT_FLOAT_EQ(viewport.Height, c.Viewport.Height);
        // Game pixels per window pixel, so the window's centre is the game's.
        EXPECT_FLOAT_EQ(App->GetDesktop().GetScale().X, c.Viewport.Width / 1024.0f);
        EXPECT_FLOAT_EQ(App->GetDesktop().GetScale().Y, c.Viewport.Height / 768.0f);
    }
}

// A window the window manager resizes later is mapped anew when its size arrives.
TEST_F(ApplicationTest, ALateWindowSizeRemapsThePointer)
{
    App->SetScreenMode(false, true, 1024, 768);
    Shell->ClientWidth = 512;
    Shell->ClientHeight = 384;
    Shell->Dispatch(WM_SIZE, SIZE_RESTORED);
    EXPECT_FLOAT_EQ(App->GetDesktop().GetViewport().Width, 512.0f);
    EXPECT_FLOAT_EQ(App->GetDesktop().GetScale().X, 0.5f);
}

// Each switch puts the pointer back on the scene point it was on, or on the nearest a
// pixel of the smaller window shows, and switches one after another leave it there
// (truncated both ways, it crept a pixel up and left at each).
TEST_F(ApplicationTest, SwitchesOneAfterAnotherKeepThePointerOnItsScenePoint)
{
    Shell->DisplayWidth = Shell->WorkWidth = 1366;
    Shell->DisplayHeight = Shell->WorkHeight = 768;
    Shell->FrameWidth = 2;
    Shell->FrameHeight = 21;
    Shell->WindowOrigin = CPoint(0, 0);
    App->SetScreenMode(true, true, 1366, 768);
    Shell->Dispatch(WM_ACTIVATEAPP, 1);
    const gui::SClientMapping& mapping = App->GetDesktop().GetMapping();
    const auto scenePoint = [&] { return mapping.ToLogical(mapping.Clamp(Shell->Cursor)); };
    for (const CPoint start : {CPoint(800, 300), CPoint(801, 301), CPoint(5, 767), CPoint(1365, 1)}) {
        Shell->Cursor = start;
        const CPoint scene = scenePoint();
        for (int i = 1; i <= 8; ++i) {
            const bool fullscreen = i % 2 == 0;
            App->SetScreenMode(fullscreen, true, fullscreen ? 1366 : 1024, 768);
            ASSERT_EQ(Shell->ClientWidth, fullscreen ? 1366 : 976);
            const CPoint now = scenePoint();
            EXPECT_LE(std::abs(now.X - scene.X) + std::abs(now.Y - scene.Y), 1)
                << "from " << start.X << ", " << start.Y << ", switch " << i << ": " << now.X << ", " << now.Y;
        }
    }
}

// A root window that keeps where each press reached it.
class CPressRoot : public gui::CBaseWindow {
public:
    CPressRoot() : gui::CBaseWindow("root") { SetSize(1024, 768); }
    bool OnMouseDown(const CPoint& point, int button, int modifiers, bool pass) override
    {
        if (!pass)
            Presses.push_back(point);
        return gui::CBaseWindow::OnMouseDown(point, button, modifiers, pass);
    }
    std::vector<CPoint> Presses;
};

// A window manager slow to carry a switch out: the window's size comes in a late message,
// after the pointer was last seen, and the pointer does not move again. The drawn pointer
// (the software one, and the place the overlay and held item follow) is where a click at
// the pointer goes.
TEST_F(ApplicationTest, ALateWindowSizeKeepsTheDrawnPointerWhereItsClickGoes)
{
    struct Case {
        const char* What;
        bool Fullscreen;
        // The window as the window manager leaves it, and the pointer's re-read move
        // before the size message when the window moved under it.
        int ClientWidth, ClientHeight;
        CPoint Origin;
        bool MoveBeforeSize;
        CPoint Click;
    };
    // The pointer rests at client (750, 500) of the 1024 x 768 window at (100, 50), the
    // screen's (850, 550). Display 1920 x 1080.
    const Case cases[] = {
        {"full screen over the display, the back buffer the window's old size", true, 1920, 1080, CPoint(0, 0), true,
         CPoint(453, 391)},
        {"a window the window manager made smaller", false, 800, 600, CPoint(100, 50), false, CPoint(960, 640)},
    };
    gui::CCursorManager& cursor = gui::CCursorManager::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        App->SetScreenMode(false, true, 1024, 768);
        Shell->WindowOrigin = CPoint(100, 50);
        Shell->Dispatch(WM_ACTIVATEAPP, 1);
        boost::intrusive_ptr<CPressRoot> root(new CPressRoot());
        App->SetRootWindow(root);
        App->GetDesktop().Update();
        Shell->Cursor = CPoint(850, 550);
        Shell->Dispatch(WM_MOUSEMOVE, 0, MakeLParam(750, 500));
        ASSERT_EQ(cursor.GetMousePosition(), CPoint(750, 500));

        // The switch returns before the window manager acts: the window keeps its size.
        Shell->ClientSizeFixed = true;
        if (c.Fullscreen)
            App->SetScreenMode(true, true, 0, 0);
        Shell->ClientSizeFixed = false;
        Shell->ClientWidth = c.ClientWidth;
        Shell->ClientHeight = c.ClientHeight;
        Shell->WindowOrigin = c.Origin;
        const CPoint client = Shell->Cursor - c.Origin;
        if (c.MoveBeforeSize)
            Shell->Dispatch(WM_MOUSEMOVE, 0, MakeLParam(client.X, client.Y));
        Shell->Dispatch(WM_SIZE, SIZE_RESTORED, MakeLParam(c.ClientWidth, c.ClientHeight));

        CPoint drawn;
        ASSERT_TRUE(cursor.GetDrawnPlace(App->GetRenderer(), drawn));
        EXPECT_EQ(drawn, c.Click);
        EXPECT_EQ(cursor.GetMousePosition(), c.Click);
        Shell->Dispatch(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(client.X, client.Y));
        Shell->Dispatch(WM_LBUTTONUP, 0, MakeLParam(client.X, client.Y));
        EXPECT_EQ(root->Presses, std::vector<CPoint>{c.Click});
    }
}

// Each quad the frame's draws made (six corners), as the rectangle it covers in back-buffer
// pixels, rounded.
std::vector<CRect> DrawnQuads(const gpu::CNullDevice& device)
{
    std::vector<gpu::CTransformedVertex> corners;
    for (const gpu::CNullDevice::SDraw& draw : device.GetDraws())
        corners.insert(corners.end(), draw.Vertices.begin(), draw.Vertices.end());
    std::vector<CRect> quads;
    for (size_t first = 0; first + 6 <= corners.size(); first += 6) {
        float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
        for (size_t i = first; i < first + 6; ++i) {
            left = std::min(left, corners[i].X);
            top = std::min(top, corners[i].Y);
            right = std::max(right, corners[i].X);
            bottom = std::max(bottom, corners[i].Y);
        }
        const int x = static_cast<int>(std::lround(left));
        const int y = static_cast<int>(std::lround(top));
        quads.emplace_back(x, y, static_cast<int>(std::lround(right)) - x, static_cast<int>(std::lround(bottom)) - y);
    }
    return quads;
}

// A window that takes a new size after the switch returned (a window manager acting late,
// or one resizing the window later) has the picture laid out again for that size: boxed
// at 4:3 in the middle with the aspect kept, stretched without. The bars are drawn beside
// it and clicks are mapped onto the same rectangle.
TEST_F(ApplicationTest, AWindowsNewSizeLaysThePictureOutForIt)
{
    struct Case {
        const char* What;
        bool Fullscreen;
        bool KeepAspect;
        int ClientWidth, ClientHeight;
        CRect Picture;
        std::vector<CRect> Bars;
    };
    // A 1280 x 1024 display, listed as a mode; the window is 1024 x 768 when the switch
    // returns.
    const Case cases[] = {
        {"full screen, aspect kept", true, true, 1280, 1024, CRect(0, 32, 1280, 960),
         {CRect(0, 0, 1280, 32), CRect(0, 992, 1280, 32)}},
        {"full screen, stretched", true, false, 1280, 1024, CRect(0, 0, 1280, 1024), {}},
        {"a window made wider, aspect kept", false, true, 1000, 600, CRect(100, 0, 800, 600),
         {CRect(0, 0, 100, 600), CRect(900, 0, 100, 600)}},
        // A window keeps the proportion whatever the player chose for full screen: a
        // manager that sizes it (pekwm, matchbox, notion) stretched the picture before.
        {"a window made wider, stretching asked", false, false, 1000, 600, CRect(100, 0, 800, 600),
         {CRect(0, 0, 100, 600), CRect(900, 0, 100, 600)}},
    };
    graphics::CDirect3DDevice& holder = graphics::CDirect3DDevice::Instance();
    static_cast<gpu::CNullGpu*>(holder.GetDirect3D())
        ->SetDisplayModes({{1024, 768, gpu::EFormat::X8R8G8B8}, {1280, 1024, gpu::EFormat::X8R8G8B8}});
    graphics::CRenderer& renderer = App->GetRenderer();
    ASSERT_TRUE(renderer.EnumerateDisplayModes());
    Shell->DisplayWidth = 1280;
    Shell->DisplayHeight = 1024;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        App->SetScreenMode(false, true, 1024, 768);
        renderer.SetKeepAspect(c.KeepAspect);
        Shell->ClientSizeFixed = true;
        if (c.Fullscreen)
            App->SetScreenMode(true, true, 0, 0);
        Shell->ClientSizeFixed = false;
        ASSERT_EQ(renderer.GetViewportRect(), CRect(0, 0, 1024, 768));

        Shell->ClientWidth = c.ClientWidth;
        Shell->ClientHeight = c.ClientHeight;
        Shell->Dispatch(WM_SIZE, SIZE_RESTORED, MakeLParam(c.ClientWidth, c.ClientHeight));

        EXPECT_EQ(renderer.IsFullscreen(), c.Fullscreen);
        EXPECT_EQ(renderer.GetViewportRect(), c.Picture);
        const CRectF& mapped = App->GetDesktop().GetViewport();
        EXPECT_EQ(CRect(static_cast<int>(mapped.X), static_cast<int>(mapped.Y), static_cast<int>(mapped.Width),
                        static_cast<int>(mapped.Height)),
                  c.Picture);
        EXPECT_FLOAT_EQ(App->GetDesktop().GetScale().X, static_cast<float>(c.Picture.Width) / 1024.0f);
        EXPECT_FLOAT_EQ(App->GetDesktop().GetScale().Y, static_cast<float>(c.Picture.Height) / 768.0f);
        auto* device = static_cast<gpu::CNullDevice*>(holder.GetDevice());
        ASSERT_NE(device, nullptr);
        device->SetRecording(true);
        App->RenderFrame();
        EXPECT_EQ(DrawnQuads(*device), c.Bars);
        device->SetRecording(false);
    }
}

TEST_F(ApplicationTest, WindowFitsTheWorkArea)
{
    Shell->WorkWidth = 800;
    Shell->WorkHeight = 600;
    Shell->FrameWidth = 6;
    Shell->FrameHeight = 29;
    App->SetScreenMode(true, true, 0, 0);
    Shell->ModeCalls.clear();
    EXPECT_TRUE(App->SetScreenMode(false, true, 1024, 768));
    ASSERT_EQ(Shell->ModeCalls.size(), 1u);
    EXPECT_FALSE(Shell->ModeCalls[0].Fullscreen);
    EXPECT_EQ(Shell->ModeCalls[0].Width, 741);
    EXPECT_EQ(Shell->ModeCalls[0].Height, 556);
    EXPECT_EQ(App->GetRenderer().GetWidth(), 741);
    // The size asked for is what a later restore asks for again.
    int width = 0;
    int height = 0;
    App->GetWindowSize(width, height);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
}

TEST_F(ApplicationTest, ModeChangeReportsOnlyRealChanges)
{
    const int changed = App->ModeChangedCount;
    const int asked = App->BeforeModeChangeCount;
    EXPECT_FALSE(App->SetScreenMode(false, true, 1024, 768));
    EXPECT_EQ(App->ModeChangedCount, changed);
    EXPECT_TRUE(App->SetScreenMode(false, true, 800, 600));
    EXPECT_EQ(App->ModeChangedCount, changed + 1);
    EXPECT_EQ(App->BeforeModeChangeCount, asked + 2);
    const std::vector<std::string> lines = LogLines(LogText(), "app");
    const std::vector<std::string> last(lines.end() - 3, lines.end());
    EXPECT_EQ(last, Expected({"change screen mode...", "screen mode changed", "change screen mode complete"}));
}

TEST_F(ApplicationTest, FailedModeChangeStillResumes)
{
    Shell->DisplayModeResult = false;
    Shell->Clips.clear();
    App->SetCursorClip(true, CRect(0, 0, 10, 10));
    Shell->Clips.clear();
    EXPECT_FALSE(App->SetScreenMode(true, true, 0, 0));
    EXPECT_FALSE(IsGameTimePaused());
    EXPECT_FALSE(App->GetRenderer().IsFullscreen());
    EXPECT_FALSE(Shell->Clips.empty()); // re-clipped in any case
    const std::vector<std::string> lines = LogLines(LogText(), "app");
    const std::vector<std::string> last(lines.end() - 2, lines.end());
    EXPECT_EQ(last, Expected({"change screen mode...", "change screen mode complete"}));
}

TEST_F(ApplicationTest, LetterboxBarsAreDrawnBesideTheGame)
{
    App->GetRenderer().SetKeepAspect(true);
    App->SetScreenMode(false, true, 1280, 768);
    auto* device = static_cast<gpu::CNullDevice*>(graphics::CDirect3DDevice::Instance().GetDevice());
    ASSERT_NE(device, nullptr);
    device->SetRecording(true);
    App->RenderFrame();
    // Nothing else draws yet: the two bars, black, covering x 0..128 and 1152..1280.
    float minX = 1e9f;
    float maxX = -1e9f;
    int left = 0;
    int right = 0;
    for (const gpu::CNullDevice::SDraw& draw : device->GetDraws()) {
        for (const gpu::CTransformedVertex& vertex : draw.Vertices) {
            EXPECT_EQ(vertex.Diffuse, 0xFF000000u);
            minX = std::min(minX, vertex.X);
            maxX = std::max(maxX, vertex.X);
            left += vertex.X <= 128.5f;
            right += vertex.X >= 1151.0f;
        }
    }
    EXPECT_NEAR(minX, 0.0f, 0.5f);
    EXPECT_NEAR(maxX, 1280.0f, 0.5f);
    EXPECT_EQ(left, 6);
    EXPECT_EQ(right, 6);
    device->SetRecording(false);
}

TEST_F(ApplicationTest, NothingIsDrawnWhileMinimised)
{
    auto* device = static_cast<gpu::CNullDevice*>(graphics::CDirect3DDevice::Instance().GetDevice());
    ASSERT_NE(device, nullptr);
    const uint64_t presents = device->GetStats().Presents;
    App->RenderFrame();
    EXPECT_EQ(device->GetStats().Presents, presents + 1);
    Shell->Dispatch(WM_SIZE, SIZE_MINIMIZED);
    App->RenderFrame();
    EXPECT_EQ(device->GetStats().Presents, presents + 1);
}

// Without a compositor the window keeps the last frame drawn: the pass that deactivates the
// game draws once more (with no drawn cursor, as while inactive), then nothing until it is
// active again.
TEST_F(ApplicationTest, TheDeactivatingPassDrawsOnceMore)
{
    auto* device = static_cast<gpu::CNullDevice*>(graphics::CDirect3DDevice::Instance().GetDevice());
    ASSERT_NE(device, nullptr);
    const uint64_t presents = device->GetStats().Presents;
    Shell->Dispatch(WM_ACTIVATEAPP, 0);
    App->RenderFrame();
    EXPECT_EQ(device->GetStats().Presents, presents + 1);
    App->RenderFrame();
    EXPECT_EQ(device->GetStats().Presents, presents + 1);
    Shell->Dispatch(WM_ACTIVATEAPP, 1);
    App->RenderFrame();
    EXPECT_EQ(device->GetStats().Presents, presents + 2);
}

// ---- Root windows ----

TEST_F(ApplicationTest, TopWindowFollowsModalChildren)
{
    gui::CBaseWindowPtr root(new gui::CBaseWindow("root"));
    gui::CBaseWindowPtr dialog(new gui::CBaseWindow("dialog"));
    gui::CBaseWindowPtr inner(new gui::CBaseWindow("inner"));
    App->SetRootWindow(root);
    EXPECT_EQ(App->GetTopWindow(), nullptr); // the root switches at the next update
    App->GetDesktop().Update();
    EXPECT_EQ(App->GetTopWindow(), root);
    root->ShowModal(dialog);
    dialog->ShowModal(inner);
    EXPECT_EQ(App->GetTopWindow(), inner);
    App->Shutdown();
    EXPECT_EQ(App->GetRootWindow(), nullptr);
}

} // namespace
} // namespace kt::core::test
