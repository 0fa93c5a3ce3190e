// ktreplay: the readable script to "replay" files and back.
#include "tests/tools/ToolTestSupport.h"
#include "tools/replay/ReplayScript.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kt::tools {
namespace {

using gui::SReplayRecord;
using testing::ReadDiskFile;
using testing::TempFolder;
using testing::WriteDiskFile;

std::string Hex(const std::vector<uint8_t>& bytes)
{
    std::string text;
    char two[4];
    for (uint8_t b : bytes) {
        std::snprintf(two, sizeof two, "%02x", b);
        text += two;
    }
    return text;
}

TEST(ReplayScript, EachLineBecomesItsRecord)
{
    // Numbers are stored least significant byte first: 500 is 0x1F4 and gives f4010000, x 512 is
    // 0x200 and gives 0002, y 384 is 0x180 and gives 8001. The modifiers share the fifth byte with
    // the event kind, as char 07 becomes 47 with alt.
    const struct {
        const char* line;
        const char* bytes; // the 16 stored bytes
    } cases[] = {
        {"500 move 512 384", "f4010000020000000002800100000000"},
        {"700 down 512 384 left", "bc020000000000000002800100000000"},
        {"800 up -1 2 middle shift ctrl alt", "2003000071000200ffff020000000000"},
        {"810 double 3 4 control", "2a030000230000000300040000000000"},
        {"900 wheel 10 20 -1", "840300000400ffff0a00140000000000"}, // -1 stored as 0xFFFF
        {"1200 keydown 10014 data 0x1c0001", "b004000005001e2701001c0000000000"},
        {"1250 keyup 65 shift", "e2040000160041000000000000000000"},
        {"1300 char é", "140500000700e9000000000000000000"},
        {"1300 char 1103 alt", "1405000047004f040000000000000000"},
        {"-5 raw 255 1 2 3 4", "fbffffffff0102000300000004000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<SReplayRecord> records;
        std::string error;
        ASSERT_TRUE(ParseReplayScript(c.line, records, error)) << error;
        ASSERT_EQ(records.size(), 1u);
        const std::vector<uint8_t> file = gui::SerializeReplay(records);
        // SerializeReplay puts 8 bytes of header before the records; the comparison starts after
        // them, with the one record of 16 bytes.
        EXPECT_EQ(Hex(std::vector<uint8_t>(file.begin() + 8, file.end())), c.bytes);
    }
}

TEST(ReplayScript, MistakesNameTheirLine)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"10 move 1 2\nabc move 1 2", "line 2: 'abc' is not a time in ms"},
        {"10 fly 1 2", "line 1: unknown event 'fly'"},
        {"10 down 1 2", "line 1: missing button"},
        {"10 down 1 2 thumb", "line 1: 'thumb' is not left, right or middle"},
        {"10 move 40000 2", "line 1: '40000' is not a x (-32768 to 32767)"},
        {"10 move 1 2 meta", "line 1: unexpected 'meta'"},
        {"10 move 1 2 data 5", "line 1: unexpected 'data'"},
        {"10 char ab", "line 1: 'ab' is not one UTF-16 unit"},
        {"10 keydown 70000", "line 1: '70000' is not a key code (0 to 65535)"},
        {"# start\n\n20 move 1 2\n10 move 1 2", "line 4: time 10 is before the line above (20)"},
        {"10", "line 1: no event after the time"},
        {"10 raw 1 2 3", "line 1: missing data"},
    };
    for (const auto& c : cases) {
        std::vector<SReplayRecord> records;
        std::string error;
        EXPECT_FALSE(ParseReplayScript(c.text, records, error)) << c.text;
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(records.empty());
    }
}

TEST(ReplayScript, WriteThenDumpGivesTheSameBytes)
{
    TempFolder folder("ktreplay");
    // The script holds comments and a letter that the dump does not repeat: char z comes back as
    // char 122. So the round trip is checked on the bytes, not on the text.
    const std::string script = "# the demo click\n"
                               "200 move 512 384\n"
                               "400 down 512 384 left shift  # held\n"
                               "500 up 512 384 left\n"
                               "600 wheel 0 0 -3\n"
                               "700 keydown 10014 alt data 7\n"
                               "800 char z\n"
                               "900 raw 2 0 5 0 0\n"; // a move with a value: kept as it is
    WriteDiskFile(folder / "script.txt", script);
    std::ostringstream out, err;
    ASSERT_EQ(RunReplayTool({"write", (folder / "script.txt").string(), (folder / "replay").string()}, out, err), 0)
        << err.str();
    const std::string first = ReadDiskFile(folder / "replay");
    // 8 header bytes and 7 records of 16 bytes make 120.
    ASSERT_EQ(first.size(), 8u + 7 * 16);

    ASSERT_EQ(RunReplayTool({"dump", (folder / "replay").string()}, out, err), 0) << err.str();
    // out was passed to the write command too, so this also demands that a successful write prints
    // nothing there.
    EXPECT_EQ(out.str(), "# 7 records\n"
                         "200 move 512 384\n"
                         "400 down 512 384 left shift\n"
                         "500 up 512 384 left\n"
                         "600 wheel 0 0 -3\n"
                         "700 keydown 10014 alt data 7\n"
                         "800 char 122\n"
                         "900 raw 2 0 5 0 0\n");
    WriteDiskFile(folder / "again.txt", out.str());
    ASSERT_EQ(RunReplayTool({"write", (folder / "again.txt").string(), (folder / "again").string()}, out, err), 0);
    EXPECT_EQ(ReadDiskFile(folder / "again"), first);

    // A damaged file is named and refused; a bad command shows the usage.
    WriteDiskFile(folder / "bad", std::string("\x10\0\0\0\x05\0\0\0", 8));
    // The bad file is just a header claiming 5 records, which need 8 + 5 * 16 = 88 bytes. A stream
    // of its own keeps earlier messages out of the search.
    std::ostringstream badErr;
    EXPECT_EQ(RunReplayTool({"dump", (folder / "bad").string()}, out, badErr), 1);
    EXPECT_NE(badErr.str().find("not a replay file: record count 5 needs 88 bytes, the file has 8"),
              std::string::npos)
        << badErr.str();
    std::ostringstream usage;
    // 1 is for a file that is refused, 2 for a command that is not known.
    EXPECT_EQ(RunReplayTool({"play"}, out, usage), 2);
    EXPECT_NE(usage.str().find("usage: ktreplay"), std::string::npos);
}

} // namespace
} // namespace kt::tools
