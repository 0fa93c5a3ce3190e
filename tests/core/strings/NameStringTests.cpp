/*
 * Checks fixed-capacity name strings both through their methods and through their raw bytes. The
 * record holds length, capacity and cached hash as 16-bit fields at offsets 0, 2 and 4, with the
 * text at 8, so the helpers can look at a cached hash without causing it to be computed. A cached
 * 0 means not computed yet: UpdateHash or an equality test fills it, and an edit that changes the
 * text puts it back to 0. Later tests cover ordering, editing and the cut to capacity minus one.
 */
#include "core/strings/NameString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace kt::core;

namespace {

// The record as it is written to a file.
template <typename Name>
uint16_t Field(const Name& name, size_t offset)
{
    uint16_t value;
    std::memcpy(&value, reinterpret_cast<const char*>(&name) + offset, 2);
    return value;
}

// Calling UpdateHash here instead would fill the field and hide whether an edit had cleared it.
template <typename Name>
uint16_t CachedHash(const Name& name)
{
    return Field(name, 4);
}

struct HashCase {
    const char* text;
    uint16_t hash;
};

} // namespace

TEST(NameStringHash, NarrowTextsHashAsLittleEndianUnits)
{
    const HashCase cases[] = {
        {"", 1}, // 0 is never stored as a computed hash
        {"a", 0x0061},
        {"ab", 0x6261},
        {"ba", 0x6162},
        {"abc", 0xB193}, // odd length: the terminator is the last unit's high byte
        {"game.xml", 0xAE0C},
        {"properties/strings.bindump", 0x0E12},
        {"properties/strings.xml", 0x94D3},
        {"!langs/de/properties/strings.xml", 0x3867},
    };
    for (const HashCase& c : cases) {
        CNameString88 name(c.text);
        EXPECT_EQ(name.UpdateHash(), c.hash) << c.text;
        EXPECT_EQ(CachedHash(name), c.hash) << c.text;
    }
}

// Wide text hashes one unit per character, so "ab" gives 0x8092 here, while narrow "ab" packs into
// the single unit 0x6261.
TEST(NameStringHash, WideTextsHashTheirUnits)
{
    EXPECT_EQ(CWideNameString28(u"ab").UpdateHash(), 0x8092);
    EXPECT_EQ(CWideNameString28(u"").UpdateHash(), 1);
}

// The 88 characters of capacity include the terminator and follow 8 bytes of fields: 8 + 88 = 96.
TEST(NameStringLayout, NarrowCapacity88IsTheStoredRecord)
{
    CNameString88 name("abc");
    name.UpdateHash();
    unsigned char bytes[96];
    static_assert(sizeof(name) == sizeof(bytes));
    std::memcpy(bytes, &name, sizeof(bytes));
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 3);     // length
    EXPECT_EQ(bytes[2] | bytes[3] << 8, 88);    // capacity
    EXPECT_EQ(bytes[4] | bytes[5] << 8, 0xB193); // hash
    EXPECT_EQ(std::memcmp(bytes + 8, "abc", 4), 0); // text and terminator
}

// The zeroed array supplies both the terminator after "name" and a hash of 0, which IsValid
// accepts as not computed.
TEST(NameStringLayout, RecordReadFromBytesIsUsable)
{
    unsigned char bytes[96] = {};
    bytes[0] = 4;  // length
    bytes[2] = 88; // capacity
    std::memcpy(bytes + 8, "name", 4);
    CNameString88 name;
    std::memcpy(&name, bytes, sizeof(bytes));
    EXPECT_TRUE(name.IsValid());
    EXPECT_TRUE(name == CNameString24("name"));
    // Capacity counts characters, not bytes: a wide name of 11 stores 11 although its text takes
    // 22 bytes.
    EXPECT_EQ(Field(CWideNameString11(u"ab"), 2), 11);
}

// Each case overwrites one 16-bit field of a valid "abcd". Length 88 fails because 87 is the
// longest that fits, and length 2 because the character at index 2 is 'c', not the terminator. A
// hash of 0 would pass; any other must match the text.
TEST(NameStringLayout, ValidationRejectsDamagedRecords)
{
    struct Damage {
        const char* what;
        size_t offset;
        uint16_t value;
    };
    const Damage cases[] = {
        {"length at capacity", 0, 88},
        {"length past capacity", 0, 60000},
        {"wrong capacity field", 2, 87},
        {"no terminator at length", 0, 2},
        {"hash of another text", 4, 0x1234},
    };
    for (const Damage& d : cases) {
        CNameString88 name("abcd");
        ASSERT_TRUE(name.IsValid());
        std::memcpy(reinterpret_cast<char*>(&name) + d.offset, &d.value, 2);
        EXPECT_FALSE(name.IsValid()) << d.what;
    }
}

TEST(NameStringEquality, ComparesTextWhateverTheCapacity)
{
    EXPECT_TRUE(CNameString24("widget") == CNameString88("widget"));
    EXPECT_TRUE(CNameString88("ab") != CNameString88("ba")); // same length, other hash
    EXPECT_TRUE(CNameString88("ab") != CNameString88("abc"));
    EXPECT_TRUE(CNameString88() == CNameString120(""));
    EXPECT_TRUE(CWideNameString11(u"key") == CWideNameString512(u"key"));
    EXPECT_TRUE(CNameString88("abc") == "abc");
    EXPECT_TRUE(CNameString88("abc").NotEquals("abd"));
}

// The first comparison leaves 0x6261 in name. If += kept that value, the comparison with "abc",
// whose hash is 0xB193, could reject equal texts on a stale hash.
TEST(NameStringEquality, AppendDropsTheCachedHash)
{
    CNameString88 name("ab");
    const CNameString88 abc("abc");
    EXPECT_FALSE(name == CNameString88("ba")); // equal lengths: the hashes get computed
    ASSERT_EQ(CachedHash(name), 0x6261);
    name += "c";
    EXPECT_EQ(CachedHash(name), 0);
    EXPECT_TRUE(name == abc);
    EXPECT_EQ(CachedHash(name), 0xB193);
}

// Clear also leaves 0 rather than the empty text's hash of 1: an edit only drops the hash, and a
// later use computes it.
TEST(NameStringEquality, EveryEditDropsTheCachedHash)
{
    using Edit = void (*)(CNameString88&);
    const Edit edits[] = {
        [](CNameString88& n) { n.Assign("other"); },
        [](CNameString88& n) { n.SetAt(0, 'X'); },
        [](CNameString88& n) { n.Resize(2); },
        [](CNameString88& n) { n.Erase(0, 1); },
        [](CNameString88& n) { n += CNameString24("x"); },
        [](CNameString88& n) { n.Clear(); },
    };
    for (Edit edit : edits) {
        CNameString88 name("name");
        name.UpdateHash();
        edit(name);
        EXPECT_EQ(CachedHash(name), 0);
        EXPECT_TRUE(name.IsValid());
    }
}

// The hash depends on the text alone, so a copy that fits whole can take it over without
// recomputing.
TEST(NameStringEquality, CopyFromOtherCapacityKeepsTheHash)
{
    CNameString24 small("key");
    const uint16_t hash = small.UpdateHash();
    CNameString88 copy(small);
    EXPECT_EQ(CachedHash(copy), hash);
    EXPECT_TRUE(copy == small);
}

// Only the sign of the result counts. Read as signed char, 0xC3 would be negative and sort before
// 'z'.
TEST(NameStringCompare, OrdersAsUnsignedUnits)
{
    EXPECT_LT(CNameString88("a").Compare("b"), 0);
    EXPECT_GT(CNameString88("b").Compare("a"), 0);
    EXPECT_LT(CNameString88("ab").Compare("abc"), 0);
    EXPECT_EQ(CNameString88("abc").Compare(CNameString24("abc")), 0);
    EXPECT_GT(CNameString88("\xC3\xA9").Compare("z"), 0); // bytes above 127 sort last
    EXPECT_GT(CWideNameString28(u"\xFFFF").Compare(u"a"), 0);
    EXPECT_EQ(CNameString88("x").Compare("x"), 0);
}

TEST(NameStringEdit, ResizeEraseAndFind)
{
    CNameString88 name("abc");
    name.Resize(5, '-');
    EXPECT_STREQ(name.GetText(), "abc--");
    name.Resize(2);
    EXPECT_STREQ(name.GetText(), "ab");

    name.UpdateHash();
    name.Resize(2); // equal length changes nothing, not even the hash
    EXPECT_NE(CachedHash(name), 0);

    // Erase takes a start and an end, not a count: (1, 3) removes "bc", and (2, 2) removes
    // nothing.
    CNameString88 text("abcdef");
    text.Erase(1, 3);
    EXPECT_STREQ(text.GetText(), "adef");
    EXPECT_EQ(text.GetLength(), 4u);
    text.Erase(2, 2);
    EXPECT_STREQ(text.GetText(), "adef");
    text.Erase(2, 100); // the end is limited to the text
    EXPECT_STREQ(text.GetText(), "ad");

    // The text is 15 characters long and the second "data" starts at 11, so a search from 12
    // misses it. An empty text is found at any start up to and including 15.
    const CNameString88 path("data/saves/data");
    EXPECT_EQ(path.Find("data"), 0);
    EXPECT_EQ(path.Find("data", 1), 11);
    EXPECT_EQ(path.Find("", 4), 4);
    EXPECT_EQ(path.Find("", 15), 15);
    EXPECT_EQ(path.Find("missing"), -1);
    EXPECT_EQ(path.Find("data", 12), -1);
    EXPECT_EQ(path.Find("", 16), -1); // a start past the text
    EXPECT_EQ(path.Find("a", 1000), -1);
    EXPECT_EQ(CWideNameString28(u"x.png").Find(u".png"), 1);
}

TEST(NameStringEdit, AssignVariantsAndAccess)
{
    CNameString88 name;
    // Here the numbers are a start and a count, unlike Erase: 3 characters from index 2.
    name.Assign("abcdef", 2, 3);
    EXPECT_STREQ(name.GetText(), "cde");
    name.Assign("xyz", 2);
    EXPECT_STREQ(name.GetText(), "xy");
    EXPECT_EQ(name.GetAt(1), 'y');
    EXPECT_EQ(name.GetAt(2), '\0');
    name.Assign(name.GetText() + 1); // from its own text
    EXPECT_STREQ(name.GetText(), "y");
    // The source grows along with the target, so the length to copy has to be fixed before
    // writing.
    name += name;
    EXPECT_STREQ(name.GetText(), "yy");
    EXPECT_TRUE(CNameString88().IsEmpty());
    EXPECT_EQ(CNameString56().GetCapacity(), 56u);

    const CNameString88 joined = CNameString24("a") + "b" + CNameString56("c");
    EXPECT_STREQ(joined.GetText(), "abc");
}

// Names come from files; nothing may write past the record.
TEST(NameStringCapacity, LongTextsAreCutToCapacityMinusOne)
{
    const std::string longText(200, 'x');
    struct Case {
        const char* what;
        void (*apply)(CNameString88&, const std::string&);
    };
    const Case cases[] = {
        {"construct", [](CNameString88& n, const std::string& t) { n = CNameString88(t.c_str()); }},
        {"assign", [](CNameString88& n, const std::string& t) { n.Assign(t.c_str()); }},
        {"assign count", [](CNameString88& n, const std::string& t) { n.Assign(t.c_str(), t.size()); }},
        {"assign range", [](CNameString88& n, const std::string& t) { n.Assign(t.c_str(), 10, 150); }},
        {"append", [](CNameString88& n, const std::string& t) { n.Assign("ab"); n += t.c_str(); }},
        {"append name", [](CNameString88& n, const std::string& t) {
             n.Assign(t.c_str());
             n += CNameString88(t.c_str());
         }},
        {"resize", [](CNameString88& n, const std::string&) { n.Resize(1000, 'x'); }},
        {"from larger", [](CNameString88& n, const std::string& t) { n = CNameString120(t.c_str()); }},
        {"operator+", [](CNameString88& n, const std::string& t) { n = CNameString88(t.c_str()) + t.c_str(); }},
    };
    // Each way of filling ends at exactly 87 characters: "append" keeps "ab" and takes 85 more,
    // while "append name" is already full and takes none.
    for (const Case& c : cases) {
        CNameString88 name;
        c.apply(name, longText);
        EXPECT_EQ(name.GetLength(), 87u) << c.what;
        EXPECT_TRUE(name.IsValid()) << c.what;
        EXPECT_EQ(name.GetText()[87], '\0') << c.what;
    }
}

// The hash in big covers 100 characters; kept for the 23 that fit, it would make small differ from
// an equal name. A cut copy therefore starts from 0.
TEST(NameStringCapacity, CutCopyHashesItsOwnText)
{
    CNameString120 big(std::string(100, 'k').c_str());
    big.UpdateHash();
    CNameString24 small(big);
    EXPECT_EQ(small.GetLength(), 23u);
    EXPECT_EQ(CachedHash(small), 0);
    EXPECT_TRUE(small == CNameString88(std::string(23, 'k').c_str()));
}

TEST(NameStringCapacity, SetAtOutsideTheTextIsIgnored)
{
    CNameString24 name("ab");
    name.SetAt(2, 'c'); // would overwrite the terminator
    name.SetAt(5000, 'c');
    EXPECT_STREQ(name.GetText(), "ab");
    EXPECT_TRUE(name.IsValid());
    EXPECT_EQ(name.GetAt(5000), '\0');

    CWideNameString11 wide(u"0123456789ABCDEF");
    EXPECT_EQ(wide.GetLength(), 10u);
    EXPECT_TRUE(wide == CWideNameString28(u"0123456789"));
}
