#include "platform/desktop/Wallpaper.h"
#include "platform/process/LinkOpeners.h"
#include "platform/process/OpenLink.h"
#include "platform/process/Spawn.h"
#include "tests/platform/PlatformTestUtil.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <unistd.h>

namespace kt::platform {
namespace {

using testing::ScopedEnv;
using testing::TempFolder;

// Only a hang reaches it.
constexpr std::chrono::minutes kHangLimit(5);

// A program on a private PATH that writes its arguments, one a line, to a file.
void WriteRecorder(const TempFolder& folder, const std::string& name)
{
    const std::string path = folder / name;
    std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"" << (folder / "record")
                        << "\"; done\n";
    ::chmod(path.c_str(), 0700);
}

std::string ReadRecord(const TempFolder& folder)
{
    std::ifstream in(folder / "record");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SpawnTest, ArgumentsArriveWholeWithoutAShell)
{
    TempFolder folder;
    WriteRecorder(folder, "recorder");
    ScopedEnv path("PATH", (folder.Path() + ":/usr/bin:/bin").c_str());
    int status = -5;
    std::string error;
    ASSERT_TRUE(SpawnProgram({"recorder", "a b", "$(touch x); `y`", "*"}, true, &status, error)) << error;
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadRecord(folder), "a b\n$(touch x); `y`\n*\n");

    ASSERT_TRUE(SpawnProgram({"false"}, true, &status, error)) << error;
    EXPECT_EQ(status, 1);
    EXPECT_FALSE(SpawnProgram({"no-such-program-here"}, true, &status, error));
    EXPECT_NE(error.find("no-such-program-here"), std::string::npos);
    EXPECT_FALSE(SpawnProgram({}, true, &status, error));
}

// A program left to run by itself is never a child of ours, so nothing stays behind to
// reap (a zombie until exit); one that cannot start is still reported.
TEST(SpawnTest, ProgramsLeftRunningLeaveNoChildBehind)
{
    std::string error;
    ASSERT_TRUE(SpawnProgram({"true"}, false, nullptr, error)) << error;
    ASSERT_TRUE(SpawnProgram({"sleep", "1"}, false, nullptr, error)) << error;
    int status = 0;
    EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    EXPECT_FALSE(SpawnProgram({"no-such-program-here"}, false, nullptr, error));
    EXPECT_NE(error.find("no-such-program-here: No such file or directory"), std::string::npos) << error;
}

TEST(SpawnTest, OnlyWebLinksAreOpened)
{
    struct Case {
        const char* address;
        bool web;
    };
    const Case cases[] = {{"https://example.test/s?a=1&b=2", true}, {"HTTP://example.test", true},
                          {"http:x", true},                          {"file:///bin/sh", false},
                          {"/usr/bin/xterm", false},                 {"calc.exe", false},
                          {"", false},                               {"javascript:alert(1)", false},
                          {" https://example.test", false},          {"httpsx://example.test", false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsWebLink(c.address), c.web) << c.address;

    TempFolder folder;
    WriteRecorder(folder, "xdg-open");
    ScopedEnv path("PATH", (folder.Path() + ":/usr/bin:/bin").c_str());
    std::string error;
    EXPECT_FALSE(OpenWebLink("file:///etc/passwd", error));
    const std::shared_ptr<CWatchedProgram> opener = OpenWebLink("https://example.test/a b;c", error);
    ASSERT_TRUE(opener) << error;
    int status = -5;
    ASSERT_TRUE(opener->WaitForEnd(kHangLimit, status));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadRecord(folder), "https://example.test/a b;c\n");
}

// An opener that starts and then fails to open its link is told apart from one that
// works, learnt without waiting, and reaped as it ends; the address reaches it as one
// argument. One that fails after its hand-over time has handed the link over and stays
// with the browser: that end is not the link's and is not reported.
TEST(SpawnTest, AnOpenerThatFailsAfterItStartedIsReported)
{
    // Far beyond any run of the gated opener, or none at all.
    constexpr std::chrono::milliseconds kLongHandOver = std::chrono::hours(24);
    constexpr std::chrono::milliseconds kNoHandOver(0);
    struct Case {
        const char* Name;
        int ExitStatus;
        std::chrono::milliseconds HandOver;
        const char* Reason; // empty: no failure
    };
    const Case cases[] = {
        {"opens", 0, kLongHandOver, ""},
        {"fails", 1, kLongHandOver, "the program that opens links failed (xdg-open ended with status 1)"},
        {"fails otherwise", 4, kLongHandOver, "the program that opens links failed (xdg-open ended with status 4)"},
        {"fails after handing over", 4, kNoHandOver, ""},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        // It runs until the test opens its gate, so it is surely running when first asked.
        const std::string gate = folder / "gate";
        ASSERT_EQ(::mkfifo(gate.c_str(), 0600), 0);
        const std::string path = folder / "xdg-open";
        std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << (folder / "record") << "\"\ncat \""
                            << gate << "\" > /dev/null\nexit " << c.ExitStatus << "\n";
        ::chmod(path.c_str(), 0700);
        ScopedEnv env("PATH", (folder.Path() + ":/usr/bin:/bin").c_str());

        CLinkOpeners openers(c.HandOver);
        std::string error;
        const std::string address = "https://example.test/?a=1&b=$(x) 'c'";
        std::shared_ptr<CWatchedProgram> opener = OpenWebLink(address, error);
        ASSERT_TRUE(opener) << c.Name << ": " << error;
        openers.Watch(address, opener);
        int status = -5;
        EXPECT_FALSE(opener->HasEnded(status)) << c.Name;
        EXPECT_TRUE(openers.TakeFailures().empty()) << c.Name;
        EXPECT_FALSE(openers.IsEmpty()) << c.Name;

        const int writer = ::open(gate.c_str(), O_WRONLY);
        ASSERT_GE(writer, 0) << c.Name;
        ::close(writer);
        ASSERT_TRUE(openers.WaitForAll(kHangLimit)) << c.Name;
        ASSERT_TRUE(opener->HasEnded(status)) << c.Name;
        EXPECT_EQ(status, c.ExitStatus) << c.Name;
        const std::vector<CLinkOpeners::SFailure> failures = openers.TakeFailures();
        if (*c.Reason) {
            ASSERT_EQ(failures.size(), 1u) << c.Name;
            EXPECT_EQ(failures[0].Address, address) << c.Name;
            EXPECT_EQ(failures[0].Reason, c.Reason) << c.Name;
        } else {
            EXPECT_TRUE(failures.empty()) << c.Name;
        }
        // Reported once, then forgotten; and no zombie is left behind.
        EXPECT_TRUE(openers.IsEmpty()) << c.Name;
        EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1) << c.Name;
        EXPECT_EQ(errno, ECHILD) << c.Name;
        EXPECT_EQ(ReadRecord(folder), address + "\n") << c.Name;
    }

    // Not installed at all: told at once, in the player's words.
    TempFolder empty;
    ScopedEnv env("PATH", empty.Path().c_str());
    std::string error;
    EXPECT_FALSE(OpenWebLink("https://example.test/", error));
    EXPECT_EQ(error, "no program to open links was found (xdg-open is not installed)");
    EXPECT_EQ(LinkNotOpenedMessage("https://example.test/", error),
              "The link could not be opened:\nhttps://example.test/\n"
              "No program to open links was found (xdg-open is not installed).");
}

// An opener's end is a failure to open only when it came with an error within the
// hand-over time.
TEST(SpawnTest, OnlyAnErrorWithinTheHandOverIsAFailureToOpen)
{
    using std::chrono::milliseconds;
    struct Case {
        int ExitStatus;
        milliseconds RanFor;
        const char* Reason; // empty: no failure
    };
    const Case cases[] = {
        {0, milliseconds(5), ""},
        {1, milliseconds(0), "the program that opens links failed (xdg-open ended with status 1)"},
        {3, milliseconds(9999), "the program that opens links failed (xdg-open ended with status 3)"},
        {-1, milliseconds(200), "the program that opens links failed (xdg-open was ended by a signal)"},
        {3, milliseconds(10000), ""},
        {-1, std::chrono::hours(2), ""},
    };
    for (const Case& c : cases) {
        std::string reason;
        EXPECT_EQ(OpenerFailed("xdg-open", c.ExitStatus, c.RanFor, kOpenerHandOverTime, reason), *c.Reason != 0)
            << c.ExitStatus << " after " << c.RanFor.count() << " ms";
        EXPECT_EQ(reason, c.Reason) << c.ExitStatus << " after " << c.RanFor.count() << " ms";
    }
}

TEST(SpawnTest, WallpaperGoesThroughTheSettingsTool)
{
    EXPECT_EQ(FileUri("/home/a b/wall%1.bmp"), "file:///home/a%20b/wall%251.bmp");

    TempFolder folder;
    WriteRecorder(folder, "gsettings");
    {
        ScopedEnv path("PATH", folder.Path().c_str());
        std::string error;
        ASSERT_TRUE(SetDesktopPicture("/data/w.bmp", "stretched", error)) << error;
    }
    EXPECT_EQ(ReadRecord(folder), "set\norg.gnome.desktop.background\npicture-uri\nfile:///data/w.bmp\n"
                                  "set\norg.gnome.desktop.background\npicture-options\nstretched\n"
                                  "set\norg.gnome.desktop.background\npicture-uri-dark\nfile:///data/w.bmp\n");

    TempFolder empty;
    ScopedEnv path("PATH", empty.Path().c_str());
    std::string error;
    EXPECT_FALSE(SetDesktopPicture("/data/w.bmp", "stretched", error));
    EXPECT_NE(error.find("gsettings"), std::string::npos);
}

} // namespace
} // namespace kt::platform
