#include "wrapper/src/MainForm.h"

#include "platform/fs/FileMapping.h"
#include "platform/shell/WindowMessages.h"
#include "tests/wrapper/WrapperFakes.h"
#include "wrapper/src/TextLines.h"
#include "tests/support/TestPaths.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

namespace wrapper {
namespace {

namespace fs = std::filesystem;
using testing::CFormRig;
using testing::Command;
using Calls = std::vector<std::string>;

const char* kExit = "&lt;exit/&gt;";

TEST(MainFormStartTest, StartUpCallsInOrder)
{
    CFormRig rig;
    rig.Start({"useCheats"});
    const Calls calls = rig.TakeCalls();
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[0], "setAppPath file://" + rig.SaveFolder());
    EXPECT_EQ(calls[1], "useCheats true");
    EXPECT_EQ(calls[2], "setOptions <data></data>\r\n");
    EXPECT_EQ(calls[3], "setPlayers &lt;data&gt;&lt;/data&gt;\r\n");
    EXPECT_EQ(rig.Movie.MoviePath(), rig.ProgramFolder + "/data");
    EXPECT_EQ(rig.Movie.ScaleMode(), 3);
    EXPECT_EQ(rig.Window.Caption, "The Title");
    EXPECT_FALSE(rig.Form->closable);
}

TEST(MainFormStartTest, OutsideTextInTheFolderIsEscaped)
{
    CFormRig rig;
    rig.Shell.DataFolder = (rig.Folder / "a&b<c").string();
    rig.Start();
    const Calls calls = rig.TakeCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0], "setAppPath file://" + (rig.Folder / "a&amp;b&lt;c").string() + "/Pelbrook/Game/SAVE/");
}

TEST(MainFormStartTest, UnreadableOptionsSkipTheRemainingCalls)
{
    CFormRig rig;
    fs::create_directories(rig.SaveFolder() + "options");
    rig.Make();
    ::testing::internal::CaptureStderr();
    rig.Form->FormCreate();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(rig.TakeCalls(), (Calls{"setAppPath file://" + rig.SaveFolder(), "useCheats false"}));
    EXPECT_NE(said.find("cannot read the save file " + rig.SaveFolder() + "options: it is not handed to the movie"),
              std::string::npos)
        << said;
    EXPECT_TRUE(fs::is_directory(rig.SaveFolder() + "options")); // left as it is
}

// An "options" entry that is a folder or a link (never followed) stays as it is: the
// movie is not handed it, every save of it fails, and the player is told why once, at
// the start, not again at each save. A save that fails later is told the same way.
TEST(MainFormStartTest, AnOptionsEntryInTheWayIsToldToThePlayerOnce)
{
    const std::string save = Command("&lt;data fileName=&quot;options&quot;&gt;\nmine\n&lt;/data&gt;");
    const struct {
        const char* Case;
        bool AtStart; // in the way before the start, or made so after it
        bool Link;
        const char* What;
    } cases[] = {
        {"folder", true, false, "is a folder"},
        {"link", true, true, "is a symbolic link, which is never followed"},
        {"folder after the start", false, false, "is a folder"},
        {"link after the start", false, true, "is a symbolic link, which is never followed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        CFormRig rig;
        const std::string options = rig.SaveFolder() + "options";
        const fs::path elsewhere = rig.Folder / "elsewhere";
        kt::test::WriteDiskFile(elsewhere, "theirs");
        const auto putInTheWay = [&] {
            fs::create_directories(rig.SaveFolder());
            fs::remove(options);
            if (c.Link)
                fs::create_symlink(elsewhere, options);
            else
                fs::create_directories(options);
        };
        if (c.AtStart)
            putInTheWay();
        ::testing::internal::CaptureStderr();
        rig.Start();
        if (!c.AtStart)
            putInTheWay();
        rig.Send(save);
        rig.Send(save);
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(rig.Shell.Messages, std::vector<std::string>{"The game's progress cannot be kept: the save file " +
                                                               options + " " + c.What +
                                                               ": move it away and start the game again."});
        EXPECT_EQ(kt::test::ReadDiskFile(elsewhere), "theirs");
        EXPECT_EQ(c.Link ? fs::is_symlink(fs::symlink_status(options)) : fs::is_directory(options), true);
    }
}

TEST(MainFormStartTest, FailingCallsAreSwallowed)
{
    CFormRig rig;
    rig.Movie.SetCallsFail(true);
    rig.Start();
    EXPECT_TRUE(rig.TakeCalls().empty());
    EXPECT_TRUE(fs::is_regular_file(rig.SaveFolder() + "players"));
    EXPECT_TRUE(fs::is_regular_file(rig.SaveFolder() + "options"));
}

// A movie file that is there and cannot be read is named with the real reason, never as
// missing; the form closes at the first request as without one.
TEST(MainFormStartTest, AMovieFileThatCannotBeReadIsNamedWithWhy)
{
    const struct {
        const char* Case;
        const char* Said;
    } cases[] = {{"folder", " is a folder."}, {"no permission", " cannot be read: Permission denied."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        CFormRig rig(false);
        const std::string movie = rig.ProgramFolder + "/data";
        if (std::string(c.Case) == "folder") {
            fs::create_directories(movie);
        } else {
            kt::test::WriteDiskFile(movie, "#stand-in movie\nend\n");
            kt::platform::MakeUnreadableForTests(movie); // as a file of mode 000 is for a user
        }
        rig.Start();
        kt::platform::ClearUnreadableForTests();
        EXPECT_EQ(rig.Shell.Messages, std::vector<std::string>{"The game cannot be played: the movie file " + movie + c.Said});
        EXPECT_EQ(rig.Shell.ExitCode, 1);
        EXPECT_TRUE(rig.Form->Ended());
    }
}

// A wrapper with nothing to play ends once it has said so, failing, and leaves the
// desktop as it found it: on a short screen, where it would go full screen by itself, no
// display mode is asked for, no window shows and nothing is sent or made.
TEST(MainFormStartTest, MissingMovieEndsTheWrapperInTheDesktopsMode)
{
    CFormRig rig(false);
    rig.Display.Desktop = {1280, 800};
    rig.Start();
    EXPECT_EQ(rig.Shell.Messages,
              std::vector<std::string>{"The game cannot be played: there is no movie file " + rig.ProgramFolder + "/data."});
    EXPECT_EQ(rig.Shell.ExitCode, 1);
    EXPECT_TRUE(rig.Form->Ended());
    EXPECT_TRUE(rig.Form->Finished());
    rig.Form->Advance(10000);
    rig.Form->RequestClose();
    EXPECT_TRUE(rig.Display.Journal.empty());
    EXPECT_FALSE(rig.Display.InMode);
    EXPECT_FALSE(rig.Window.Shown);
    EXPECT_FALSE(rig.Form->fullScreenUsing);
    EXPECT_TRUE(rig.TakeCalls().empty());
    EXPECT_FALSE(fs::exists(rig.Shell.DataFolder));
    EXPECT_EQ(rig.Shell.Journal, std::vector<std::string>{"exit 1"});
}

// A movie file cut short is never played in part: the player is told which file, and
// the wrapper ends as without a movie.
TEST(MainFormStartTest, CutMovieIsRefusedWithABox)
{
    CFormRig rig;
    const std::string whole = "#stand-in movie\ncolour 102030\nat 0 send " + Command(kExit) + "\nend\n";
    kt::test::WriteDiskFile(rig.Folder / "program" / "data", whole.substr(0, whole.size() / 2));
    ::testing::internal::CaptureStderr();
    rig.Start();
    const std::string said = ::testing::internal::GetCapturedStderr();
    const std::string movie = rig.ProgramFolder + "/data";
    ASSERT_EQ(rig.Shell.Messages.size(), 1u);
    EXPECT_EQ(rig.Shell.Messages[0], "The game cannot be played: the movie file " + movie +
                                         ": it is cut short (its last line is not \"end\").");
    EXPECT_NE(said.find("the movie is not played: the movie file " + movie), std::string::npos) << said;
    EXPECT_EQ(rig.Shell.ExitCode, 1);
    EXPECT_TRUE(rig.Form->Ended());
    rig.Movie.Advance(0);
    rig.Movie.Advance(100);
    EXPECT_FALSE(rig.Form->closing); // the cut request never came
    EXPECT_FALSE(rig.Window.Shown);
}

// A save folder that would lie outside the data folder is refused before anything is
// made: the box names the configuration file and the value, and the wrapper ends.
TEST(MainFormStartTest, SaveFolderOutsideTheDataFolderEndsTheStart)
{
    for (const char* saveDir : {"../../escape", "..\\..\\escape", "/tmp/escape"}) {
        CFormRig rig;
        const fs::path ini = rig.Folder / "program" / "CONFIG" / "application.ini";
        kt::test::WriteDiskFile(ini, std::string("title=T\r\nSaveDir=") + saveDir + "\r\n");
        ::testing::internal::CaptureStderr();
        rig.Start();
        const std::string said = ::testing::internal::GetCapturedStderr();
        const std::string dataFolder = rig.Shell.DataFolder + "/Pelbrook";
        EXPECT_NE(said.find(ini.string() + " line 2: SaveDir=" + saveDir + " names a save folder outside the data folder " +
                            dataFolder),
                  std::string::npos)
            << said;
        ASSERT_EQ(rig.Shell.Messages.size(), 1u) << saveDir;
        EXPECT_EQ(rig.Shell.Messages[0].rfind("The configuration file " + ini.string() + " names a save folder outside " +
                                                  dataFolder + " (SaveDir=" + saveDir + ": ",
                                              0),
                  0u)
            << rig.Shell.Messages[0];
        EXPECT_EQ(rig.Shell.ExitCode, 1);
        EXPECT_TRUE(rig.Form->Ended());
        EXPECT_TRUE(rig.TakeCalls().empty()) << saveDir;
        EXPECT_FALSE(fs::exists(rig.Folder / "escape")) << saveDir;
        EXPECT_FALSE(fs::exists(rig.Shell.DataFolder)) << saveDir;
        EXPECT_EQ(rig.Window.Caption, "unset"); // never shown
        EXPECT_FALSE(rig.Window.Shown);
    }
}

// A configuration file that is there but damaged would send the saves to another folder,
// where the player's progress is not: the box names the file and what is wrong, and the
// wrapper ends before anything is made or sent. A missing file starts on every key empty.
TEST(MainFormStartTest, ADamagedConfigurationFileEndsTheStart)
{
    const struct {
        const char* Case;
        const char* Text; // nullptr: a folder in its place
        const char* Problem;
    } cases[] = {
        {"no Name=Value line", "[Main]\r\nSaveDir: The Game\r\nsharedDir 0\r\ntitle - The Title\r\n"
                                            "\x01\x02\x03 a file written over with something else entirely\r\n",
         "holds no Name=Value line: line 1 is \"[Main]\", which names nothing"},
        {"empty", "", "is empty (no Name=Value line)"},
        {"a folder", nullptr, "is a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        CFormRig rig;
        const fs::path ini = rig.Folder / "program" / "CONFIG" / "application.ini";
        fs::remove(ini);
        if (c.Text)
            kt::test::WriteDiskFile(ini, c.Text);
        else
            fs::create_directories(ini);
        ::testing::internal::CaptureStderr();
        rig.Start();
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(ini.string() + " " + c.Problem + ": the wrapper does not start"), std::string::npos)
            << said;
        ASSERT_EQ(rig.Shell.Messages.size(), 1u);
        EXPECT_EQ(rig.Shell.Messages[0],
                  "The configuration file " + ini.string() + " " + c.Problem +
                      ". The game does not start, so that it does not look for your saves in another folder: mend "
                      "the file (Name=Value lines such as SaveDir=...) or put it back as it came with the game.");
        EXPECT_EQ(rig.Shell.ExitCode, 1);
        EXPECT_TRUE(rig.Form->Ended());
        EXPECT_TRUE(rig.TakeCalls().empty());
        EXPECT_FALSE(fs::exists(rig.Shell.DataFolder));
        EXPECT_FALSE(rig.Window.Shown);
    }

    CFormRig rig;
    fs::remove(rig.Folder / "program" / "CONFIG" / "application.ini");
    rig.Start();
    EXPECT_TRUE(rig.Shell.Messages.empty());
    EXPECT_FALSE(rig.Form->Ended());
    EXPECT_TRUE(fs::exists(rig.Shell.DataFolder + "/Pelbrook/SAVE"));
}

TEST(MainFormStartTest, FirstShowingPerDisplay)
{
    struct Case {
        int width, height, dpi, taskbar;
        std::vector<std::string> switches;
        bool refused;
        bool fullScreen;
        int clientWidth;
        int movieLeft;
    };
    const Case cases[] = {
        {1024, 768, 96, 0, {}, false, true, 1024, -171},
        {800, 600, 96, 0, {}, true, false, 0, 0},
        {1280, 800, 96, 0, {}, false, true, 1024, -171},
        {1280, 800, 96, 0, {"noCheckFS"}, false, false, 1024, -171},
        {1024, 640, 120, 0, {}, false, true, 1024, -171},
        {768, 1024, 96, 0, {}, true, false, 0, 0},
        {1920, 1080, 96, 40, {}, false, false, 1366, 0},
        {1920, 1080, 96, 300, {}, false, true, 1366, 0},
        {1280, 1024, 96, 0, {}, false, false, 1024, -171},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + "@" + std::to_string(c.dpi));
        CFormRig rig;
        rig.Display.Desktop = {c.width, c.height};
        rig.Display.Dpi = c.dpi;
        rig.Display.Taskbar = c.taskbar;
        rig.Make(c.switches);
        rig.Form->FormCreate();
        rig.TakeCalls();
        rig.Form->FormShow();
        const Calls calls = rig.TakeCalls();
        if (c.refused) {
            // It cannot be played there: it fails, and never shows a window behind the box.
            EXPECT_EQ(rig.Shell.Messages, std::vector<std::string>{"Sorry, game does not support your resolution"});
            EXPECT_EQ(rig.Shell.ExitCode, 1);
            EXPECT_TRUE(rig.Movie.Destroyed());
            EXPECT_TRUE(calls.empty());
            EXPECT_TRUE(rig.Window.Journal.empty());
            EXPECT_TRUE(rig.Display.Journal.empty());
            continue;
        }
        EXPECT_TRUE(rig.Shell.Messages.empty());
        // Shown once, at its size, full screen at the screen's corner.
        ASSERT_EQ(rig.Window.Journal.size(), 1u);
        EXPECT_EQ(rig.Window.Journal[0].rfind("show " + std::to_string(c.clientWidth) + "x768 at " +
                                                  (c.fullScreen ? "0,0" : ""),
                                              0),
                  0u)
            << rig.Window.Journal[0];
        EXPECT_EQ(rig.Form->isFullScreen, c.fullScreen);
        // The movie learns the mode it starts in, a window too.
        EXPECT_EQ(calls, Calls{c.fullScreen ? "checkFullScreen true" : "checkFullScreen false"});
        EXPECT_EQ(rig.Form->Timer1.Enabled(), c.fullScreen);
        EXPECT_EQ(rig.Window.Width, c.clientWidth);
        EXPECT_EQ(rig.Window.Height, 768);
        EXPECT_EQ(rig.Movie.Left, c.movieLeft);
        EXPECT_EQ(rig.Movie.Width, 1366);
        EXPECT_EQ(rig.Movie.Height, 768);
        EXPECT_TRUE(rig.Form->TimerCheckPositions.Enabled());
        EXPECT_EQ(rig.Form->TimerCheckPositions.Interval(), 500u);
    }
}

TEST(MainFormStartTest, NarrowDisplayOf800)
{
    CFormRig rig;
    rig.Display.Desktop = {800, 900};
    rig.Make();
    rig.Form->FormCreate();
    rig.Form->setupFlashPosition();
    EXPECT_EQ(rig.Window.Width, 800);
    EXPECT_EQ(rig.Window.Height, 600);
    EXPECT_EQ(rig.Movie.Height, 600);
    EXPECT_EQ(rig.Movie.Left, 0);
}

// A window started windowed ("noCheckFS") is centred in the part of the screen the
// taskbar leaves, frame and all; one taller than that keeps its title bar on the screen.
TEST(MainFormDisplayTest, TheWindowIsCentredInTheWorkAreaWithItsFrame)
{
    struct Case {
        int width, height, taskbar, frameWidth, frameHeight;
        int left, top;
    };
    const Case cases[] = {
        {1920, 1080, 40, 2, 24, 276, 124},
        {1920, 1080, 0, 0, 0, 277, 156},
        {1366, 768, 0, 2, 24, 0, 0},
        {1366, 768, 30, 10, 30, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " taskbar " + std::to_string(c.taskbar));
        CFormRig rig;
        rig.Display.Desktop = {c.width, c.height};
        rig.Display.Taskbar = c.taskbar;
        rig.Window.FrameWidth = c.frameWidth;
        rig.Window.FrameHeight = c.frameHeight;
        rig.Start({"noCheckFS"});
        rig.Form->Advance(1000);
        EXPECT_EQ(rig.Window.X, c.left);
        EXPECT_EQ(rig.Window.Y, c.top);
    }
}

// Starts windowed on the display, then asks for full screen as the movie does.
void EnterFullScreen(CFormRig& rig)
{
    rig.Start({"noCheckFS"});
    rig.Form->Advance(1000);
    rig.TakeCalls();
    rig.Send(Command("&lt;fullscreen param=&quot;true&quot;/&gt;"));
    rig.Form->Advance(1100);
}

TEST(MainFormDisplayTest, ModeChoiceAndFallbacks)
{
    struct Case {
        int width, height;
        bool has1366;
        std::vector<std::pair<int, int>> failing;
        std::vector<std::string> tried;
        bool fullScreen;
        int windowedWidthAfter;
    };
    const Case cases[] = {
        {1920, 1080, true, {}, {"initialize 1366x768x32"}, true, 1366},
        {1920, 1080, false, {}, {"initialize 1024x768x32"}, true, 1024},
        {1680, 1050, true, {}, {"initialize 1366x768x32"}, true, 1366},
        {1680, 1050, false, {}, {"initialize 1024x768x32"}, true, 1024},
        {1280, 1024, true, {}, {"initialize 1024x768x32"}, true, 1024},
        {1920, 1080, true, {{1366, 768}}, {"initialize 1366x768x32", "initialize 1360x768x32"}, true, 1360},
        {1920, 1080, true, {{1366, 768}, {1360, 768}, {1024, 768}},
         {"initialize 1366x768x32", "initialize 1360x768x32", "initialize 1024x768x32"}, false, 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + (c.has1366 ? " with" : " without") +
                     " 1366, " + std::to_string(c.failing.size()) + " failing");
        CFormRig rig;
        rig.Display.Desktop = {c.width, c.height};
        if (!c.has1366)
            rig.Display.Modes = {{1024, 768}, {c.width, c.height}};
        rig.Display.Failing = {c.failing.begin(), c.failing.end()};
        EnterFullScreen(rig);
        EXPECT_EQ(rig.Display.Journal, c.tried);
        EXPECT_EQ(rig.Form->fullScreenUsing, c.fullScreen);
        EXPECT_EQ(rig.Window.Border, !c.fullScreen);
        EXPECT_EQ(rig.Shell.ScreenSaverInhibited, c.fullScreen);
        const Calls calls = rig.TakeCalls();
        if (!c.fullScreen) {
            EXPECT_EQ(calls, Calls{"checkFullScreen false"});
            EXPECT_EQ(rig.Window.Caption, "The Title");
            continue;
        }
        // The window covers the display at the mode's size; a 1024-wide mode crops the movie.
        EXPECT_EQ(rig.Window.Width, rig.Form->fullScreenWidth);
        EXPECT_EQ(rig.Movie.Left, (rig.Form->fullScreenWidth - 1366) / 2);
        EXPECT_EQ(rig.Movie.Top, 0);
        EXPECT_TRUE(rig.Window.Topmost);
        // Back to windowed play: the mode goes back, the window takes the full-screen width.
        rig.Form->Advance(5000);
        rig.Send(Command("&lt;fullscreen param=&quot;false&quot;/&gt;"));
        EXPECT_FALSE(rig.Display.InMode);
        EXPECT_EQ(rig.Display.Journal.back(), "restore");
        EXPECT_TRUE(rig.Window.Border);
        EXPECT_FALSE(rig.Window.Topmost);
        EXPECT_EQ(rig.Form->windowedWidth, c.windowedWidthAfter);
        EXPECT_EQ(rig.Window.Width, c.width < 1366 ? 1024 : c.windowedWidthAfter);
    }
}

TEST(MainFormDisplayTest, TimersAfterEnteringFullScreen)
{
    CFormRig rig;
    rig.Display.Modes = {{1024, 768}, {1920, 1080}};
    rig.Start({"noCheckFS"});
    rig.Form->Advance(1000);
    rig.TakeCalls();
    rig.Send(Command("&lt;fullscreen param=&quot;true&quot;/&gt;"));
    rig.Form->Advance(1099);
    EXPECT_TRUE(rig.Display.Journal.empty());
    rig.Form->Advance(1100);
    EXPECT_EQ(rig.Display.Journal, Calls{"initialize 1024x768x32"});
    EXPECT_EQ(rig.Movie.FocusClicks(), 2);
    rig.Form->Advance(1110);
    EXPECT_EQ(rig.TakeCalls(), Calls{"setWidth 1024"});
    rig.Form->Advance(2099);
    EXPECT_TRUE(rig.TakeCalls().empty());
    rig.Form->Advance(2100);
    EXPECT_EQ(rig.TakeCalls(), Calls{"checkFullScreen true"});
    rig.Form->Advance(3100);
    EXPECT_TRUE(rig.TakeCalls().empty());
    EXPECT_TRUE(rig.Form->TimerCheckPositions.Enabled());
    rig.Form->Advance(4110);
    EXPECT_EQ(rig.TakeCalls(), Calls{"setWidth 1024"});
    rig.Form->Advance(20000);
    EXPECT_TRUE(rig.TakeCalls().empty());
}

TEST(MainFormDisplayTest, FullscreenCommandRule)
{
    struct Case {
        int width, height;
        bool autoFullScreen;
        const char* param;
        bool windowed;
        bool refusal;
    };
    const Case cases[] = {
        {1920, 1080, true, "false", true, false},  {1920, 1080, true, "true", true, false},
        {1280, 800, true, "true", false, true},    {1280, 800, true, "false", false, false},
        {1280, 800, false, "true", true, false},   {1024, 768, true, "true", false, true},
        {1366, 768, true, "true", false, true},    {1280, 1024, true, "true", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " param " + c.param);
        CFormRig rig;
        rig.Display.Desktop = {c.width, c.height};
        rig.Start(c.autoFullScreen ? std::vector<std::string>{} : std::vector<std::string>{"noCheckFS"});
        rig.Form->Advance(1000);
        if (!rig.Form->fullScreenUsing) {
            rig.Send(Command("&lt;fullscreen param=&quot;false&quot;/&gt;"));
            rig.Form->Advance(1100);
        }
        ASSERT_TRUE(rig.Form->fullScreenUsing);
        rig.Form->Advance(5000);
        rig.TakeCalls();
        rig.Send(Command(std::string("&lt;fullscreen param=&quot;") + c.param + "&quot;/&gt;"));
        EXPECT_EQ(!rig.Form->fullScreenUsing, c.windowed);
        EXPECT_EQ(rig.Window.Border, c.windowed);
        if (c.refusal) {
            EXPECT_EQ(rig.TakeCalls(), Calls{"checkFullScreen true"});
            EXPECT_EQ(rig.Shell.Messages, std::vector<std::string>{"Sorry, windowed mode is not supported with your "
                                                                   "screen resolution or desktop settings"});
        } else {
            EXPECT_TRUE(rig.Shell.Messages.empty());
            // The movie hears of the window it asked for, as of every other.
            EXPECT_EQ(rig.TakeCalls(), c.windowed ? Calls{"checkFullScreen false"} : Calls{});
        }
    }
}

// Full screen is what the screen shows. A window the manager took off the screen and
// gave back framed (another workspace and back) is played as a window, as the movie is
// told, and the movie's Full screen covers the screen again, on a display too short for
// windowed play too; readings while the switch is under way, or while a window shown again
// gets its mode back, change nothing.
TEST(MainFormDisplayTest, AWindowNoLongerCoveringTheScreenIsPlayedAsAWindow)
{
    struct Case {
        const char* name;
        std::vector<std::optional<bool>> readings; // one a check, after full screen was had
        bool windowed;
    };
    const Case cases[] = {
        {"another workspace and back, the mode asked again", {true, std::nullopt, false, true, true}, false},
        {"another workspace and back, kept framed", {true, std::nullopt, false, false, false}, true},
        {"hidden again by the switch asked again", {true, std::nullopt, false, std::nullopt, true}, false},
        {"never covered yet", {false, false, false, false}, false},
        {"hidden", {true, std::nullopt, std::nullopt, std::nullopt}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFormRig rig;
        rig.Display.Desktop = {1280, 800};
        rig.Start();
        uint32_t now = 1000;
        rig.Form->Advance(now);
        ASSERT_TRUE(rig.Display.InMode);
        rig.TakeCalls();
        for (const std::optional<bool>& reading : c.readings) {
            rig.Window.Covers = reading;
            rig.Form->Advance(now += 500);
        }
        const Calls calls = rig.TakeCalls();
        EXPECT_EQ(!rig.Form->fullScreenUsing, c.windowed);
        EXPECT_EQ(!rig.Display.InMode, c.windowed);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "checkFullScreen false"), c.windowed ? 1 : 0);
        if (!c.windowed)
            continue;
        EXPECT_TRUE(rig.Window.Border);
        EXPECT_EQ(std::count(rig.Display.Journal.begin(), rig.Display.Journal.end(), "initialize 1024x768x32"), 2);
        rig.Send(Command("&lt;fullscreen param=&quot;true&quot;/&gt;"));
        rig.Form->Advance(now += 100);
        EXPECT_TRUE(rig.Form->fullScreenUsing);
        EXPECT_TRUE(rig.Display.InMode);
        EXPECT_TRUE(rig.Shell.Messages.empty());
    }
}

TEST(MainFormCloseTest, UnansweredExitEndsAfterFiveSeconds)
{
    CFormRig rig;
    EnterFullScreen(rig); // the display mode is changed
    ASSERT_TRUE(rig.Display.InMode);
    rig.TakeCalls();
    rig.Form->RequestClose();
    EXPECT_EQ(rig.TakeCalls(), Calls{"externalExit \"exit\""});
    rig.Form->Advance(2000);
    rig.TakeCalls();
    rig.Form->RequestClose();
    EXPECT_TRUE(rig.TakeCalls().empty());
    EXPECT_FALSE(rig.Form->Finished());
    rig.Form->Advance(1100 + 4999);
    EXPECT_EQ(rig.Shell.ExitCode, -1);
    rig.Form->Advance(1100 + 5000);
    EXPECT_EQ(rig.Shell.ExitCode, 0);
    EXPECT_FALSE(rig.Display.InMode);
    EXPECT_EQ(rig.Display.Journal.back(), "restore");
    EXPECT_TRUE(rig.Form->Ended());
}

TEST(MainFormCloseTest, MovieExitClosesAndStopsAllCalls)
{
    CFormRig rig;
    kt::test::WriteDiskFile(rig.Folder / "program" / "data",
                            "#stand-in movie\non externalExit send " + Command(kExit) + "\nend\n");
    rig.Start();
    rig.Movie.Advance(0);
    rig.TakeCalls();
    rig.Form->RequestClose();
    EXPECT_EQ(rig.TakeCalls(), Calls{"externalExit \"exit\""});
    EXPECT_FALSE(rig.Form->Finished());
    rig.Movie.Advance(10); // the answer comes once the call has returned
    EXPECT_TRUE(rig.Form->closable);
    EXPECT_TRUE(rig.Form->closing);
    EXPECT_TRUE(rig.Form->Finished());
    EXPECT_FALSE(rig.Form->Ended()); // the ordinary shutdown, no forced end
    EXPECT_TRUE(rig.Window.Hidden);
    rig.Form->OnActivate(false);
    rig.Form->OnKeyDown(kt::platform::VK_ESCAPE, false);
    EXPECT_TRUE(rig.TakeCalls().empty());
    EXPECT_TRUE(rig.Shell.Links.empty());
}

TEST(MainFormCloseTest, SurveyLinkOpenedAtTheEnd)
{
    for (const char* link : {"https://example.test/s", "file:///bin/sh", "/usr/bin/xterm", "calc.exe"}) {
        SCOPED_TRACE(link);
        CFormRig rig;
        rig.Start();
        rig.Send(Command(std::string("&lt;setSurveyURL param=&quot;") + link + "&quot;/&gt;"));
        EXPECT_EQ(rig.Form->surveyURL, link);
        rig.Send(Command(kExit));
        EXPECT_EQ(rig.Shell.Journal, (Calls{std::string("open ") + link, "exit 0"}));
        const bool web = std::string(link).rfind("https:", 0) == 0;
        EXPECT_EQ(rig.Shell.Links.size(), web ? 1u : 0u);
    }
}

TEST(MainFormInputTest, ActivationPausesAndMinimisesInFullScreen)
{
    CFormRig rig;
    rig.Start({"noCheckFS"});
    rig.TakeCalls();
    rig.Window.Journal.clear();
    rig.Form->OnActivate(false);
    EXPECT_EQ(rig.TakeCalls(), Calls{"externalPause \"pause\""});
    EXPECT_EQ(rig.Window.Journal, Calls{"to back"});
    rig.Form->OnActivate(true);
    EXPECT_EQ(rig.TakeCalls(), Calls{"externalUnPause \"unpause\""});

    CFormRig full;
    EnterFullScreen(full);
    full.TakeCalls();
    full.Window.Journal.clear();
    full.Form->OnActivate(false);
    EXPECT_EQ(full.TakeCalls(), Calls{"externalPause \"pause\""});
    EXPECT_EQ(full.Window.Journal, (Calls{"minimize", "to back"}));
    EXPECT_FALSE(full.Shell.ScreenSaverInhibited);
    full.Form->OnActivate(true);
    EXPECT_FALSE(full.Window.Minimized);
    EXPECT_TRUE(full.Shell.ScreenSaverInhibited);
}

// A box of the form's own takes the keyboard while it waits: the movie is paused for it
// once and resumed after it, and the window stays full screen, in front. The window's
// news of the box's taking and giving back the keyboard is dropped by the shell; the
// news of the keyboard coming back once more after it changes nothing. Out of the front,
// the movie is paused already and the window stays where the player put it.
TEST(MainFormInputTest, OwnBoxPausesOnceAndGivesTheWindowBack)
{
    const std::string save = Command("&lt;data fileName=&quot;options&quot;&gt;\nmine\n&lt;/data&gt;");
    const std::string windowed = Command("&lt;fullscreen param=&quot;true&quot;/&gt;");
    const struct {
        const char* Case;
        bool InFront;
        bool SaveBox; // the save that fails, else the refused windowed mode
        Calls Expected;
    } cases[] = {
        {"windowed mode refused", true, false,
         {"checkFullScreen true", "externalPause \"pause\"", "externalUnPause \"unpause\""}},
        {"progress cannot be kept", true, true, {"externalPause \"pause\"", "externalUnPause \"unpause\""}},
        {"windowed mode refused, out of the front", false, false, {"checkFullScreen true"}},
        {"progress cannot be kept, out of the front", false, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        CFormRig rig;
        rig.Display.Desktop = {1366, 768};
        rig.Start();
        rig.Form->Advance(1000);
        ASSERT_TRUE(rig.Form->fullScreenUsing);
        rig.Form->Advance(5000);
        rig.Form->OnActivate(true);
        if (!c.InFront)
            rig.Form->OnActivate(false);
        rig.TakeCalls();
        Calls whileShown;
        rig.Shell.OnMessage = [&] { whileShown = rig.TakeCalls(); };
        if (c.SaveBox) {
            fs::remove(rig.SaveFolder() + "options");
            fs::create_directories(rig.SaveFolder() + "options");
        }
        rig.Send(c.SaveBox ? save : windowed);
        ASSERT_EQ(rig.Shell.Messages.size(), 1u);
        Calls calls = whileShown;
        for (const std::string& call : rig.TakeCalls())
            calls.push_back(call);
        EXPECT_EQ(calls, c.Expected);
        EXPECT_TRUE(rig.Form->fullScreenUsing);
        EXPECT_EQ(rig.Window.Minimized, !c.InFront);
        EXPECT_EQ(rig.Window.Topmost, c.InFront);
        // The keyboard back with the window, as the display server tells it later.
        rig.Form->OnActivate(c.InFront);
        EXPECT_TRUE(rig.TakeCalls().empty());
        EXPECT_EQ(rig.Window.Minimized, !c.InFront);
        if (!c.InFront)
            continue;
        // Another program taking the front still pauses and minimises.
        rig.Form->OnActivate(false);
        EXPECT_EQ(rig.TakeCalls(), Calls{"externalPause \"pause\""});
        EXPECT_TRUE(rig.Window.Minimized);
    }
}

TEST(MainFormInputTest, MinimisedGamePausesOncePerRun)
{
    CFormRig rig;
    rig.Start({"noCheckFS"});
    rig.Form->Advance(999);
    rig.TakeCalls();
    rig.Window.Minimized = true;
    rig.Form->Advance(1000);
    EXPECT_EQ(rig.TakeCalls(), Calls{"externalPause \"pause\""});
    rig.Form->Advance(4000);
    EXPECT_TRUE(rig.TakeCalls().empty());
    EXPECT_TRUE(rig.Form->gamePaused);
}

TEST(MainFormInputTest, KeysAndRightButton)
{
    using namespace kt::platform;
    CFormRig rig;
    rig.Start({"noCheckFS"});
    rig.TakeCalls();
    rig.Form->OnKeyDown(VK_ESCAPE, false);
    rig.Form->OnKeyDown(VK_ESCAPE, false);
    rig.Form->OnKeyDown(VK_ESCAPE, false);
    EXPECT_EQ(rig.TakeCalls(), Calls{"externalEscape \"escape\""});
    rig.Form->OnKeyUp(VK_ESCAPE, false);
    rig.Form->OnKeyDown(VK_ESCAPE, false);
    rig.Form->OnKeyUp(VK_RETURN, false);
    rig.Form->OnKeyUp(VK_RETURN, true);
    rig.Form->OnKeyDown(VK_TAB, false);
    EXPECT_EQ(rig.TakeCalls(), (Calls{"externalEscape \"escape\"", "externalEscape fs"}));

    // The movie fills the client area from 0,0 (1366 x 768 on a 1920 x 1080 display).
    rig.Form->OnRightButtonDown(10, 10);
    EXPECT_EQ(rig.TakeCalls(), Calls{"rightclick \"rightclick\""});
    rig.Form->OnRightButtonDown(10, 900);
    EXPECT_TRUE(rig.TakeCalls().empty());
}

// Escape with Ctrl, Alt or Super held is a chord, not an Escape; held on, its repeats are
// none either, with the modifier let go or not, until the key is released.
TEST(MainFormInputTest, AChordIsNoEscape)
{
    using namespace kt::platform;
    struct Step {
        bool Down;
        bool Chord;
    };
    const struct {
        const char* Case;
        std::vector<Step> Steps;
        size_t Escapes;
    } cases[] = {
        {"chord", {{true, true}}, 0},
        {"chord repeated", {{true, true}, {true, true}, {true, true}}, 0},
        {"chord held past its modifier", {{true, true}, {true, false}, {true, false}}, 0},
        {"chord, then a plain Escape", {{true, true}, {false, true}, {true, false}}, 1},
        {"plain, then a chord", {{true, false}, {false, false}, {true, true}}, 1},
        {"plain held, a modifier pressed meanwhile", {{true, false}, {true, true}, {false, true}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        CFormRig rig;
        rig.Start({"noCheckFS"});
        rig.TakeCalls();
        for (const Step& step : c.Steps) {
            if (step.Down)
                rig.Form->OnKeyDown(VK_ESCAPE, step.Chord);
            else
                rig.Form->OnKeyUp(VK_ESCAPE, false);
        }
        EXPECT_EQ(rig.TakeCalls(), Calls(c.Escapes, "externalEscape \"escape\""));
    }
}

TEST(MainFormInputTest, LeftButtonReachesTheMovieAtItsPlace)
{
    CFormRig rig;
    kt::test::WriteDiskFile(rig.Folder / "program" / "data",
                            "#stand-in movie\nclick 0 0 10 10 send " +
                                Command("&lt;data fileName=&quot;options&quot;&gt;clicked&lt;/data&gt;") + "\nend\n");
    rig.Start({"noCheckFS"});
    rig.Form->OnLeftButtonDown(5, 900); // below the movie
    rig.Movie.Advance(0);
    std::string stored;
    ASSERT_TRUE(ReadFileBytes(rig.SaveFolder() + "options", stored));
    EXPECT_EQ(stored.find("clicked"), std::string::npos);
    rig.Form->OnLeftButtonDown(5, 5);
    rig.Movie.Advance(1);
    ASSERT_TRUE(ReadFileBytes(rig.SaveFolder() + "options", stored));
    EXPECT_NE(stored.find("clicked"), std::string::npos) << stored;
}

TEST(MainFormInputTest, SlowProcessorToldAfterFiveSeconds)
{
    for (const unsigned mhz : {1800u, 2400u}) {
        CFormRig rig;
        rig.Shell.CpuMhz = mhz;
        rig.Start({"noCheckFS"});
        rig.Form->Advance(4999);
        rig.TakeCalls();
        rig.Form->Advance(5000);
        EXPECT_EQ(rig.TakeCalls(), mhz < 2000 ? Calls{"setSlowCPU www"} : Calls{}) << mhz;
        rig.Form->Advance(30000);
        EXPECT_TRUE(rig.TakeCalls().empty()) << mhz;
    }
}

TEST(MainFormRequestTest, CommandsReachTheirEffects)
{
    CFormRig rig;
    kt::test::WriteDiskFile(rig.Folder / "program" / "MUSIC" / "track1.mp3", "music");
    kt::test::WriteDiskFile(rig.Folder / "program" / "BONUS" / "WALLPAPERS" / "wallpaper_1_1200_960.bmp", "BM");
    rig.Start({"noCheckFS"});
    rig.Form->Advance(1000);
    rig.TakeCalls();

    rig.Send(Command("&lt;data fileName=&quot;slots/1&quot;&gt;\none\ntwo\n&lt;/data&gt;"));
    EXPECT_EQ(kt::test::ReadDiskFile(rig.SaveFolder() + "slots/1"),
              "&lt;data fileName=&quot;slots/1&quot;&gt;\r\none\r\ntwo\r\n&lt;/data&gt;\r\n");
    rig.Send(Command("&lt;delete fileName=&quot;slots/1&quot;/&gt;"));
    EXPECT_FALSE(fs::exists(rig.SaveFolder() + "slots/1"));

    // Outside its envelope a data command has no payload and names no file.
    rig.Send(Command("<data fileName=\"x\"/>"));
    EXPECT_FALSE(fs::exists(rig.SaveFolder() + "x"));

    rig.Send(Command("&lt;save_bonus tab=&quot;i_mc_music&quot; page=&quot;track1&quot;/&gt;"));
    EXPECT_EQ(kt::test::ReadDiskFile(rig.Folder / "Documents" / "Mirewood Chronicles CE" / "Music" / "track1.mp3"),
              "music");
    rig.Send(Command("&lt;set_wallpaper page=&quot;1&quot;/&gt;"));
    EXPECT_EQ(rig.Shell.Wallpapers.size(), 1u);

    for (const char* inert : {"&lt;stopPlay/&gt;", "&lt;playSound fileName=&quot;a&quot;/&gt;",
                              "&lt;speech param=&quot;1&quot;/&gt;", "&lt;music level=&quot;2&quot;/&gt;",
                              "&lt;Exit/&gt;", "&lt;whatever/&gt;"})
        rig.Send(Command(inert));
    EXPECT_FALSE(rig.Form->Finished());
    EXPECT_TRUE(rig.TakeCalls().empty());

    rig.Send(Command("&lt;beforeLoad/&gt;"));
    rig.Form->Advance(1009);
    EXPECT_TRUE(rig.TakeCalls().empty());
    rig.Form->Advance(1010);
    EXPECT_EQ(rig.TakeCalls(), Calls{"setWidth 1366"});
}

TEST(MainFormRequestTest, CallsDuringAMessageWaitTheirTurn)
{
    CFormRig rig;
    rig.Display.Desktop = {1280, 800};
    rig.Start();
    rig.Form->Advance(1000);
    ASSERT_TRUE(rig.Form->fullScreenUsing);
    rig.TakeCalls();
    // The refusal box lets the movie call again; that call runs once the first is done.
    std::string surveyInside = "unset";
    rig.Shell.OnMessage = [&] {
        rig.Send(Command("&lt;setSurveyURL param=&quot;https://a.test&quot;/&gt;"));
        surveyInside = rig.Form->surveyURL;
    };
    rig.Send(Command("&lt;fullscreen param=&quot;true&quot;/&gt;"));
    EXPECT_EQ(surveyInside, "");
    EXPECT_EQ(rig.Form->surveyURL, "https://a.test");
    EXPECT_EQ(rig.TakeCalls(), Calls{"checkFullScreen true"});
    EXPECT_TRUE(rig.Form->requests.empty());
}

// The shipped demo movie played by the form, its pictures one pixel each, told apart by
// their colour; places are the movie's own.
class CDemoMovie {
public:
    explicit CDemoMovie(CFormRig& rig) : m_Rig(rig)
    {
        const std::string script = kt::test::ReadDiskFile(std::string(kt::test::DemoDir()) + "/wrapper/data");
        kt::test::WriteDiskFile(rig.Folder / "program" / "data", script);
        for (size_t at = script.find("movie_"); at != std::string::npos; at = script.find("movie_", at + 1)) {
            const std::string name = script.substr(at, script.find(".bmp", at) + 4 - at);
            if (std::find(m_Names.begin(), m_Names.end(), name) != m_Names.end())
                continue;
            const uint32_t colour = static_cast<uint32_t>(m_Names.size() + 1);
            m_Names.push_back(name);
            std::string pixel{static_cast<char>(colour), 0, 0};
            kt::test::WriteDiskFile(rig.Folder / "program" / name, testing::MakeBmp(1, 1, 24, pixel));
        }
    }
    // The picture the movie shows at a place, "" for none.
    std::string ShownAt(int x, int y)
    {
        testing::CRecordingCanvas canvas;
        m_Rig.Movie.Paint(canvas);
        const std::string place = std::to_string(m_Rig.Movie.Left + x) + "," + std::to_string(m_Rig.Movie.Top + y) + " ";
        std::string shown;
        for (const std::string& picture : canvas.Pictures)
            if (picture.rfind(place, 0) == 0)
                shown = m_Names.at(std::stoul(picture.substr(picture.rfind(' ') + 1)) - 1);
        return shown;
    }
    // A click in a button, and the movie's time going on to send what it asks.
    void Click(int x, int y)
    {
        m_Rig.Form->OnLeftButtonDown(m_Rig.Movie.Left + x, m_Rig.Movie.Top + y);
        m_Rig.Movie.Advance(m_Now += 10);
    }
    // The form's clock and the movie's going on together.
    void Wait(uint32_t ms)
    {
        m_Now += ms;
        m_Rig.Movie.Advance(m_Now);
        m_Rig.Form->Advance(m_Now);
    }

private:
    CFormRig& m_Rig;
    std::vector<std::string> m_Names;
    uint32_t m_Now = 0;
};

// What the demo movie shows of the screen mode is the mode the wrapper is in, whatever the
// screen: "Full screen" while full screen asks nothing and so shows no box; "Window" asks
// only from full screen, and where no window is allowed (a short screen) the wrapper
// refuses it with its message and tells the movie it is still full screen.
TEST(MainFormDemoMovieTest, TheMovieShowsTheModeTheWrapperIsIn)
{
    const std::string refusal = "Sorry, windowed mode is not supported with your screen resolution or desktop settings";
    const struct {
        int Width, Height;
        std::vector<std::string> Switches;
        bool StartsFullScreen;
        bool WindowAllowed;
    } cases[] = {
        {1280, 800, {}, true, false},
        {1366, 768, {}, true, false},
        {1280, 800, {"noCheckFS"}, false, true},
        {1920, 1080, {}, false, true},
    };
    constexpr int kFullScreenButton[] = {340, 340}, kWindowButton[] = {340, 420};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Width) + "x" + std::to_string(c.Height) + (c.Switches.empty() ? "" : " noCheckFS"));
        CFormRig rig;
        rig.Display.Desktop = {c.Width, c.Height};
        CDemoMovie movie(rig);
        rig.Start(c.Switches);
        movie.Wait(2500);
        ASSERT_EQ(rig.Form->fullScreenUsing, c.StartsFullScreen);
        EXPECT_EQ(movie.ShownAt(481, 350), c.StartsFullScreen ? "movie_answer_fullscreen.bmp" : "movie_answer_windowed.bmp");
        if (!c.StartsFullScreen) {
            // Windowed, "Window" asks for nothing; "Full screen" gets it.
            movie.Click(kWindowButton[0], kWindowButton[1]);
            movie.Wait(2500);
            EXPECT_FALSE(rig.Form->fullScreenUsing);
            movie.Click(kFullScreenButton[0], kFullScreenButton[1]);
            movie.Wait(2500);
            ASSERT_TRUE(rig.Form->fullScreenUsing);
            EXPECT_EQ(movie.ShownAt(481, 350), "movie_answer_fullscreen.bmp");
        }
        // Full screen already: "Full screen" asks nothing.
        movie.Click(kFullScreenButton[0], kFullScreenButton[1]);
        movie.Wait(2500);
        EXPECT_TRUE(rig.Form->fullScreenUsing);
        EXPECT_TRUE(rig.Shell.Messages.empty());
        EXPECT_EQ(movie.ShownAt(481, 350), "movie_answer_fullscreen.bmp");
        movie.Click(kWindowButton[0], kWindowButton[1]);
        movie.Wait(2500);
        EXPECT_EQ(rig.Form->fullScreenUsing, !c.WindowAllowed);
        EXPECT_EQ(rig.Window.Border, c.WindowAllowed);
        EXPECT_EQ(movie.ShownAt(481, 350),
                  c.WindowAllowed ? "movie_answer_windowed.bmp" : "movie_answer_fullscreen.bmp");
        EXPECT_EQ(rig.Shell.Messages, c.WindowAllowed ? std::vector<std::string>{} : std::vector<std::string>{refusal});
    }
}

// The demo movie's Save shows what the wrapper answered: saved, or not kept when the save
// failed and the wrapper's message says so.
TEST(MainFormDemoMovieTest, SaveShowsWhetherTheWrapperKeptIt)
{
    CFormRig rig;
    CDemoMovie movie(rig);
    rig.Start({"noCheckFS"});
    movie.Wait(1000);
    EXPECT_EQ(movie.ShownAt(481, 230), "movie_answer_nosave.bmp");
    movie.Click(340, 260);
    EXPECT_EQ(movie.ShownAt(481, 230), "movie_answer_saved.bmp");
    EXPECT_TRUE(rig.Shell.Messages.empty());
    fs::remove(rig.SaveFolder() + "options");
    fs::create_directories(rig.SaveFolder() + "options");
    movie.Click(340, 260);
    EXPECT_EQ(movie.ShownAt(481, 230), "movie_answer_notsaved.bmp");
    ASSERT_EQ(rig.Shell.Messages.size(), 1u);
    EXPECT_EQ(rig.Shell.Messages[0].rfind("The game's progress cannot be kept: ", 0), 0u) << rig.Shell.Messages[0];
    fs::remove(rig.SaveFolder() + "options");
    movie.Click(340, 260);
    EXPECT_EQ(movie.ShownAt(481, 230), "movie_answer_saved.bmp");
}

} // namespace
} // namespace wrapper
