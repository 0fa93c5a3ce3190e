#include "platform/desktop/Wallpaper.h"
#include "platform/process/OpenLink.h"
#include "platform/process/Spawn.h"
#include "tests/platform/PlatformTestUtil.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>

namespace kt::platform {
namespace {

using testing::ScopedEnv;
using testing::TempFolder;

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
    ASSERT_TRUE(OpenWebLink("https://example.test/a b;c", error)) << error;
    // The opener runs on by itself; wait for its record.
    for (int i = 0; i < 100 && ReadRecord(folder).empty(); ++i)
        ::usleep(20000);
    EXPECT_EQ(ReadRecord(folder), "https://example.test/a b;c\n");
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
