/*
 * Checks the block of numbered strings in two stages: first the functions that build, validate and
 * widen it, on byte strings assembled by hand, then the table that loads it from files. MakeBlock
 * lays out the expected bytes on its own, so a mistake in the building code can't hide in the
 * expectation. The file tests put their files on disk, call Start and then Load, and judge the
 * outcome by the strings found and the captured log. The last tests go through $ references and
 * CLocalizedString.
 */
#include "core/fs/PackFormat.h"
#include "core/strings/LocalizedString.h"
#include "core/strings/StringBlock.h"
#include "core/strings/StringTable.h"
#include "tests/core/fs/FsFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace kt::core {
namespace {

using Strings = std::vector<std::pair<int32_t, std::u16string>>;

constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
constexpr char kCorrupted[] = "strings.bindump is corrupted or contains wrong encoding.";

// A block laid out as the tool writes it.
std::string MakeBlock(const char (&magic)[4], const Strings& strings)
{
    std::string block(magic, 4);
    const uint32_t count = static_cast<uint32_t>(strings.size());
    block.append(reinterpret_cast<const char*>(&count), 4);
    // Offsets count from the start of the block. Two strings give 8 + 16 = 24 for the first text,
    // and a one-character text then takes 2 * 1 + 2 = 4 bytes, so the second starts at 28.
    uint32_t offset = 8 + 8 * count;
    for (const auto& [id, text] : strings) {
        block.append(reinterpret_cast<const char*>(&id), 4);
        block.append(reinterpret_cast<const char*>(&offset), 4);
        offset += static_cast<uint32_t>(2 * text.size() + 2);
    }
    // The texts follow in entry order, each with its terminator, or the offsets above would not
    // match. Nothing is sorted here, so callers list the ids in the order they expect.
    for (const auto& s : strings)
        block.append(reinterpret_cast<const char*>(s.second.c_str()), 2 * s.second.size() + 2);
    return block;
}

std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

// Overwrites four existing bytes and never grows the string, so at + 4 must not pass its end.
void Put32(std::string& bytes, size_t at, uint32_t value)
{
    std::memcpy(&bytes[at], &value, 4);
}

// The XML lists id 2 first, while the expected block is sorted by id: count 2, id 1 at offset
// 0x18, id 2 at 0x1c, then "a" and "b" as UTF-16 with their terminators.
const char kTwoStrings[] = "<strings><s id='2'>b</s><s id='1'>a</s></strings>";
const char kTwoStringsHex[] = "5331364c" "02000000" "01000000" "18000000" "02000000" "1c000000" "61000000" "62000000";

TEST(StringBlock, BuiltFromXmlByteForByte)
{
    const std::string xml = std::string(kDeclaration) + kTwoStrings;
    bool parsed = false;
    const std::vector<uint8_t> block = BuildStringBlock(xml.data(), static_cast<uint32_t>(xml.size()), parsed);
    EXPECT_TRUE(parsed);
    EXPECT_EQ(Hex(std::string(block.begin(), block.end())), kTwoStringsHex);
}

TEST(StringBlock, XmlSourceRules)
{
    const struct {
        const char* body;
        Strings expected;
    } cases[] = {
        // Entities decoded, UTF-8 to UTF-16, element names do not matter, "id" in any case.
        {"<t><a ID=' 5'>x &amp; y</a><b id='-2'>caf\xC3\xA9</b></t>", {{-2, u"caf\u00E9"}, {5, u"x & y"}}},
        // An element with children has no text; an empty element gives an empty text.
        {"<t><a id='1'><b/></a><c id='3'></c></t>", {{3, u""}}},
        // The id read stops at the first other character; equal ids keep their file order.
        {"<t><a id='7th'>one</a><a id='7'>two</a></t>", {{7, u"one"}, {7, u"two"}}},
        // Over-long ids are cut to 87 characters, never overrun.
        {nullptr, {{0, u"z"}}},
    };
    // The id has 89 digits. Cut to 87 it is all zeros and gives 0; read whole it would give 42.
    const std::string longId = "<t><a id='" + std::string(87, '0') + "42'>z</a></t>";
    for (const auto& c : cases) {
        // A null body stands for the long id, which is built at run time.
        const std::string body = c.body ? c.body : longId;
        const std::string xml = kDeclaration + body;
        bool parsed = false;
        const std::vector<uint8_t> block = BuildStringBlock(xml.data(), static_cast<uint32_t>(xml.size()), parsed);
        EXPECT_EQ(std::string(block.begin(), block.end()), MakeBlock(kStringBlockMagic, c.expected)) << body;
    }
}

// In the good block of 34 bytes the count sits at 4, the ids at 8 and 16 and their offsets at 12
// and 20; the texts start at 24 and 28. The Put32 calls below damage copies at those positions and
// pick cases by index, so a case inserted in the middle of the list would shift them.
TEST(StringBlock, CorruptBlocksAreRefusedWithAReason)
{
    const std::string good = MakeBlock(kStringDumpMagic, {{1, u"a"}, {2, u"bc"}});
    std::string problem;
    ASSERT_TRUE(ValidateStringBlock(reinterpret_cast<const uint8_t*>(good.data()), good.size(), kStringDumpMagic, problem));

    struct Case {
        const char* what;
        std::string bytes;
    };
    std::vector<Case> cases = {
        {"empty", ""},
        {"short header", good.substr(0, 7)},
        {"wrong magic", "S16L" + good.substr(4)},
        {"count past the end", good},
        {"huge count", good},
        {"offset past the end", good},
        {"offset into the entries", good},
        {"odd offset", good},
        {"unterminated last text", good.substr(0, good.size() - 2)},
        {"ids out of order", good},
    };
    Put32(cases[3].bytes, 4, 5);
    // In 32 bits 8 + 8 * 0xFFFFFFFF wraps to 0, so a size check done in that width would let this
    // count through.
    Put32(cases[4].bytes, 4, 0xFFFFFFFF);
    Put32(cases[5].bytes, 12, 4000);
    Put32(cases[6].bytes, 12, 8);
    Put32(cases[7].bytes, 20, 29);
    // The first id becomes 3, ahead of the second, 2.
    Put32(cases[9].bytes, 8, 3);
    for (const Case& c : cases) {
        // Without this a reason left by the previous case would satisfy the last check.
        problem.clear();
        EXPECT_FALSE(ValidateStringBlock(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(),
                                         kStringDumpMagic, problem))
            << c.what;
        EXPECT_FALSE(problem.empty()) << c.what;
    }
}

// The second text is a surrogate pair in UTF-16 and one 32-bit character here, 0x0001f600. The
// first text now takes 8 bytes, which moves the second from 28 to 32 (0x20). WidenStringBlock is
// given no size, so the block's own fields have to be right.
TEST(StringBlock, WidenedCopyHas32BitCharacters)
{
    const std::string block = MakeBlock(kStringBlockMagic, {{1, u"a"}, {4, u"\U0001F600"}});
    const std::vector<uint8_t> wide = WidenStringBlock(reinterpret_cast<const uint8_t*>(block.data()));
    EXPECT_EQ(Hex(std::string(wide.begin(), wide.end())),
              "5333324c" "02000000" "01000000" "18000000" "04000000" "20000000"
              "61000000" "00000000" "00f60100" "00000000");
}

class StringTableFiles : public testing::FileSystemFixture {
protected:
    void Write(const std::string& name, const std::string& bytes) { testing::WriteDiskFile(Here(name), bytes); }
    void WriteXml(const std::string& body, const std::string& name = "properties/strings.xml")
    {
        Write(name, kDeclaration + body);
    }
    // Which source the table came from, by its string 1.
    static std::u16string First(const CStringTable& table) { return table.GetString(1); }
};

// The dump is tried first, then the cache, then the XML. A dump that is there but corrupt sends
// loading straight to the XML, even with a good cache beside it, and the corruption is logged
// once. An empty string in the table means that the file is not written at all.
TEST_F(StringTableFiles, TheFirstUsableFileWins)
{
    const std::string dump = MakeBlock(kStringDumpMagic, {{1, u"dump"}});
    const std::string cache = MakeBlock(kStringBlockMagic, {{1, u"cache"}});
    const std::string xml = "<s><t id='1'>xml</t></s>";
    std::string badCount = dump;
    // 1000 entries would need 8008 bytes, far more than this block holds.
    Put32(badCount, 4, 1000);
    const struct {
        const char* what;
        std::string dump, cache;
        bool withXml;
        const char16_t* expected;
        bool corrupted;
    } cases[] = {
        {"all three", dump, cache, true, u"dump", false},
        {"cache and xml", "", cache, true, u"cache", false},
        {"xml only", "", "", true, u"xml", false},
        {"dump with the cache magic", "S16L" + dump.substr(4), cache, true, u"xml", true},
        {"dump with version 2", "S16\x02" + dump.substr(4), cache, true, u"xml", true},
        {"cache with the dump magic", "", "S16\x01" + cache.substr(4), true, u"xml", true},
        {"truncated dump", dump.substr(0, dump.size() - 3), "", true, u"xml", true},
        {"dump with a count past its end", badCount, "", true, u"xml", true},
        {"bad dump and no xml", badCount, "", false, u"! string 1 is not found !", true},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(Here("properties"));
        if (!c.dump.empty())
            Write("properties/strings.bindump", c.dump);
        if (!c.cache.empty())
            Write("properties/strings.xml.bin_utf16le", c.cache);
        if (c.withXml)
            WriteXml(xml);
        testing::CLogCapture log;
        Start(nullptr);
        CStringTable table;
        table.Load();
        EXPECT_EQ(First(table), c.expected) << c.what;
        EXPECT_EQ(log.Count(kCorrupted), c.corrupted ? 1u : 0u) << c.what;
    }
}

// With nothing loaded, a lookup still gives a text that names the id, negative ones included, and
// WriteCache reports failure.
TEST_F(StringTableFiles, NothingToLoadIsLoggedAndEveryIdMisses)
{
    testing::CLogCapture log;
    Start(nullptr);
    CStringTable table;
    table.Load();
    EXPECT_FALSE(table.IsLoaded());
    EXPECT_EQ(log.Count("[StringTable][3]: Failed to load StringTable data"), 1u);
    EXPECT_EQ(std::u16string(table.GetString(7)), u"! string 7 is not found !");
    EXPECT_EQ(std::u16string(table.GetString(-12)), u"! string -12 is not found !");
    EXPECT_FALSE(table.WriteCache());
}

// A strings file read in part keeps what it held, and the log (standard error too)
// names the file and the line of the element left open.
TEST_F(StringTableFiles, AStringsFileReadInPartIsNamedWithItsLine)
{
    const std::string body = "<strings>\n<t id='1'>one</t>\n<t id='2'>two</t>\n<t id='3'>three</t>\n</strings>\n";
    std::string dropped = body;
    dropped.erase(dropped.find("</t>\n<t id='3'>"), 4);
    const struct {
        const char* what;
        std::string body;
        std::string told;
    } cases[] = {
        {"cut in half", body.substr(0, body.find("two") + 3),
         "ends inside 2 open elements (the element <t> opened at line 3 is never closed)"},
        {"an end tag dropped", dropped, "ends inside 1 open elements (the element <t> opened at line 3 is never closed)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(Here("properties"));
        WriteXml(c.body);
        testing::CLogCapture log;
        Start(nullptr);
        CStringTable table;
        table.Load();
        EXPECT_EQ(std::u16string(table.GetString(1)), u"one");
        EXPECT_EQ(log.Count("[StringTable][3]: properties/strings.xml " + c.told +
                            "; the file is cut short or damaged"),
                  1u)
            << log.Contents();
    }
    std::filesystem::remove_all(Here("properties"));
    WriteXml(body);
    testing::CLogCapture log;
    Start(nullptr);
    CStringTable table;
    table.Load();
    EXPECT_EQ(log.Count("properties/strings.xml"), 0u);
}

// In both cases the table still answers lookups with the not-found text; only the log tells an
// empty file from a folder.
TEST_F(StringTableFiles, AStringsFileThatIsThereAndCannotBeReadIsNamedWithWhy)
{
    const struct {
        const char* what;
        bool folder;
        const char* told;
    } cases[] = {
        {"empty", false, "properties/strings.xml is empty: every text shows as not found"},
        {"a folder", true, "properties/strings.xml is a folder: every text shows as not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(Here("properties"));
        if (c.folder)
            std::filesystem::create_directories(Here("properties/strings.xml"));
        else
            Write("properties/strings.xml", "");
        testing::CLogCapture log;
        Start(nullptr);
        CStringTable table;
        table.Load();
        EXPECT_EQ(log.Count(std::string("[StringTable][3]: ") + c.told), 1u) << log.Contents();
        EXPECT_EQ(std::u16string(table.GetString(1)), u"! string 1 is not found !");
    }
}

// The locale de_DE.UTF-8 leads to the folder !langs/de, and the copy there is read although the
// default exists too.
TEST_F(StringTableFiles, TheLanguageVariantReplacesTheDefault)
{
    WriteXml("<s><t id='1'>default</t></s>");
    WriteXml("<s><t id='1'>deutsch</t></s>", "!langs/de/properties/strings.xml");
    Start("de_DE.UTF-8");
    CStringTable table;
    table.Load();
    EXPECT_EQ(First(table), u"deutsch");
}

// A damaged language copy beside an intact strings.xml is named as the copy, with why;
// the intact file is never blamed. An empty copy is told as damage, and the file beside
// it is read in its place, as for any file read through a language copy.
TEST_F(StringTableFiles, ADamagedLanguageCopyIsNamedAsTheCopy)
{
    const std::string body = "<strings>\n<t id='1'>deutsch</t>\n<t id='2'>zwei</t>\n</strings>\n";
    const std::string copy = "!langs/de/properties/strings.xml";
    const struct {
        const char* what;
        std::string bytes;
        std::string told;
        const char16_t* first;
    } cases[] = {
        {"cut", kDeclaration + body.substr(0, body.find("zwei")),
         "[StringTable][3]: " + copy + " ends inside 2 open elements", u"deutsch"},
        {"empty", "", "[gamepack][3]: " + copy + " is empty; properties/strings.xml is read in its place", u"base"},
        {"not XML", "\x89PNG\r\n\x1a\n<<\x01\x02 no markup", "[StringTable][3]: " + copy + " is not a valid XML file",
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(Here("properties"));
        std::filesystem::remove_all(Here("!langs"));
        WriteXml("<s><t id='1'>base</t></s>");
        Write(copy, c.bytes);
        testing::CLogCapture log;
        Start("de_DE.UTF-8");
        CStringTable table;
        table.Load();
        EXPECT_EQ(log.Count(c.told), 1u) << log.Contents();
        // The prefix matters: the empty case does log the plain path, but under [gamepack], as the
        // file read instead.
        EXPECT_EQ(log.Count("[StringTable][3]: properties/strings.xml"), 0u) << log.Contents();
        if (c.first) {
            EXPECT_EQ(First(table), c.first);
        }
    }
}

// A stored block that is there and cannot be read is named, and the next source read.
TEST_F(StringTableFiles, AnEmptyStringsDumpIsNamedAndPassedOver)
{
    Write("properties/strings.bindump", "");
    WriteXml("<s><t id='1'>xml</t></s>");
    testing::CLogCapture log;
    Start(nullptr);
    CStringTable table;
    table.Load();
    EXPECT_EQ(First(table), u"xml");
    EXPECT_EQ(log.Count("[StringTable][3]: properties/strings.bindump is empty and is passed over"), 1u)
        << log.Contents();
}

// Builds a pack by hand: header, one entry, a filler byte, then the dump. The block holds 32-bit
// ids and 16-bit characters, so at an odd address it is not aligned for reading in place.
TEST_F(StringTableFiles, ADumpAtAnOddPlaceInAPackIsCopiedBeforeUse)
{
    const std::string dump = MakeBlock(kStringDumpMagic, {{1, u"packed"}, {3, u"three"}});
    PackHeader header{{'K', 'T', 'P'}, kPackVersion, 1, 0};
    PackEntry entry{};
    entry.Name.Assign("properties/strings.bindump");
    entry.Name.UpdateHash();
    // The extra 1 is the '\0' appended below; the two must change together, or the entry would
    // point at the wrong byte.
    entry.Offset = sizeof(header) + sizeof(entry) + 1;
    entry.Size = static_cast<uint32_t>(dump.size());
    header.TotalSize = entry.Offset + entry.Size;
    std::string pack(reinterpret_cast<const char*>(&header), sizeof(header));
    pack.append(reinterpret_cast<const char*>(&entry), sizeof(entry));
    pack += '\0';
    pack += dump;
    Write("game.pack", pack);
    Start(nullptr);
    CStringTable table;
    table.Load();
    EXPECT_EQ(First(table), u"packed");
    EXPECT_EQ(std::u16string(table.GetString(3)), u"three");
}

TEST_F(StringTableFiles, WriteCacheStoresTheBlockAndItsWideCopy)
{
    WriteXml(kTwoStrings);
    Start(nullptr);
    CStringTable table;
    table.Load();
    // A missed lookup before the write must leave the block as it was, which the byte comparison
    // below confirms.
    EXPECT_EQ(std::u16string(table.GetString(7)), u"! string 7 is not found !");
    ASSERT_TRUE(table.WriteCache());
    EXPECT_EQ(Hex(testing::ReadDiskFile(Here("strings.xml.bin_utf16le"))), kTwoStringsHex);
    EXPECT_EQ(testing::ReadDiskFile(Here("strings.xml.bin_utf32le")).substr(0, 4), "S32L");

    // The written cache loads back as the same table.
    std::filesystem::rename(Here("strings.xml.bin_utf16le"), Here("properties/strings.xml.bin_utf16le"));
    // With the XML gone, only the cache can supply string 2. It had to be moved because WriteCache
    // puts it outside the properties folder.
    std::filesystem::remove(Here("properties/strings.xml"));
    Start(nullptr);
    CStringTable again;
    again.Load();
    EXPECT_EQ(std::u16string(again.GetString(2)), u"b");
}

// A $ and the digits after it are replaced by that string, and $$ gives one $. No digits read as
// id 0, so "$x" becomes "zero" and "x". Pairs are taken from the left: "a$$$1" is a, $$, $1 and
// gives "a$a". 4294967308 is 2^32 + 12, so it ends as id 12.
TEST_F(StringTableFiles, ReferencesExpandThroughTheTable)
{
    WriteXml("<s><t id='0'>zero</t><t id='1'>a</t><t id='2'>b</t><t id='12'>twelve</t>"
             "<t id='3'>&amp;</t></s>");
    Start(nullptr);
    CStringTable table;
    table.Load();
    const struct {
        const char16_t* text;
        const char16_t* expected;
    } cases[] = {
        {u"$1$2", u"ab"},
        {u"$$1", u"$1"},
        {u"cost $", u"cost zero"},
        {u"$x", u"zerox"},
        {u"$12!", u"twelve!"},
        {u"$012", u"twelve"},
        {u"$$", u"$"},
        {u"a$$$1", u"a$a"},
        {u"$3", u"&"},
        {u"$99", u"! string 99 is not found !"},
        {u"$4294967308", u"twelve"}, // wraps past 32 bits
        {u"", u""},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(table.ExpandReferences(std::u16string_view(cases[i].text)), cases[i].expected) << "case " << i;
    EXPECT_EQ(table.ExpandReferences(std::string("caf\xC3\xA9 $1")), u"caf\u00E9 a");
    EXPECT_EQ(table.ExpandReferences(static_cast<const char*>(nullptr)), u"");
    EXPECT_EQ(table.ExpandReferences("$2"), u"b");
}

TEST_F(StringTableFiles, LocalizedStringsResolveTheirSource)
{
    WriteXml("<s><t id='1'>Hello</t><t id='2'>World</t></s>");
    Start(nullptr);
    // CLocalizedString is handed no table, so the shared instance has to be loaded before its
    // texts are asked for.
    CStringTable::Instance().Load();
    CLocalizedString empty;
    EXPECT_EQ(empty.GetText(), u"");
    CLocalizedString text(u"$1, $2!");
    EXPECT_EQ(text.GetText(), u"Hello, World!");
    EXPECT_EQ(text.GetSource(), u"$1, $2!");
    // Equality compares resolved texts, not sources: the literal's $2 is expanded first, and both
    // sides are "Hello, World!".
    EXPECT_TRUE(text == u"Hello, $2!");
    EXPECT_TRUE(text == CLocalizedString(u"$1, World!"));
    // SetText replaces the shown text only; the source stays until SetSource, which resolves
    // again.
    text.SetText(u"direct");
    EXPECT_EQ(text.GetText(), u"direct");
    EXPECT_EQ(text.GetSource(), u"$1, $2!");
    text.SetSource(u"$2");
    EXPECT_EQ(text.GetText(), u"World");
    CLocalizedString copy = text;
    EXPECT_EQ(copy.GetSource(), u"$2");
    EXPECT_NE(copy, empty);
}

} // namespace
} // namespace kt::core
