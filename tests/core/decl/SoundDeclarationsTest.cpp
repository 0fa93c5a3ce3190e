/*
 * Checks how sound declarations go from XML to a binary dump and back into records. The SoundDump
 * tests stay in memory: BuildSoundDump turns XML text into bytes, a CBinDump adopts them, and the
 * records are read out through its reader. The SoundDeclarationsTest cases put files on disk,
 * start the file system and call Load, which takes the dump or the XML; they then look at the
 * records, the noted problems and the log.
 */
#include "core/decl/SoundDeclarations.h"
#include "tests/core/fs/FsFixtures.h"

#include <cmath>
#include <cstring>
#include <filesystem>

namespace kt::core {
namespace {

using namespace testing;

std::string Xml(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + body;
}

// EXPECT is used because gtest's ASSERT macros return without a value and do not compile in a
// function that returns one. A record that fails to read is still appended, so the size stays
// equal to the count.
std::vector<SSoundRecord> Records(const CBinDump& dump)
{
    std::vector<SSoundRecord> records;
    const CByteReader reader = dump.GetReader();
    for (uint32_t i = 0; i < GetSoundRecordCount(reader); ++i) {
        SSoundRecord record;
        EXPECT_TRUE(ReadSoundRecord(reader, i, record));
        records.push_back(record);
    }
    return records;
}

// The dump is a local and is gone by the time a test looks at the records, so their text has to
// sit in the records themselves. A failed build does not stop the test, hence the ASSERT on the
// record count in the callers.
std::vector<SSoundRecord> Build(const std::string& xml)
{
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(BuildSoundDump(xml.data(), static_cast<uint32_t>(xml.size()), bytes));
    CBinDump dump;
    dump.Adopt(bytes);
    return Records(dump);
}

TEST(SoundDump, RecordsKeepDocumentOrderGroupFlagsAndLayout)
{
    const std::string xml = Xml(
        "<sounds><sound_group flags='load_on_demand'><sound id='click' file='Sounds\\Click.OGG' volume='0.5'/>"
        "</sound_group><sound id='x' file='a.ogg'/></sounds>");
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(BuildSoundDump(xml.data(), static_cast<uint32_t>(xml.size()), bytes));
    // An 8-byte header (four magic bytes, then the count) and 352 bytes per record: 712 in all.
    // The sizes are spelled out rather than taken from sizeof, so a change of layout shows here.
    ASSERT_EQ(bytes.size(), 8u + 2 * 352);
    EXPECT_EQ(std::memcmp(bytes.data(), "SNDS", 4), 0);
    EXPECT_EQ(bytes[4], 2);
    // The fields at their offsets in the first record.
    const uint8_t* first = bytes.data() + 8;
    // Declared as Sounds\Click.OGG: the path is stored in lower case with forward slashes. The
    // characters start 8 bytes into the field, as they do in the id field at 128.
    EXPECT_STREQ(reinterpret_cast<const char*>(first + 8), "sounds/click.ogg");
    EXPECT_STREQ(reinterpret_cast<const char*>(first + 128 + 8), "click");
    float volume = 0;
    int32_t flags = 0;
    std::memcpy(&volume, first + 324, 4);
    std::memcpy(&flags, first + 340, 4);
    EXPECT_FLOAT_EQ(volume, 0.5f);
    EXPECT_EQ(flags, 1);

    CBinDump dump;
    dump.Adopt(bytes);
    const std::vector<SSoundRecord> records = Records(dump);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_STREQ(records[1].Id.GetText(), "x");
    EXPECT_EQ(records[1].Flags, 0);
    for (const SSoundRecord& record : records) {
        EXPECT_TRUE(IsSoundRecordUsable(record));
        EXPECT_NE(record.Id.UpdateHash(), 0);
    }
}

TEST(SoundDump, AttributesAndNestedGroups)
{
    const std::vector<SSoundRecord> records = Build(Xml(
        "<sounds flags='load_on_demand'><sound id='a' file='a.ogg' Volume='3' balance='-0.25' priority='4' "
        "repeat='-1' max_concurrent_sound_play='2' concurrent_sound_play_delay='300' speed='1.5' "
        "group_template='music' other='x'/>"
        "<sound_group flags='load_on_demand'><sound_group><sound id='inner' file='b.ogg'/></sound_group>"
        "<sound id='outer' file='c.ogg'/></sound_group>"
        "<sound id='a' file='d.ogg'/><Sound id='ignored' file='e.ogg'/></sounds>"));
    // Five elements look like sounds but four count: element names are case-sensitive, so <Sound>
    // is passed over.
    ASSERT_EQ(records.size(), 4u);
    const SSoundRecord& a = records[0];
    EXPECT_FLOAT_EQ(a.Volume, 100.0f); // "Volume" is not "volume"
    EXPECT_FLOAT_EQ(a.Balance, -0.25f);
    EXPECT_EQ(a.Priority, 4);
    EXPECT_EQ(a.Repeat, -1);
    EXPECT_EQ(a.MaxConcurrent, 2);
    EXPECT_FLOAT_EQ(a.PlayDelay, 300.0f);
    EXPECT_FLOAT_EQ(a.Speed, 1.5f);
    EXPECT_STREQ(a.GroupTemplate.GetText(), "music");
    EXPECT_EQ(a.Flags, 0); // "flags" outside every group sets nothing
    // A nested group starts without its parent's flags.
    EXPECT_STREQ(records[1].Id.GetText(), "inner");
    EXPECT_EQ(records[1].Flags, 0);
    EXPECT_STREQ(records[2].Id.GetText(), "outer");
    // 'outer' follows the end of the inner group, so the outer group's flags must be in force
    // again once the nested one closes.
    EXPECT_EQ(records[2].Flags, 1);
    // The same id twice: both kept, in order.
    EXPECT_STREQ(records[3].Id.GetText(), "a");
    EXPECT_STREQ(records[3].File.GetText(), "d.ogg");
    // Values a sound without attributes gets.
    EXPECT_FLOAT_EQ(records[1].Volume, 100.0f);
    // These defaults are not zero, so a zero-filled record is not the same as a sound without
    // attributes.
    EXPECT_EQ(records[1].Repeat, 1);
    EXPECT_EQ(records[1].MaxConcurrent, -1);
    EXPECT_FLOAT_EQ(records[1].PlayDelay, -1.0f);
    EXPECT_FLOAT_EQ(records[1].Speed, 1.0f);
}

TEST(SoundDump, ValuesThatDoNotFitAreRefusedWithoutOverrunning)
{
    // One character too many: the file's text runs from offset 8 to the id field at 128, which is
    // 120 bytes, so 119 characters and the terminator fit. The id of 88 is refused in the same
    // way. Such a text leaves its field empty instead of being cut.
    const std::string longFile(120, 'f');
    const std::string longId(88, 'i');
    const std::string huge(2000, '7');
    const std::vector<SSoundRecord> records = Build(Xml("<sounds><sound id='" + longId + "' file='" + longFile +
                                                        "' group_template='" + std::string(87, 'g') +
                                                        "' priority='" + huge + "'/></sounds>"));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_STREQ(records[0].Id.GetText(), "");
    EXPECT_STREQ(records[0].File.GetText(), "");
    EXPECT_EQ(records[0].GroupTemplate.GetLength(), 87u); // the longest that fits
    EXPECT_EQ(records[0].Priority, 0);                    // longer than 1023 bytes: ignored
    EXPECT_TRUE(IsSoundRecordUsable(records[0]));
}

// A volume written as text is named with the file and the sound's line; the record keeps
// what the C conversion makes of it, as before, and the message says what is played.
TEST(SoundDump, AVolumeThatCannotBeReadNamesTheFileAndLine)
{
    // kept is what the record stores; the number at the end of said is what is played. They part
    // for "1e99": the conversion overflows to HUGE_VALF, which is stored, while 100 is played.
    // "50%" gives 50 for both but is still reported, whereas blanks around a number are accepted.
    const struct {
        const char* volume;
        float kept;
        const char* said; // empty: nothing
    } cases[] = {
        {"loud", 0.0f, "value \"loud\" of attribute volume in <sound> is not a number from 0 to 100; 0 is used"},
        {"50%", 50.0f, "value \"50%\" of attribute volume in <sound> is not a number from 0 to 100; 50 is used"},
        {"1e99", HUGE_VALF, "value \"1e99\" of attribute volume in <sound> is not a number from 0 to 100; 100 is used"},
        {" 75 ", 75.0f, ""},
    };
    for (const auto& c : cases) {
        CLogCapture log;
        const std::string xml = Xml(std::string("<sounds>\n<sound id='a' file='a.ogg'/>\n<sound id='b'\n volume='") +
                                    c.volume + "' file='b.ogg'/></sounds>");
        std::vector<uint8_t> bytes;
        ::testing::internal::CaptureStderr();
        ASSERT_TRUE(BuildSoundDump(xml.data(), static_cast<uint32_t>(xml.size()), bytes));
        // Ends the capture. googletest allows one stderr capture at a time, and the next case
        // starts another.
        const std::string stderrText = ::testing::internal::GetCapturedStderr();
        CBinDump dump;
        dump.Adopt(bytes);
        const std::vector<SSoundRecord> records = Records(dump);
        ASSERT_EQ(records.size(), 2u);
        EXPECT_FLOAT_EQ(records[0].Volume, 100.0f);
        EXPECT_FLOAT_EQ(records[1].Volume, c.kept) << c.volume;
        const std::string line = std::string("properties/sounds.xml:4: ") + c.said;
        if (*c.said) {
            EXPECT_EQ(log.Count("[resdecl][3]: " + line), 1u) << log.Contents();
            EXPECT_NE(stderrText.find(line), std::string::npos) << stderrText;
        } else {
            EXPECT_EQ(log.Count("volume"), 0u) << log.Contents();
        }
    }
}

class SoundDeclarationsTest : public FileSystemFixture {
protected:
    void SetUp() override
    {
        FileSystemFixture::SetUp();
        Start(nullptr);
    }
    void TearDown() override
    {
        // A dump loaded from a file is borrowed, so it is released while the file system it came
        // from still exists. In the other order the declarations would outlive what they borrow
        // from.
        m_Declarations.Release();
        FileSystemFixture::TearDown();
    }
    CSoundDeclarations m_Declarations;
};

// Goes through the choices of Load: with neither file it fails, with the XML alone it builds an
// owned dump, and with both it borrows the dump file. SaveDump writes the dump of the second step
// for the third one to find.
TEST_F(SoundDeclarationsTest, TakesTheDumpOrBuildsFromTheXml)
{
    EXPECT_FALSE(m_Declarations.Load()); // neither file
    WriteDiskFile(Here("properties/sounds.xml"), Xml("<sounds><sound id='s' file='s.ogg'/></sounds>"));
    ASSERT_TRUE(m_Declarations.Load());
    EXPECT_TRUE(m_Declarations.GetDump().IsOwned());
    ASSERT_TRUE(m_Declarations.SaveDump());
    const std::string saved = ReadDiskFile(Here("properties/sounds.bindump"));
    EXPECT_EQ(saved.size(), 8u + 352);

    // The dump wins over the XML and is taken as it stands (borrowed).
    WriteDiskFile(Here("properties/sounds.xml"), Xml("<sounds/>"));
    CFileSystem::Destroy();
    Start(nullptr);
    ASSERT_TRUE(m_Declarations.Load());
    EXPECT_FALSE(m_Declarations.GetDump().IsOwned());
    // The one record can only come from the dump, because the XML now holds an empty list.
    EXPECT_EQ(Records(m_Declarations.GetDump()).size(), 1u);
}

TEST_F(SoundDeclarationsTest, ADumpShorterThanItsRecordsIsRefused)
{
    CLogCapture log;
    WriteDiskFile(Here("properties/sounds.xml"), Xml("<sounds><sound id='a' file='a.ogg'/></sounds>"));
    std::string dump("SNDS", 4);
    const uint32_t count = 1000;
    dump.append(reinterpret_cast<const char*>(&count), 4);
    // Two zeroed records behind a count of 1000: the block has 8 + 704 = 712 bytes, while 1000
    // records need 352008.
    dump.append(352 * 2, '\0');
    WriteDiskFile(Here("properties/sounds.bindump"), dump);
    ASSERT_TRUE(m_Declarations.Load());
    // The XML stands in for it.
    EXPECT_TRUE(m_Declarations.GetDump().IsOwned());
    ASSERT_EQ(Records(m_Declarations.GetDump()).size(), 1u);
    EXPECT_NE(log.Contents().find("properties/sounds.bindump is damaged: shorter than its 1000 records"),
              std::string::npos);
    // A reader asked for records beyond the block gets none.
    CBinDump cut;
    cut.Adopt(std::vector<uint8_t>(dump.begin(), dump.end()));
    // The answer is 0, not the two records that would fit: a count larger than the block voids the
    // lot, so a loop like the one in Records does not start.
    EXPECT_EQ(GetSoundRecordCount(cut.GetReader()), 0u);
    SSoundRecord record;
    // Index 2 would begin at 8 + 2 * 352 = 712, exactly the end of the block, so it is the first
    // index with no bytes behind it.
    EXPECT_FALSE(ReadSoundRecord(cut.GetReader(), 2, record));
}

// Every number of a sound that cannot be read, or lies outside what the audio manager
// takes, is told once with the file read and the line of its <sound>; the record keeps
// what the C conversion made of it, and the message says what the sound plays with.
TEST_F(SoundDeclarationsTest, ANumberThatCannotBeReadOrIsOutOfRangeNamesTheFileAndLine)
{
    // kept is a double so that float and int fields share one table. Stored and used values differ
    // where a number is out of range: priority -7 is stored as -7 while 0 is used. Priority 2.5 is
    // already cut to 2 when stored, so both are 2. 99999999999 does not fit an int and ends at
    // INT32_MAX.
    const struct {
        const char* attribute;
        const char* value;
        double kept;
        const char* said; // after "value "<value>" of attribute <attribute> in <sound> is not "; empty: nothing
    } cases[] = {
        {"balance", "left", 0.0, "a number from -1 to 1; 0 is used"},
        {"balance", "9e99", HUGE_VALF, "a number from -1 to 1; 1 is used"},
        {"balance", "-3", -3.0, "a number from -1 to 1; -1 is used"},
        {"balance", "-0.5", -0.5, ""},
        {"speed", "fast", 0.0, "a number above 0; 1 is used"},
        {"speed", "0", 0.0, "a number above 0; 1 is used"},
        {"speed", "-2", -2.0, "a number above 0; 1 is used"},
        {"speed", "1.5", 1.5, ""},
        {"priority", "high", 0.0, "a whole number of 0 or more; 0 is used"},
        {"priority", "-7", -7.0, "a whole number of 0 or more; 0 is used"},
        {"priority", "2.5", 2.0, "a whole number of 0 or more; 2 is used"},
        {"priority", "3", 3.0, ""},
        {"repeat", "always", 0.0, "a whole number of -1 (endless) or more; 0 is used"},
        {"repeat", "-5", -5.0, "a whole number of -1 (endless) or more; -1 is used"},
        {"repeat", "-1", -1.0, ""},
        {"max_concurrent_sound_play", "many", 0.0, "a valid int; 0 is used"},
        {"max_concurrent_sound_play", "99999999999", INT32_MAX, "a valid int; 2147483647 is used"},
        {"max_concurrent_sound_play", "-1", -1.0, ""},
        {"concurrent_sound_play_delay", "soon", 0.0, "a valid float; 0 is used"},
        {"concurrent_sound_play_delay", "300", 300.0, ""},
        {"volume", "500", 500.0, "a number from 0 to 100; 100 is used"},
        {"volume", "", 0.0, ""}, // empty: 0, as the settings read it
    };
    // Volume is the fallback, so an attribute added to the table needs its own branch here;
    // without one its expected value would be compared with Volume.
    const auto field = [](const SSoundRecord& r, const std::string& attribute) -> double {
        if (attribute == "balance")
            return r.Balance;
        if (attribute == "speed")
            return r.Speed;
        if (attribute == "priority")
            return r.Priority;
        if (attribute == "repeat")
            return r.Repeat;
        if (attribute == "max_concurrent_sound_play")
            return r.MaxConcurrent;
        if (attribute == "concurrent_sound_play_delay")
            return r.PlayDelay;
        return r.Volume;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.attribute) + "=" + c.value);
        CLogCapture log;
        WriteDiskFile(Here("properties/sounds.xml"),
                      Xml(std::string("<sounds>\n<sound id='a' file='a.ogg'/>\n<sound id='b'\n ") + c.attribute +
                          "='" + c.value + "' file='b.ogg'/></sounds>"));
        ASSERT_TRUE(m_Declarations.Load());
        const std::vector<SSoundRecord> records = Records(m_Declarations.GetDump());
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(field(records[1], c.attribute), c.kept);
        const auto& problems = m_Declarations.GetProblems().Get();
        // The same declarations are loaded again for each row, so an empty list also shows that
        // Load drops the problems of the row before.
        if (!*c.said) {
            EXPECT_TRUE(problems.empty()) << m_Declarations.GetProblems().FirstText();
            continue;
        }
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].File, "properties/sounds.xml");
        EXPECT_EQ(problems[0].Line, 4);
        const std::string what = std::string("value \"") + c.value + "\" of attribute " + c.attribute +
                                 " in <sound> is not " + c.said;
        EXPECT_EQ(problems[0].What, what);
        EXPECT_EQ(log.Count("[resdecl][3]: properties/sounds.xml:4: " + what), 1u) << log.Contents();
    }
}

// A language copy read in place of the file is the one named.
TEST_F(SoundDeclarationsTest, ANumberOfALanguageCopyNamesTheCopy)
{
    WriteDiskFile(Here("properties/sounds.xml"), Xml("<sounds><sound id='a' file='a.ogg'/></sounds>"));
    WriteDiskFile(Here("!langs/de/properties/sounds.xml"),
                  Xml("<sounds>\n<sound id='a' file='a.ogg' speed='fast'/></sounds>"));
    CFileSystem::Destroy();
    // This locale leads to the folder !langs/de, whose file takes the place of the one at the same
    // path outside it.
    Start("de_DE.UTF-8");
    ASSERT_TRUE(m_Declarations.Load());
    const auto& problems = m_Declarations.GetProblems().Get();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].Text(), "!langs/de/properties/sounds.xml:3: value \"fast\" of attribute speed in <sound> is "
                                  "not a number above 0; 1 is used");
}

// Each record names where it was declared, for what the audio manager tells of it: the
// line of its element in the XML file read (a language copy when that was the one), the
// dump file alone when the dump was read as it is.
TEST_F(SoundDeclarationsTest, EachRecordNamesWhereItWasDeclared)
{
    const std::string xml = Xml("<sounds>\n<sound id='a' file='a.ogg'/>\n<sound_group flags='load_on_demand'>\n"
                                "<sound\n id='b' file='b.ogg'/><sound id='c' file='c.ogg'/>\n</sound_group></sounds>");
    const struct {
        const char* name;
        const char* language;
        bool dump;
        std::vector<std::string> places;
    } cases[] = {
        {"xml", nullptr, false, {"properties/sounds.xml:3", "properties/sounds.xml:5", "properties/sounds.xml:6"}},
        {"language copy", "de_DE.UTF-8", false,
         {"!langs/de/properties/sounds.xml:3", "!langs/de/properties/sounds.xml:5",
          "!langs/de/properties/sounds.xml:6"}},
        {"dump", nullptr, true,
         {"properties/sounds.bindump", "properties/sounds.bindump", "properties/sounds.bindump"}},
    };
    for (const auto& c : cases) {
        // A language copy or a dump left by an earlier case could be read ahead of the XML written
        // next. Neither call throws when there is nothing to remove.
        std::filesystem::remove_all(Here("!langs"));
        std::filesystem::remove(Here("properties/sounds.bindump"));
        WriteDiskFile(Here("properties/sounds.xml"), c.language ? Xml("<sounds/>") : xml);
        if (c.language)
            WriteDiskFile(Here("!langs/de/properties/sounds.xml"), xml);
        // The dump case stands last because it leaves a borrowed dump behind; the cases before it
        // leave an owned one, which does not depend on the file system destroyed here.
        CFileSystem::Destroy();
        Start(c.language);
        if (c.dump) {
            ASSERT_TRUE(m_Declarations.Load());
            ASSERT_TRUE(m_Declarations.SaveDump());
            CFileSystem::Destroy();
            Start(nullptr);
        }
        ASSERT_TRUE(m_Declarations.Load()) << c.name;
        ASSERT_EQ(GetSoundRecordCount(m_Declarations.GetDump().GetReader()), c.places.size()) << c.name;
        for (uint32_t i = 0; i < c.places.size(); ++i)
            EXPECT_EQ(m_Declarations.DescribeRecord(i), c.places[i]) << c.name << " " << i;
    }
}

} // namespace
} // namespace kt::core
