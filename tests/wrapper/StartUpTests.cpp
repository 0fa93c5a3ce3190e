/*
 * Checks what the wrapper settles before its form exists: command-line switches, the configuration
 * file, and the warning about a missing or old Flash player with its link. ReadSwitches and
 * ReadConfiguration both fill an SStartUp, which ShowFlashWarning then reads together with a
 * shell. CFormRig supplies a program folder of its own and a fake shell; the form itself is not
 * made here. Damage to the configuration is followed along two ways, the text on standard error
 * and the iniProblem kept for the form.
 */
#include "wrapper/src/IniValues.h"
#include "wrapper/src/StartUp.h"

#include "platform/fs/FileMapping.h"
#include "tests/wrapper/WrapperFakes.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace wrapper {
namespace {

TEST(StartUpTest, SwitchesAreExactAndPlaced)
{
    struct Case {
        std::vector<std::string> parameters;
        bool cheats, autoFullScreen;
    };
    // "useCheats" counts as the first parameter only, "noCheckFS" as the first or second, and case
    // matters. So in {"noCheckFS", "useCheats"} the first is taken and the second is not.
    const Case cases[] = {
        {{}, false, true},
        {{"useCheats", "noCheckFS"}, true, false},
        {{"noCheckFS"}, false, false},
        {{"x", "useCheats"}, false, true},
        {{"usecheats"}, false, true},
        {{"x", "y", "noCheckFS"}, false, true},
        {{"noCheckFS", "useCheats"}, false, false},
    };
    for (const Case& c : cases) {
        SStartUp startUp;
        ReadSwitches(c.parameters, startUp);
        EXPECT_EQ(startUp.cheatsEnabled, c.cheats) << ::testing::PrintToString(c.parameters);
        EXPECT_EQ(startUp.autoFullScreen, c.autoFullScreen) << ::testing::PrintToString(c.parameters);
    }
}

TEST(StartUpTest, IniKeysIgnoreCaseFirstLineWins)
{
    CIniValues ini;
    // The value runs from the first "=" to the end of the line, so later ones stay in the link. A
    // lone carriage return ends a line too, or SaveDir would be swallowed by the line of
    // "=orphan".
    ini.LoadText("\xEF\xBB\xBF"
                 "Title=first\r\nTITLE=second\r\nlink=https://a.test/?q=1=2\nno equals here\r\n=orphan\rSaveDir=Game");
    EXPECT_EQ(ini.Value("title"), "first");
    EXPECT_EQ(ini.Value("LINK"), "https://a.test/?q=1=2");
    EXPECT_EQ(ini.Value("SaveDir"), "Game");
    EXPECT_EQ(ini.Value("missing"), "");
    // A line without "=" gives an empty value, the same as a key that is absent; Value alone
    // cannot tell the two apart.
    EXPECT_EQ(ini.Value("no equals here"), "");

    // A UTF-16 file with its mark reads the same.
    const std::string utf16("\xFF\xFEt\0i\0t\0l\0e\0=\0\xE9\0", 16);
    ini.LoadText(utf16);
    // Values are kept as UTF-8, so E9 comes back as C3 A9. The first line of a name wins, so
    // getting this title also shows that LoadText dropped the earlier "first".
    EXPECT_EQ(ini.Value("title"), "\xC3\xA9");
}

TEST(StartUpTest, ConfigurationFileOrNone)
{
    testing::CFormRig rig;
    // Replaces the file written by the rig. The key is spelled "savedir" on purpose, since names
    // are matched without regard to case.
    kt::test::WriteDiskFile(rig.Folder / "program" / "CONFIG" / "application.ini",
                            "savedir=Slot Game\nsharedDir=1\ntitle=\n");
    SStartUp startUp;
    ReadConfiguration(rig.ProgramFolder, startUp);
    EXPECT_TRUE(startUp.iniExists);
    EXPECT_EQ(startUp.saveDirName, "Slot Game");
    EXPECT_TRUE(startUp.sharedSaveFolder);
    EXPECT_EQ(startUp.gameTitle, "");

    SStartUp none;
    ReadConfiguration((rig.Folder / "nowhere").string(), none);
    EXPECT_FALSE(none.iniExists);
    EXPECT_EQ(none.iniProblem, ""); // a missing file is no damage: every key is empty
    EXPECT_EQ(none.saveDirName, "");
    EXPECT_FALSE(none.sharedSaveFolder);
}

TEST(StartUpTest, ConfigurationDamageIsNamed)
{
    const struct {
        const char* Case;
        const char* Text; // nullptr: a folder in its place
        const char* Said; // on standard error (and in the log) after the file's name; "" for nothing
    } cases[] = {
        {"empty", "", " is empty (no Name=Value line): the wrapper does not start"},
        {"blank lines", "\r\n\r\n", " is empty (no Name=Value line): the wrapper does not start"},
        {"one line of garbage", "garbage\r\n",
         " holds no Name=Value line: line 1 is \"garbage\", which names nothing: the wrapper does not start"},
        {"bytes after a blank line", "\r\n \t\r\n\x01\xff junk\n",
         " holds no Name=Value line: line 3 is \"\\x01\\xFF junk\", which names nothing: the wrapper does not start"},
        {"a folder", nullptr, " is a folder: the wrapper does not start"},
        {"no permission", "SaveDir=Game\n", " cannot be read: Permission denied: the wrapper does not start"},
        {"shared not 0 or 1", "SaveDir=Game\nsharedDir=yes\n", " line 2: sharedDir=yes is neither 0 nor 1: taken as 0"},
        {"whole", "SaveDir=Game\nsharedDir=0\ntitle=T\n", ""},
    };
    for (const auto& c : cases) {
        testing::CFormRig rig;
        const std::filesystem::path ini = rig.Folder / "program" / "CONFIG" / "application.ini";
        // The rig has already written a good file here, and a folder cannot be made while it
        // stands.
        std::filesystem::remove(ini);
        if (c.Text)
            kt::test::WriteDiskFile(ini, c.Text);
        else
            std::filesystem::create_directories(ini);
        // As a file of mode 000 is for a user.
        if (std::string(c.Case) == "no permission")
            kt::platform::MakeUnreadableForTests(ini.string());
        SStartUp startUp;
        ::testing::internal::CaptureStderr();
        ReadConfiguration(rig.ProgramFolder, startUp);
        const std::string said = ::testing::internal::GetCapturedStderr();
        // Taken off before the checks, so that it does not reach the next case.
        kt::platform::ClearUnreadableForTests();
        if (*c.Said)
            EXPECT_NE(said.find(ini.string() + c.Said), std::string::npos) << c.Case << ": " << said;
        else
            EXPECT_EQ(said, "") << c.Case;
        // Holds for the unusable files as much as for "yes" and 0: without a clear 1 the folder is
        // not shared.
        EXPECT_FALSE(startUp.sharedSaveFolder) << c.Case;
        // The damage is kept for the form, which refuses to start on it; a value is not damage.
        const std::string told = c.Said;
        const size_t damage = told.find(": the wrapper does not start");
        // The expected problem is the message without its leading blank and its ending. For " is a
        // folder: the wrapper does not start" the ending is found at 12, and 11 characters from
        // index 1 give "is a folder". A message without that ending expects an empty problem.
        EXPECT_EQ(startUp.iniProblem, damage == std::string::npos ? "" : told.substr(1, damage - 1)) << c.Case;
    }

    // Written where folders part at '\': the same folder levels.
    testing::CFormRig rig;
    kt::test::WriteDiskFile(rig.Folder / "program" / "CONFIG" / "application.ini", "SaveDir=Studio\\Game\n");
    SStartUp startUp;
    ReadConfiguration(rig.ProgramFolder, startUp);
    EXPECT_EQ(startUp.saveDirName, "Studio/Game");
}

TEST(StartUpTest, PlayerCheckAndWarning)
{
    struct Case {
        bool available;
        uint32_t version;
        bool warn;
    };
    // The limit lies at 0x0A000000, with 0x09FFFFFF just below it. A version that is high enough
    // does not help when the player is not available, and an available player that reports 0 is
    // warned about.
    const Case cases[] = {
        {true, 0x0A000000, false}, {true, 0x0B020304, false}, {true, 0x09FFFFFF, true},
        {true, 0, true},           {false, 0x0A000000, true},
    };
    for (const Case& c : cases) {
        CStandInMovie movie(c.available, c.version);
        EXPECT_EQ(NeedsFlashWarning(movie), c.warn) << std::hex << c.version;
    }
    CNoFlashPlayer none;
    EXPECT_TRUE(NeedsFlashWarning(none));

    // The link is opened on "Ok" only, with '\' read as '/'; an empty link opens nothing.
    for (const bool ok : {false, true}) {
        // A rig for each answer, since the fake shell adds to its lists and never empties them.
        testing::CFormRig rig;
        kt::test::WriteDiskFile(rig.Folder / "program" / "CONFIG" / "application.ini",
                                "FlashWarning=Get a player\nFlashLink=https:\\\\example.test\\player\n");
        SStartUp startUp;
        ReadConfiguration(rig.ProgramFolder, startUp);
        rig.Shell.AnswerOk = ok;
        ShowFlashWarning(startUp, rig.Shell);
        EXPECT_EQ(rig.Shell.Messages, std::vector<std::string>{"Get a player"});
        EXPECT_EQ(rig.Shell.Links, ok ? std::vector<std::string>{"https://example.test/player"}
                                      : std::vector<std::string>{});
    }
    testing::CFormRig rig;
    SStartUp startUp;
    // Without a configuration the link is empty, so "Ok" has nothing to open.
    ReadConfiguration((rig.Folder / "nowhere").string(), startUp);
    rig.Shell.AnswerOk = true;
    ShowFlashWarning(startUp, rig.Shell);
    // The fake shell writes to Journal before it looks at the scheme, so an empty one shows that
    // no opening was even tried.
    EXPECT_TRUE(rig.Shell.Journal.empty());
}

// A link without a scheme opens in the browser when it starts like a host name; every
// other link goes to the opener as written, which refuses all but http and https.
TEST(StartUpTest, LinksWithoutASchemeOpenAsWebAddresses)
{
    const struct {
        const char* link;
        const char* opened;
    } cases[] = {
        {"www.example.org/page", "http://www.example.org/page"},
        {"example.org", "http://example.org"},
        {"get.example.org:8080/player?v=10#top", "http://get.example.org:8080/player?v=10#top"},
        {"https://example.org/page", "https://example.org/page"},
        {"HTTP://example.org", "HTTP://example.org"},
        {"file:///etc/passwd", "file:///etc/passwd"},
        {"mailto:me@example.org", "mailto:me@example.org"},
        {"example.org:evil", "example.org:evil"},
        {"/usr/bin/player", "/usr/bin/player"},
        {"localhost/page", "localhost/page"},
        {".hidden.org", ".hidden.org"},
        {"-x.org", "-x.org"},
        {"a b.org/page", "a b.org/page"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WebAddressOfLink(c.link), c.opened) << c.link;

    testing::CFormRig rig;
    kt::test::WriteDiskFile(rig.Folder / "program" / "CONFIG" / "application.ini",
                            "FlashWarning=Get a player\nFlashLink=www.example.test\\player\n");
    SStartUp startUp;
    ReadConfiguration(rig.ProgramFolder, startUp);
    rig.Shell.AnswerOk = true;
    ShowFlashWarning(startUp, rig.Shell);
    // The link passes through both changes: the backslash becomes "/", and the missing scheme is
    // put in front.
    EXPECT_EQ(rig.Shell.Links, std::vector<std::string>{"http://www.example.test/player"});
}

} // namespace
} // namespace wrapper
