/*
 * Builds a small binary dump from XML text, writes it to disk, loads it back and checks that
 * damaged bytes are refused. BuildTestDump lays out a 12-byte header, a table of 104-byte records
 * sorted by name, then the 128-byte paths that the records reach by offset. CheckTestDump walks
 * the same layout from the reading side and is handed to CBinDump::Verify as a callback. Verify
 * comes before lookups through NamedRecordTable, because those lookups follow counts and offsets
 * taken from the dump itself.
 */
#include "core/decl/BinDump.h"
#include "core/decl/BinDumpWriter.h"
#include "core/fs/MappedFile.h"
#include "core/io/NamedRecordTable.h"
#include "core/xml/XmlParser.h"
#include "tests/core/fs/FsFixtures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <functional>

namespace kt::core {
namespace {

using namespace testing;

// A small dump kind built the way every declaration dump is: "TST" version 1, a
// header, a table of named records sorted by name, and the paths they point to.
struct TestHeader {
    // The fourth byte is the version, so one four-byte comparison tests kind and version together.
    char Magic[4];
    uint32_t Count;
    uint32_t TableOffset;
};
// The struct is copied to and from dump bytes as it lies in memory, so padding or a moved field
// would change the format.
static_assert(sizeof(TestHeader) == 12);

struct TestRecord {
    // Must stay first: TableOf tells the table that the name lies at offset 0 of a record.
    CNameString88 Name;
    uint32_t PathOffset; // of a CNameString120
    int32_t Value;
};
// 96 + 4 + 4: the name takes 8 bytes of length, capacity and hash ahead of its 88 characters,
// which puts PathOffset at byte 96.
static_assert(sizeof(TestRecord) == 104);

// Describes where the records lie, using the header's own numbers. Nothing is checked here, so the
// caller must first know that the dump holds a whole header.
NamedRecordTable TableOf(const CByteReader& dump)
{
    const TestHeader header = dump.Get<TestHeader>(0);
    return {header.TableOffset, header.Count, sizeof(TestRecord), 0, 88};
}

bool CheckTestDump(const CByteReader& dump, std::string& problem)
{
    TestHeader header;
    // Read fails on a dump shorter than 12 bytes, and the comparison is then skipped because
    // header was not filled.
    if (!dump.Read(0, header) || std::memcmp(header.Magic, "TST\x01", 4) != 0) {
        problem = "wrong magic";
        return false;
    }
    const NamedRecordTable table = TableOf(dump);
    // Has to pass before the loop: count comes from the dump, and a false one would send
    // GetRecordOffset past the end.
    if (!table.Check(dump, problem))
        return false;
    for (uint32_t i = 0; i < table.count; ++i) {
        const TestRecord record = dump.Get<TestRecord>(table.GetRecordOffset(i));
        // The table check knows nothing of paths, so each offset is tested here for a whole,
        // well-formed name of capacity 120.
        if (!IsStoredNameValid(dump, record.PathOffset, 120)) {
            problem = "bad path of record " + std::to_string(i);
            return false;
        }
    }
    return true;
}

// The XML source: <items><item id=.. path=.. value=../></items>.
bool BuildTestDump(const std::string& xml, std::vector<uint8_t>& block)
{
    struct Item {
        std::string id, path;
        int value = 0;
    };
    // Shared by both callbacks through the context pointer: an element start adds an item, and the
    // attributes that follow fill the last one.
    std::vector<Item> items;
    auto onStart = [](void* context, XmlStackEntry*, int depth) {
        // The root <items> is depth 0, so depth 1 is an <item>.
        if (depth == 1)
            static_cast<std::vector<Item>*>(context)->emplace_back();
    };
    auto onAttribute = [](void* context, XmlStackEntry*, int depth, XmlPiece name, XmlPiece value, bool) {
        auto& list = *static_cast<std::vector<Item>*>(context);
        // Skips attributes of the root, which arrive before there is an item to fill, and those of
        // deeper elements.
        if (depth != 1 || list.empty())
            return;
        // The pieces carry a length, so they are copied into strings before being compared or
        // given to atoi, which needs a terminator.
        const std::string key(name.data, name.length), text(value.data, value.length);
        if (key == "id")
            list.back().id = text;
        else if (key == "path")
            list.back().path = text;
        else if (key == "value")
            list.back().value = std::atoi(text.c_str());
    };
    if (!ParseXml(xml.data(), uint32_t(xml.size()), &items, onStart, onAttribute, nullptr, nullptr, nullptr))
        return false;

    std::vector<TestRecord> records(items.size());
    std::vector<CNameString120> paths(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        // One id or path that does not fit fails the whole build; block is still untouched then,
        // since it is assigned at the very end.
        if (!MakeDumpName(items[i].id, records[i].Name) || !MakeDumpName(items[i].path, paths[i]))
            return false;
        records[i].Value = items[i].value;
        // Sorting moves the records but not the paths, so the index ties them together. With
        // kSource, "b" gets 0 and "a" gets 1; after the sort records[0] is "a" and still finds
        // paths[1], "a.png".
        records[i].PathOffset = uint32_t(i); // index for now
    }
    SortByName(records, [](const TestRecord& r) -> const CNameString88& { return r.Name; });

    CBinDumpWriter writer("TST", 1);
    TestHeader header{{'T', 'S', 'T', 1}, uint32_t(records.size()), 0};
    // Appends Count and TableOffset in one go after the four magic bytes. TableOffset is still 0;
    // it becomes 12 once the size is known and is patched in at byte 8.
    writer.Append(&header.Count, 8);
    header.TableOffset = writer.GetSize();
    writer.PatchRecord(8, header.TableOffset);
    const uint32_t tableAt = writer.GetSize();
    for (const TestRecord& record : records)
        writer.AppendRecord(record);
    // The records went out with indexes in PathOffset. Now each path is appended behind the table
    // and its real offset is patched into the record already written: for "a", i = 0, the path
    // lands at 12 + 2 * 104 = 220 and the record at byte 12 is rewritten.
    for (size_t i = 0; i < records.size(); ++i) {
        // Works on a copy, so records keeps the indexes.
        TestRecord record = records[i];
        record.PathOffset = writer.AppendRecord(paths[records[i].PathOffset]);
        writer.PatchRecord(uint32_t(tableAt + i * sizeof(TestRecord)), record);
    }
    block = writer.Take();
    return true;
}

// "b" stands before "a" on purpose, so that the build has to sort.
const char* const kSource = "<?xml version=\"1.0\"?><items><item id='b' path='x/y.png' value='2'/>"
                            "<item id='a' path='a.png' value='-1'/></items>";

// Gives bytes in storage order, high digit first, so a little-endian 12 reads "0c000000".
std::string Hex(const uint8_t* bytes, size_t count)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

class BinDumpTest : public FileSystemFixture {};

TEST_F(BinDumpTest, BuiltFromXmlAndRoundTripsByteExact)
{
    std::vector<uint8_t> built;
    ASSERT_TRUE(BuildTestDump(kSource, built));
    // Header, two 104-byte records, two 128-byte paths.
    ASSERT_EQ(built.size(), 12u + 2 * 104 + 2 * 128);
    EXPECT_EQ(Hex(built.data(), 12), "54535401" "02000000" "0c000000");
    // First record "a" (hash 0x0061), its path after both records, value -1.
    EXPECT_EQ(Hex(built.data() + 12, 10), "0100" "5800" "6100" "0000" "6100");
    // PathOffset and Value sit at byte 96 of the record: 0xdc is 220, where the first path starts.
    EXPECT_EQ(Hex(built.data() + 12 + 96, 8), "dc000000" "ffffffff");
    // Length 5, capacity 120 (0x78), the hash, two zero bytes, then the first four characters,
    // "a.pn".
    EXPECT_EQ(Hex(built.data() + 220, 12), "0500" "7800" "3703" "0000" "612e706e");

    CBinDump dump;
    dump.Adopt(built);
    EXPECT_TRUE(dump.IsOwned());
    EXPECT_TRUE(dump.HasMagic("TST", 1));
    EXPECT_FALSE(dump.HasMagic("TST", 2));
    EXPECT_FALSE(dump.HasMagic("TSTX"));
    fs::create_directories(Here("properties"));
    // A link planted where the dump goes is replaced, never written through.
    const fs::path victim = Here("victim.txt");
    std::ofstream(victim) << "keep";
    fs::create_symlink(victim, Here("properties/test.bindump"));
    // Dumps ship with the game: readable as the umask allows.
    const mode_t oldMask = ::umask(027);
    // With mask 027 a file created as 0666 ends up 0640, which the permission check below expects.
    // The mask belongs to the whole process, so it is restored before the ASSERT, which would
    // leave the function on failure.
    const bool written = dump.WriteToFile("properties/test.bindump");
    ::umask(oldMask);
    ASSERT_TRUE(written);
    EXPECT_FALSE(fs::is_symlink(Here("properties/test.bindump")));
    EXPECT_EQ(fs::file_size(victim), 4u);
    EXPECT_EQ(fs::status(Here("properties/test.bindump")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_FALSE(dump.WriteToFile("no_such_folder/test.bindump"));

    Start(nullptr);
    CBinDump loaded;
    ASSERT_TRUE(loaded.Load("properties/test.bindump"));
    EXPECT_FALSE(loaded.IsOwned());
    ASSERT_EQ(loaded.GetSize(), built.size());
    EXPECT_EQ(std::memcmp(loaded.GetBytes(), built.data(), built.size()), 0);
    ASSERT_TRUE(loaded.Verify("properties/test.bindump", CheckTestDump));

    const CByteReader reader = loaded.GetReader();
    const NamedRecordTable table = TableOf(reader);
    // Find gives an index, not an offset. "b" is record 1 after the sort, and GetRecordOffset
    // turns that into 12 + 104 = 116.
    const uint32_t b = table.Find(reader, "b");
    ASSERT_NE(b, NamedRecordTable::kNotFound);
    const TestRecord record = reader.Get<TestRecord>(table.GetRecordOffset(b));
    EXPECT_EQ(record.Value, 2);
    EXPECT_STREQ(NameText(OffsetPointer(loaded.GetBytes(), record.PathOffset)), "x/y.png");
    EXPECT_EQ(table.Find(reader, "c"), NamedRecordTable::kNotFound);

    // Kept because the address is needed after Release to ask whether the mapping is gone.
    const uint8_t* mapped = loaded.GetBytes();
    loaded.Release();
    EXPECT_TRUE(loaded.IsEmpty());
    EXPECT_EQ(GetMappedFileSize(mapped), 0u); // given back to the file system
}

TEST_F(BinDumpTest, MissingDumpIsBuiltFromItsSource)
{
    Start(nullptr);
    int builds = 0;
    // Counts its calls, so the test can tell a build from a load.
    const auto build = [&](std::vector<uint8_t>& block) {
        ++builds;
        return BuildTestDump(kSource, block);
    };
    CBinDump dump;
    ASSERT_TRUE(dump.LoadOrBuild("properties/test.bindump", build));
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(dump.IsOwned());
    EXPECT_TRUE(dump.Verify("built", CheckTestDump));

    ASSERT_TRUE(dump.WriteToFile("test.bindump"));
    CBinDump present;
    ASSERT_TRUE(present.LoadOrBuild("test.bindump", build));
    EXPECT_EQ(builds, 1); // the file was used
    EXPECT_FALSE(present.IsOwned());

    CBinDump none;
    // With no file and a failing build there is nothing to hold, and the dump stays empty.
    EXPECT_FALSE(none.LoadOrBuild("none.bindump", [](std::vector<uint8_t>&) { return false; }));
    EXPECT_TRUE(none.IsEmpty());
}

TEST(BinDumpWriter, NamesMustFitWhole)
{
    CNameString88 name("kept");
    // 88 characters leave no room for the terminator, so 87 is the longest that fits. A refused
    // text leaves the old name in place.
    EXPECT_FALSE(MakeDumpName(std::string(88, 'x'), name));
    EXPECT_STREQ(name.GetText(), "kept");
    EXPECT_TRUE(MakeDumpName(std::string(87, 'x'), name));
    EXPECT_EQ(name.GetLength(), 87u);
    // A zero hash marks a name as invalid in a dump, as the "name without hash" case below shows.
    EXPECT_NE(name.UpdateHash(), 0);
}

// Every damaged dump is refused by its check before a reader follows an offset.
TEST_F(BinDumpTest, DamagedDumpsAreRefused)
{
    std::vector<uint8_t> good;
    ASSERT_TRUE(BuildTestDump(kSource, good));
    const auto poke32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
    const auto poke16 = [](std::vector<uint8_t>& b, size_t at, uint16_t v) { std::memcpy(&b[at], &v, 2); };
    // Byte positions in the 476-byte dump. Inside a name, +0 is the length, +2 the capacity, +4
    // the hash and +8 the text; +96 of a record is its path offset.
    const size_t record0 = 12, record1 = 12 + 104, path0 = 220;
    // The numbers just overstep the 476 bytes: five records would end at 12 + 520 = 532, and a
    // path at 468 would need 128 bytes where 8 are left. 0xFFFFFFF8 + 128 wraps to 120 in 32 bits,
    // so a plain sum would look in range.
    const struct {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    } cases[] = {
        {"wrong magic", [](auto& b) { b[0] = 'X'; }},
        {"wrong version", [](auto& b) { b[3] = 2; }},
        {"too short for a header", [](auto& b) { b.resize(6); }},
        {"count beyond the dump", [&](auto& b) { poke32(b, 4, 5); }},
        {"count overflows", [&](auto& b) { poke32(b, 4, 0xFFFFFFFFu); }},
        {"table offset beyond the dump", [&](auto& b) { poke32(b, 8, uint32_t(b.size()) - 50); }},
        {"path offset beyond the dump", [&](auto& b) { poke32(b, record1 + 96, uint32_t(b.size()) - 8); }},
        {"path offset wraps", [&](auto& b) { poke32(b, record0 + 96, 0xFFFFFFF8u); }},
        {"unterminated name", [](auto& b) { std::memset(&b[record0 + 8], 'n', 88); }},
        {"name length beyond capacity", [&](auto& b) { poke16(b, record0, 90); }},
        {"name capacity wrong", [&](auto& b) { poke16(b, record0 + 2, 56); }},
        {"name without hash", [&](auto& b) { poke16(b, record0 + 4, 0); }},
        {"unterminated path", [](auto& b) { std::memset(&b[path0 + 8], 'p', 120); }},
        {"unsorted", [](auto& b) { b[record0 + 8] = 'c'; }},
        {"cut short", [](auto& b) { b.resize(b.size() - 1); }},
    };
    for (const auto& c : cases) {
        // A fresh copy per case, so one damage never hides another.
        std::vector<uint8_t> damaged = good;
        c.damage(damaged);
        CBinDump dump;
        dump.Adopt(damaged);
        CLogCapture log;
        EXPECT_FALSE(dump.Verify("properties/test.bindump", CheckTestDump)) << c.what;
        // A failed Verify also lets go of the bytes, so a caller that ignores the result finds an
        // empty dump.
        EXPECT_TRUE(dump.IsEmpty()) << c.what;
        EXPECT_EQ(log.Count("[resdecl][3]: properties/test.bindump is damaged: "), 1u) << c.what;
    }
}

} // namespace
} // namespace kt::core
