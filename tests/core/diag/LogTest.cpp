/*
 * Checks the log, and the message boxes and assertions that write through it, mostly by reading
 * back the bytes on the disk. CLog::Instance() is one object shared between tests, so the fixture
 * opens it on a fresh file each time, and tests of the time before opening close it first. Lines
 * printed while it is closed are held for the next Open, and error lines go to standard error as
 * well. The box handler and the suppression flag are also shared, and TearDown puts them back.
 */
#include "core/diag/Assert.h"
#include "core/diag/Log.h"
#include "core/diag/MessageBox.h"
#include "core/text/Format.h"
#include "core/text/Utf.h"
#include "platform/dialog/MessageBox.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace kt::core {
namespace {

namespace fs = std::filesystem;

using test::ReadDiskFile;

class LogFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Named after the running test, so tests of this fixture run at once in separate processes
        // do not share a file.
        m_Path = fs::temp_directory_path() /
                 ("kt_log_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".ktlog");
        // A fatal failure here makes the framework skip the test body, so no test goes on with a
        // log that did not open.
        ASSERT_TRUE(CLog::Instance().Open(Utf8ToWide(m_Path.string())));
    }
    void TearDown() override
    {
        // Handlers set by the tests capture local variables by reference, so one left in place
        // would be called after those variables are gone.
        platform::SetMessageBoxHandler(nullptr);
        SetMessageBoxesSuppressed(true);
        fs::remove(m_Path);
    }
    std::string Contents()
    {
        // Tests of what reaches the disk unaided read m_Path directly, since this flush would hide
        // a line still waiting in a buffer.
        CLog::Instance().Flush();
        return ReadDiskFile(m_Path);
    }
    fs::path m_Path;
};

TEST(LogPrefix, FormatsTimeSinceOpenChannelAndLevel)
{
    // 65042 ms is 1 minute, 5 seconds and 42 ms. The largest 32-bit value, 4294967295 ms, is 1193
    // hours with 167295 ms left over, or 2 minutes, 47 seconds and 295 ms. The hours have at least
    // two digits and widen when they need to.
    const struct {
        uint32_t elapsed;
        const char* expected;
    } cases[] = {
        {0, "[00:00:00:000][app][1]: "},
        {65042, "[00:01:05:042][app][1]: "},
        {25u * 3600000u + 1, "[25:00:00:001][app][1]: "}, // no day rollover
        {0xFFFFFFFFu, "[1193:02:47:295][app][1]: "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CLog::FormatPrefix(c.elapsed, "app", 1), c.expected);
}

TEST_F(LogFile, OpensEmptyAndWritesCrLfLines)
{
    CLog::Instance().Print("app", LogInfo, "app created");
    CLog::Instance().Print("core", LogWarning, u"wide %s and %d", u"caf\u00E9", 7);
    const std::string text = Contents();
    // The pattern covers the whole file, so an extra line fails. Open writes the "log created"
    // line itself, and the wide text comes back as UTF-8.
    const std::regex expected(
        R"(^\[\d\d:\d\d:\d\d:\d{3}\]\[log\]\[1\]: log created\r\n)"
        R"(\[\d\d:\d\d:\d\d:\d{3}\]\[app\]\[1\]: app created\r\n)"
        R"(\[\d\d:\d\d:\d\d:\d{3}\]\[core\]\[2\]: wide café and 7\r\n$)");
    EXPECT_TRUE(std::regex_match(text, expected)) << text;

    // Opening again empties the file.
    ASSERT_TRUE(CLog::Instance().Open(Utf8ToWide(m_Path.string())));
    EXPECT_EQ(Contents().find("app created"), std::string::npos);
}

TEST_F(LogFile, EveryLineReachesTheDiskAsItIsPrinted)
{
    CLog::Instance().Print("app", LogTrace, "not buffered");
    EXPECT_NE(ReadDiskFile(m_Path).find("[app][0]: not buffered\r\n"), std::string::npos); // no Flush
    CLog::Instance().Print("app", LogError, "failed");
    EXPECT_NE(ReadDiskFile(m_Path).find("[app][3]: failed\r\n"), std::string::npos);
}

TEST_F(LogFile, LinesBeforeOpenAreKeptAndWrittenWhenItOpens)
{
    // SetUp has already opened the log, so it is closed to get back to the state before an Open.
    CLog::Instance().Close();
    ::testing::internal::CaptureStderr();
    CLog::Instance().Print("app", LogError, "cannot read \"%s\"", "game.xml");
    CLog::Instance().Print("gamepack", LogWarning, u"bad pack %s", u"game.pack");
    ASSERT_TRUE(CLog::Instance().Open(Utf8ToWide(m_Path.string())));
    // The error went to standard error when it was said, and not again.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[app][3]: cannot read \"game.xml\"\n");
    const std::string text = Contents();
    // Held lines come after "log created", in the order they were printed, with the same prefix as
    // other lines and times within the first second.
    const std::regex expected(
        R"(^\[00:00:00:\d{3}\]\[log\]\[1\]: log created\r\n)"
        R"(\[00:00:00:\d{3}\]\[app\]\[3\]: cannot read "game.xml"\r\n)"
        R"(\[00:00:00:\d{3}\]\[gamepack\]\[2\]: bad pack game.pack\r\n$)");
    EXPECT_TRUE(std::regex_match(text, expected)) << text;

    // Held once only: a later Open starts empty.
    ASSERT_TRUE(CLog::Instance().Open(Utf8ToWide(m_Path.string())));
    EXPECT_EQ(Contents().find("game.xml"), std::string::npos);
}

TEST_F(LogFile, HeldLinesAreBoundedAndTheRestCounted)
{
    CLog::Instance().Close();
    for (size_t i = 0; i < CLog::kMaxHeldLines + 5; ++i)
        CLog::Instance().Print("app", LogInfo, "early %zu", i);
    ASSERT_TRUE(CLog::Instance().Open(Utf8ToWide(m_Path.string())));
    const std::string text = Contents();
    // The line end is part of the search, as "early 10" alone would also be found in "early 100".
    EXPECT_NE(text.find(FormatString("early %zu\r\n", CLog::kMaxHeldLines - 1)), std::string::npos);
    EXPECT_EQ(text.find(FormatString("early %zu\r\n", CLog::kMaxHeldLines)), std::string::npos);
    EXPECT_NE(text.find("[log][2]: 5 more lines before the log opened were dropped"), std::string::npos);
}

TEST_F(LogFile, ErrorLinesAlsoGoToStandardError)
{
    ::testing::internal::CaptureStderr();
    CLog::Instance().Print("app", LogWarning, "only in the file");
    CLog::Instance().Print("app", LogError, "cannot open \"%s\"", "game.pack");
    const std::string errors = ::testing::internal::GetCapturedStderr();
    // Comparing the whole text also shows that the warning stayed out. This copy has no time and
    // ends in a bare line feed, unlike the line in the file.
    EXPECT_EQ(errors, "[app][3]: cannot open \"game.pack\"\n");
}

TEST(LogOpen, ReplacesAPlantedLinkWithAFreshPrivateFile)
{
    test::CTempFolder folder;
    const fs::path victim = folder / "victim";
    test::WriteDiskFile(victim, "precious");
    const fs::path link = folder / "log.ktlog";
    // Following a link would show in a different way for each target: the existing victim would
    // lose its text, and the dangling name would come into being.
    for (const fs::path& target : {victim, folder / "dangling"}) {
        SCOPED_TRACE(target.string());
        fs::create_symlink(target, link);
        ASSERT_TRUE(CLog::Instance().Open(Utf8ToWide(link.string())));
        CLog::Instance().Print("app", LogInfo, "a line");
        CLog::Instance().Flush();
        EXPECT_FALSE(fs::is_symlink(link));
        // Exactly read and write for the owner: any right for the group or others fails the test.
        EXPECT_EQ(fs::status(link).permissions() & fs::perms::mask, fs::perms::owner_read | fs::perms::owner_write);
        const std::string text = ReadDiskFile(link);
        EXPECT_NE(text.find(link.string() + " was a symbolic link; the link was removed"), std::string::npos) << text;
        EXPECT_NE(text.find("a line"), std::string::npos);
        EXPECT_EQ(ReadDiskFile(victim), "precious");
        EXPECT_FALSE(fs::exists(folder / "dangling"));
        CLog::Instance().Close();
        // The name must be free again, as create_symlink and create_directory are used on it next.
        fs::remove(link);
    }
    // What is not a link and not a file of ours is still refused.
    fs::create_directory(link);
    ::testing::internal::CaptureStderr();
    // The log is closed at this point, so standard error is where the refused path has to show.
    EXPECT_FALSE(CLog::Instance().Open(Utf8ToWide(link.string())));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(link.string()), std::string::npos);
}

TEST_F(LogFile, SuppressedMessageBoxIsOnlyLogged)
{
    int shown = 0;
    platform::SetMessageBoxHandler([&](const std::string&, const std::string&) { ++shown; });
    // Relies on boxes being suppressed already, which is also how TearDown leaves them.
    ShowMessageBoxFormat("Error", "x %d", 5);
    EXPECT_EQ(shown, 0);
    // Caption and message are one log entry: the second line has no prefix of its own, and the
    // break between them is CR LF.
    EXPECT_NE(Contents().find("[message][1]: caption: Error\r\nmessage: x 5\r\n"), std::string::npos);
}

TEST_F(LogFile, UnsuppressedMessageBoxIsShownOnceAfterLogging)
{
    std::string caption, message;
    int shown = 0;
    platform::SetMessageBoxHandler([&](const std::string& c, const std::string& m) {
        ++shown;
        caption = c;
        message = m;
    });
    SetMessageBoxesSuppressed(false);
    ShowMessageBoxFormatW(u"Warning", u"Cannot %s", u"initialize audio subsystem.");
    ShowMessage("plain");
    // Two calls give two boxes, so neither is shown twice. The captured strings are those of the
    // second call, which names no caption and gets "Message"; the first one's text is checked in
    // the log below.
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(caption, "Message");
    EXPECT_EQ(message, "plain");
    EXPECT_NE(Contents().find("caption: Warning\r\nmessage: Cannot initialize audio subsystem.\r\n"),
              std::string::npos);
}

// What the user asked for and failed is told even while boxes are suppressed, and also
// on standard error, for where no box can show.
TEST_F(LogFile, TellingTheUserShowsABoxEvenWhenSuppressed)
{
    std::vector<std::string> shown;
    platform::SetMessageBoxHandler(
        [&](const std::string& c, const std::string& m) { shown.push_back(c + ": " + m); });
    SetMessageBoxesSuppressed(true);
    ::testing::internal::CaptureStderr();
    TellUser("Error", "The link could not be opened:\nhttps://a.test/");
    const std::string errors = ::testing::internal::GetCapturedStderr();
    // Comparing the whole list also shows that the box came up just once.
    EXPECT_EQ(shown, std::vector<std::string>{"Error: The link could not be opened:\nhttps://a.test/"});
    EXPECT_NE(errors.find("Error: The link could not be opened:\nhttps://a.test/\n"), std::string::npos) << errors;
    EXPECT_NE(Contents().find("caption: Error\r\nmessage: The link could not be opened:"), std::string::npos);
    // The box must get through without lifting the suppression for later ones.
    EXPECT_TRUE(AreMessageBoxesSuppressed());
}

TEST_F(LogFile, LongMessagesAreCutToTheFormatBuffer)
{
    std::string shownMessage;
    platform::SetMessageBoxHandler([&](const std::string&, const std::string& m) { shownMessage = m; });
    SetMessageBoxesSuppressed(false);
    const std::string long8(3000, 'm');
    ShowMessageBoxFormat("Error", "%s", long8.c_str());
    // 3000 characters are cut to 2047, which is a buffer of 2048 less the closing zero.
    EXPECT_EQ(shownMessage.size(), 2047u);
}

TEST_F(LogFile, AssertionConditionIsLoggedAsTextNotAsFormat)
{
    // Taken as a format, %s and %n would use arguments that were never passed, and the "%%" in the
    // wide case would shrink to one sign. Both conditions must come out unchanged.
    AssertFailed("a % b == 0 && %s%n", "game.cpp", 12);
    AssertFailedW(u"ratio %d%%", u"wide.cpp", 34);
    const std::string text = Contents();
    EXPECT_NE(text.find("[assert][3]: assertion failed \"a % b == 0 && %s%n\", file \"game.cpp\" line 12\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("[assert][3]: assertion failed \"ratio %d%%\", file \"wide.cpp\" line 34\r\n"),
              std::string::npos)
        << text;
}

TEST_F(LogFile, AssertionConditionIsCutToItsBuffer)
{
    AssertFailed(std::string(150, 'c').c_str(), "f", 1);
    const std::string text = Contents();
    // 150 characters are cut to 99, a buffer of 100 less the closing zero. The quote after them
    // shows that the rest of the line is still written.
    EXPECT_NE(text.find("\"" + std::string(99, 'c') + "\""), std::string::npos);
    EXPECT_EQ(text.find(std::string(100, 'c')), std::string::npos);
}

} // namespace
} // namespace kt::core
