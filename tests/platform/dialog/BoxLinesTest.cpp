// A box's message is broken into lines that fit the screen, with no character of a word
// lost, moved or split.
#include "platform/dialog/BoxLines.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace kt::platform {
namespace {

struct SWrapCase {
    const char* Name;
    std::string Text;
    // Counted in characters, not bytes: the case with four two-byte letters and a space fills a
    // width of 5 with 9 bytes.
    size_t Width;
    std::string Expected;
};

class BoxLinesTest : public ::testing::TestWithParam<SWrapCase> {};

TEST_P(BoxLinesTest, BreaksTheMessageIntoLinesThatFit)
{
    EXPECT_EQ(WrapBoxLines(GetParam().Text, GetParam().Width), GetParam().Expected);
}

// In the path case "'/home/ann/" has 11 characters and "saves/" 6; together they make 17, over the
// width of 16, so the cut falls between them. "saves/" and "a.prf.bad'." also make 17 and part the
// same way.
INSTANTIATE_TEST_SUITE_P(
    Messages, BoxLinesTest,
    ::testing::Values(
        SWrapCase{"short", "Cannot initialize audio subsystem.", 72, "Cannot initialize audio subsystem."},
        SWrapCase{"at_spaces", "one two three four", 9, "one two\nthree\nfour"},
        SWrapCase{"exactly_full", "abc def", 7, "abc def"},
        SWrapCase{"its_own_breaks_kept", "first line\nsecond", 72, "first line\nsecond"},
        SWrapCase{"path_cut_after_a_slash", "kept as '/home/ann/saves/a.prf.bad'.", 16,
                  "kept as\n'/home/ann/\nsaves/\na.prf.bad'."},
        SWrapCase{"word_without_slash_cut_at_width", "abcdefghij", 4, "abcd\nefgh\nij"},
        SWrapCase{"letters_of_two_bytes_count_once", "\xc3\xa9\xc3\xa9\xc3\xa9 \xc3\xa9", 5,
                  "\xc3\xa9\xc3\xa9\xc3\xa9 \xc3\xa9"},
        SWrapCase{"letters_of_two_bytes_never_split", "\xc3\xa9\xc3\xa9\xc3\xa9", 2,
                  "\xc3\xa9\xc3\xa9\n\xc3\xa9"},
        SWrapCase{"empty", "", 72, ""}),
    [](const ::testing::TestParamInfo<SWrapCase>& info) { return std::string(info.param.Name); });

// The message of a damaged profile, as long as a player's home makes it.
TEST(BoxLines, NoLineOfALongMessageIsWiderThanAskedAndNoWordIsLost)
{
    const std::string message = "Can't load profile '/home/a-player-with-a-long-name/.local/share/Demo Studio/"
                                "Adventure Demo/saves/lcp38kxd.prf': it is cut short. It is kept as "
                                "'/home/a-player-with-a-long-name/.local/share/Demo Studio/Adventure Demo/"
                                "saves/lcp38kxd.prf.bad'.";
    // Narrower than the first path's 50 characters up to its space, so breaking at spaces alone
    // would not pass.
    const std::string wrapped = WrapBoxLines(message, 40);
    std::istringstream lines(wrapped);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        // size() counts bytes, which equals characters here because the message is plain ASCII.
        EXPECT_LE(line.size(), 40u) << line;
        ++count;
    }
    // Guards against a result with hardly any breaks: the message is far longer than four lines of
    // 40.
    EXPECT_GT(count, 4);
    // A break may replace a space or fall inside a word, so spaces and breaks are left out of both
    // texts. What remains must match in content and order.
    std::string without;
    for (char c : message)
        if (c != ' ')
            without += c;
    std::string wrappedWithout;
    for (char c : wrapped)
        if (c != ' ' && c != '\n')
            wrappedWithout += c;
    EXPECT_EQ(wrappedWithout, without);
}

} // namespace
} // namespace kt::platform
