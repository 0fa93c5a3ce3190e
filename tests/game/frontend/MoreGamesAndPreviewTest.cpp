// The more-games button, dialog and links through the main menu, and the template
// previewer with its F5 reload.
#include "core/text/Utf.h"
#include "game/frontend/MainMenuWindow.h"
#include "game/frontend/MoreGamesDialog.h"
#include "game/frontend/PreviewArguments.h"
#include "game/frontend/WindowPreviewer.h"
#include "graphics/image/JpegWriter.h"
#include "gui/input/KeyMap.h"
#include "gui/tree/Widget.h"
#include "gui/desktop/Window.h"
#include "platform/dialog/MessageBox.h"
#include "tests/core/fs/FsFixtures.h"
#include "tests/game/frontend/FrontendTestSupport.h"
#include "tests/platform/PlatformTestUtil.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace game {
namespace {

using namespace kt;
using kt::core::testing::CLogCapture;

class MoreGamesTest : public testing::FrontendTest {
protected:
    void SetUp() override
    {
        // The base goes first: the lines below already need the folder and the profile manager.
        testing::FrontendTest::SetUp();
        AddPlayer(u"Ann");
        std::vector<uint32_t> pixels(64 * 48, 0xFF806040u);
        std::filesystem::create_directories(Folder->Path() + "/omg");
        ASSERT_TRUE(misc::imagelib::SaveJpeg(core::Utf8ToWide(Folder->Path() + "/omg/more.jpg"), pixels.data(), 64,
                                             48, 90));
        platform::SetMessageBoxHandler(
            [this](const std::string& caption, const std::string& message) { Boxes.push_back(caption + ": " + message); });
    }
    void TearDown() override
    {
        // The handler holds a pointer to this fixture, so it has to go before the fixture does; a
        // later box would otherwise write into a destroyed Boxes.
        platform::SetMessageBoxHandler(nullptr);
        testing::FrontendTest::TearDown();
    }
    void WriteDescription(const std::string& links)
    {
        // The links are pasted in as they are, with no escaping, so a bare & in an address reaches
        // the file unchanged.
        test::WriteDiskFile(Folder->Path() + "/omg.xml",
                            "<ButtonTitle>More</ButtonTitle><DialogTitle>More games</DialogTitle>"
                            "<image>omg/more.jpg</image><links>" +
                                links + "</links>");
    }
    boost::intrusive_ptr<CMainMenuWindow> OpenMenu()
    {
        Menu = new CMainMenuWindow();
        // Set anew for each menu, before it becomes the root. Returning true reports the link as
        // opened, so no failure is told.
        Menu->GetMoreGames().SetLinkOpener([this](const std::string& address, std::string&) {
            Opened.push_back(address);
            return true;
        });
        SetRoot(Menu);
        return Menu;
    }
    // The result of FindChild is not checked, so OpenMenu must have run first.
    gui::CWidget& Button() { return *Menu->FindChild("more_games_button", false); }
    // The dialog, opened from the menu.
    CMoreGamesDialog* OpenDialog()
    {
        // Null when no window came up or another kind did; callers that go on to click assert on
        // it.
        Click(Button());
        return dynamic_cast<CMoreGamesDialog*>(Menu->GetModalWindow().get());
    }
    // x and y count from the dialog's top-left corner, as the areas in omg.xml do. With the dialog
    // at 192,144, the point 60,40 is clicked at 252,184 on the screen. A modal window must be
    // open.
    void ClickInDialog(int x, int y)
    {
        const core::CVector2 origin = Menu->GetModalWindow()->GetPosition();
        ClickAt(core::CPoint(static_cast<int>(origin.X) + x, static_cast<int>(origin.Y) + y));
    }

    boost::intrusive_ptr<CMainMenuWindow> Menu;
    // In the order of opening; OpenMenu does not clear it, so it grows over a whole test.
    std::vector<std::string> Opened;
    // The boxes shown, caught instead.
    std::vector<std::string> Boxes;
};

TEST_F(MoreGamesTest, WithoutAUsableFileTheButtonIsGone)
{
    struct Case {
        const char* Name;
        std::string Links; // null text: no file at all
        // When true, omg.xml stays absent and Links is not used.
        bool NoFile;
    };
    const Case cases[] = {
        {"no file", "", true},
        {"an empty link", R"(<URL x="0" y="0" width="9" height="9"></URL>)", false},
        {"a coordinate that is no number", R"(<URL x="0" y="zero" width="9" height="9">https://a</URL>)", false},
    };
    for (const Case& c : cases) {
        // Clears the file of the row before; on the first row there is none, and remove then just
        // returns false.
        std::filesystem::remove(Folder->Path() + "/omg.xml");
        if (!c.NoFile)
            WriteDescription(c.Links);
        // Starts before the menu is made, so that what loading logs is counted, and afresh for
        // each row.
        CLogCapture log;
        OpenMenu();
        // Without the file, the log says where it was looked for.
        EXPECT_EQ(log.Count("omg.xml is not beside the program; no more games are offered"), c.NoFile ? 1u : 0u)
            << c.Name;
        EXPECT_FALSE(Menu->IsMoreGamesAvailable()) << c.Name;
        EXPECT_TRUE(Button().GetFlags() & gui::WidgetHidden) << c.Name;
        // Hidden, it takes no clicks either.
        Click(Button());
        EXPECT_FALSE(Menu->GetModalWindow()) << c.Name;
    }
    // A picture that cannot be read.
    test::WriteDiskFile(Folder->Path() + "/omg.xml", "<ButtonTitle>a</ButtonTitle><DialogTitle>b</DialogTitle>"
                                                     "<image>omg/none.png</image><links><URL x=\"0\" y=\"0\" "
                                                     "width=\"1\" height=\"1\">https://a</URL></links>");
    CLogCapture log;
    OpenMenu();
    EXPECT_FALSE(Menu->IsMoreGamesAvailable());
    EXPECT_EQ(log.Count("omg.xml: picture omg/none.png is missing; no more games are offered"), 1u);
}

TEST_F(MoreGamesTest, AClickedAreaOpensItsWebLinkOnly)
{
    // The first area spans 10 to 110 across and 10 to 60 down, the second 50 to 150 and 30 to 80,
    // so 60,40 lies in both. The other five stand apart, so that one click tests one refused link.
    WriteDescription(R"(<URL x="10" y="10" width="100" height="50">https://example.org/x?a=1&b=2</URL>)"
                     R"(<URL x="50" y="30" width="100" height="50">https://second.example/</URL>)"
                     R"(<URL x="200" y="10" width="50" height="50">file:///etc/passwd</URL>)"
                     R"(<URL x="300" y="10" width="50" height="50">calc.exe</URL>)"
                     R"(<URL x="400" y="10" width="50" height="50">  -h</URL>)"
                     R"(<URL x="10" y="100" width="50" height="50">http://a b</URL>)"
                     R"(<URL x="100" y="100" width="50" height="50">javascript:x</URL>)");
    OpenMenu();
    ASSERT_TRUE(Menu->IsMoreGamesAvailable());
    EXPECT_FALSE(Button().GetFlags() & gui::WidgetHidden);
    ASSERT_NE(OpenDialog(), nullptr);
    // Centred on the screen.
    EXPECT_EQ(Menu->GetModalWindow()->GetPosition().X, 192.0f);
    // (768 - 480) / 2 = 144 down, as (1024 - 640) / 2 = 192 across.
    EXPECT_EQ(Menu->GetModalWindow()->GetPosition().Y, 144.0f);
    // Outside every area: the dialog stays, nothing opens.
    ClickInDialog(5, 300);
    EXPECT_TRUE(Menu->GetModalWindow());
    EXPECT_TRUE(Opened.empty());
    // Where two areas overlap the first listed wins; the link goes whole, as one argument.
    ClickInDialog(60, 40);
    EXPECT_FALSE(Menu->GetModalWindow());
    EXPECT_EQ(Opened, std::vector<std::string>{"https://example.org/x?a=1&b=2"});
    EXPECT_EQ(Menu->GetMoreGames().GetSelectedUrl(), "https://example.org/x?a=1&b=2");
    ASSERT_NE(OpenDialog(), nullptr);
    // 140 is past the first area's right edge at 110, so only the second area holds this point.
    ClickInDialog(140, 70);
    EXPECT_EQ(Opened.back(), "https://second.example/");

    // Every other kind of link is refused, named in the log, and opens nothing.
    const core::CPoint refused[] = {{210, 20}, {310, 20}, {410, 20}, {20, 110}, {110, 110}};
    // Started after the two accepted links, so the counts below belong to the refusals alone.
    CLogCapture log;
    for (const core::CPoint& at : refused) {
        // A click on an area closes the dialog even when its link is refused, so each point needs
        // a new one.
        ASSERT_NE(OpenDialog(), nullptr);
        ClickInDialog(at.X, at.Y);
        EXPECT_FALSE(Menu->GetModalWindow());
    }
    // Still the two accepted links.
    EXPECT_EQ(Opened.size(), 2u);
    EXPECT_EQ(log.Count("link refused"), 5u);
    EXPECT_EQ(log.Count("The link could not be opened"), 5u);
}

// No opener on the machine, or one that starts and then fails: the dialog closes and the
// player reads that nothing opened, and why, in a box and on standard error, the late
// failure on the next frame; an opener that works says nothing.
TEST_F(MoreGamesTest, ALinkThatCannotBeOpenedTellsThePlayer)
{
    struct Case {
        const char* Name;
        int OpenerExit; // -1: no opener installed
        const char* Why; // null: nothing told
    };
    const Case cases[] = {
        {"no opener", -1, "No program to open links was found (xdg-open is not installed)."},
        {"an opener that fails", 1, "The program that opens links failed (xdg-open ended with status 1)."},
        {"an opener that works", 0, nullptr},
    };
    WriteDescription(R"(<URL x="0" y="0" width="100" height="100">https://example.org/</URL>)");
    const std::string bin = Folder->Path() + "/bin";
    std::filesystem::create_directories(bin);
    for (const Case& c : cases) {
        std::filesystem::remove(bin + "/xdg-open");
        if (c.OpenerExit >= 0) {
            // The script names /bin/sh by its full path and uses only a shell builtin, so it runs
            // although PATH holds nothing but this folder.
            test::WriteDiskFile(bin + "/xdg-open", "#!/bin/sh\nexit " + std::to_string(c.OpenerExit) + "\n");
            // Without the execute permission the file could not be run as a program.
            std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
        }
        // PATH is this folder alone, so an xdg-open installed on the machine cannot stand in for
        // the row's own.
        kt::platform::testing::ScopedEnv path("PATH", bin.c_str());
        OpenMenu();
        // The desktop's own opener, found on PATH.
        Menu->GetMoreGames().SetLinkOpener(nullptr);
        CLogCapture log;
        // Boxes belongs to the fixture and would carry the previous row's message over; the log is
        // new for each row.
        Boxes.clear();
        ASSERT_NE(OpenDialog(), nullptr) << c.Name;
        ::testing::internal::CaptureStderr();
        ClickInDialog(50, 50);
        EXPECT_FALSE(Menu->GetModalWindow()) << c.Name;
        // Waits for the script to end, so that the next frame finds its exit status; without this
        // the failing row would depend on timing. Five minutes is only the upper limit.
        EXPECT_TRUE(Menu->GetMoreGames().GetStartedOpeners().WaitForAll(std::chrono::minutes(5))) << c.Name;
        Step();
        const std::string errors = ::testing::internal::GetCapturedStderr();
        const bool told = c.Why != nullptr;
        EXPECT_EQ(log.Count("The link could not be opened"), told ? 1u : 0u) << c.Name;
        // The log's line and the message.
        EXPECT_EQ(log.Count("https://example.org/"), told ? 2u : 0u) << c.Name;
        // "Error: " is the caption joined on by the fixture's handler. Why is null in the working
        // row, and a std::string must not be built from null, hence the choice.
        const std::vector<std::string> boxes = {"Error: The link could not be opened:\nhttps://example.org/\n" +
                                                std::string(told ? c.Why : "")};
        EXPECT_EQ(Boxes, told ? boxes : std::vector<std::string>()) << c.Name;
        // One comparison for both outcomes: a told failure must appear on standard error with the
        // box's full text, and a working opener must not leave even the phrase there.
        EXPECT_EQ(errors.find(told ? boxes[0] : "could not be opened") != std::string::npos, told)
            << c.Name << ": " << errors;
        // Told once.
        Step();
        EXPECT_EQ(log.Count("The link could not be opened"), told ? 1u : 0u) << c.Name;
        EXPECT_EQ(Boxes.size(), told ? 1u : 0u) << c.Name;
    }
}

TEST_F(MoreGamesTest, TheCloseButtonOpensNothing)
{
    // The area fills the whole 640 x 480 dialog, so a click that got past the button would open
    // the link and show in Opened.
    WriteDescription(R"(<URL x="0" y="0" width="640" height="480">https://example.org/</URL>)");
    OpenMenu();
    ASSERT_NE(OpenDialog(), nullptr);
    // The close button lies over the area: the button has the click.
    Click(*Menu->GetModalWindow()->FindChild("button_close", false));
    EXPECT_FALSE(Menu->GetModalWindow());
    EXPECT_TRUE(Opened.empty());
}

// Makes the previewer the root window in place of the menu, with the window to show chosen by
// command-line arguments.
class PreviewTest : public testing::FrontendTest {
protected:
    void TearDown() override
    {
        // Sets an empty command line again, so that preview mode does not carry over into later
        // tests of the same program.
        SetPreviewArguments(0, nullptr);
        testing::FrontendTest::TearDown();
    }
    void Preview(const char* id)
    {
        const char* argv[] = {"adventure", "-widget_id", id, "-widget_template", "dialog"};
        // The count takes in the program's name and must match argv.
        SetPreviewArguments(5, argv);
        ASSERT_TRUE(IsPreviewMode());
        Previewer = new CWindowPreviewer();
        SetRoot(Previewer);
    }
    boost::intrusive_ptr<CWindowPreviewer> Previewer;
};

TEST_F(PreviewTest, F5ShowsTheEditedDescriptionWithoutARestart)
{
    Preview("credits_window");
    // Holding this pointer keeps the first window alive, so the rebuilt one cannot get the same
    // address and the comparisons below stay meaningful.
    gui::CBaseWindowPtr shown = Previewer->GetModalWindow();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->GetSize().X, 400.0f);
    EXPECT_TRUE(shown->FindChild("ok", false));

    std::string gui = test::ReadDiskFile(Folder->Path() + "/properties/gui.xml");
    const std::string before = R"(<window id="credits_window" width="400")";
    // The text must stand in gui.xml exactly so, id before width; if find misses it, replace
    // throws std::out_of_range.
    gui.replace(gui.find(before), before.size(), R"(<window id="credits_window" width="520")");
    test::WriteDiskFile(Folder->Path() + "/properties/gui.xml", gui);
    // Other keys change nothing; F5 rebuilds, and leaves the key to others.
    App->GetDesktop().OnKeyDown(gui::KeyF1 + 3, 0, 0);
    // The file has already changed here, so the same window shows that F4 does not reload.
    EXPECT_EQ(Previewer->GetModalWindow(), shown);
    // KeyF1 + 4 is F5. The previewer is called directly, not through the desktop, so that its
    // return value can be seen: false leaves the key unconsumed.
    EXPECT_FALSE(Previewer->OnKeyDown(gui::KeyF1 + 4, 0, 0, false));
    ASSERT_NE(Previewer->GetModalWindow(), shown);
    // 520 can only come from the file as edited, since the window was 400 wide before.
    EXPECT_EQ(Previewer->GetModalWindow()->GetSize().X, 520.0f);
    // The GUI groups were replaced, not added to.
    EXPECT_EQ(App->GetSettings().CountChildren("GUI"), 1u);
    EXPECT_EQ(App->GetSettings().CountChildren("GUITemplates"), 1u);
}

TEST_F(PreviewTest, AnUnknownWindowIsShownEmpty)
{
    Preview("no_such_window");
    // An id without a description still gives a window, but one of no size and with no widgets.
    ASSERT_TRUE(Previewer->GetModalWindow());
    EXPECT_EQ(Previewer->GetModalWindow()->GetSize().X, 0.0f);
    EXPECT_FALSE(Previewer->GetModalWindow()->FindChild("ok", true));
}

} // namespace
} // namespace game
