/*
 * Follows particle declarations from XML text to records, from records to a binary dump, and from
 * the dump or the disk into the shared store that answers lookups by id. The tests pin down the
 * dump's layout, an 8-byte header followed by 384 bytes per record, and use it to work out which
 * sizes must be refused. The store is one instance for the whole process, so tests that fill it
 * clear it at the end.
 */
#include "AnimTestSupport.h"

#include "core/decl/BinDumpWriter.h"
#include "core/decl/ParticleDeclarations.h"
#include "core/fs/FileSystem.h"
#include "tests/support/TempFiles.h"

#include <cstring>
#include <filesystem>

namespace kt::core {
namespace {

using misc::anim::test::CLogCapture;

std::vector<SParticleRecord> Parse(const std::string& body)
{
    const std::string xml = "<?xml version=\"1.0\"?>\n" + body;
    std::vector<SParticleRecord> records;
    // EXPECT is used because GoogleTest's ASSERT macros need a function returning void. After a
    // failed parse the caller still gets whatever records there are.
    EXPECT_TRUE(ParseParticleXml(xml.data(), uint32_t(xml.size()), records));
    return records;
}

TEST(ParticleDeclarations, RecordsTakeTheirAttributesAndDefaults)
{
    const auto records = Parse("<particles><particle id='smoke' emission='25' start_color='-1' size='1 2 3 4 5' "
                               "emiter_size='10 20' EMISSION='9' flags='4096' tex_id='puff'>"
                               "<other emission='77'/></particle><other id='x'/></particles>");
    // The sibling tag named other yields no record.
    ASSERT_EQ(records.size(), 1u);
    const SParticleRecord& r = records[0];
    EXPECT_STREQ(r.Id.GetText(), "smoke");
    EXPECT_EQ(r.Emission, 25.0f); // neither the capitalised name nor the nested element counts
    EXPECT_TRUE(r.StartColor.IsOpaqueWhite());
    EXPECT_TRUE(r.EndColor.IsOpaqueWhite());
    EXPECT_EQ(r.Size[0], 1.0f);
    EXPECT_EQ(r.Size[4], 5.0f);
    EXPECT_EQ(r.EmitterSize.Y, 20.0f);
    EXPECT_EQ(r.Flags, 4096);
    EXPECT_EQ(r.WindMax, 0.0f); // no defined value in the format: 0 here
    EXPECT_EQ(r.SystemLifeTime, 0.0f);

    const std::vector<uint8_t> dump = MakeParticleDump(records);
    ASSERT_EQ(dump.size(), 8u + 384);
    // Values are copied out with memcpy, as reading a float through a cast byte pointer would
    // break the aliasing rules. The 8 skips the header, and the second number is the offset within
    // the record.
    float value;
    std::memcpy(&value, dump.data() + 8 + 164, 4);
    EXPECT_EQ(value, 25.0f);
    std::memcpy(&value, dump.data() + 8 + 168, 4);
    EXPECT_EQ(value, 0.0001f);
    std::memcpy(&value, dump.data() + 8 + 220, 4);
    EXPECT_EQ(value, 1.0f);
    // Starts from zero, so opaque white can only have come from the dump.
    CColor white(0u);
    std::memcpy(&white, dump.data() + 8 + 240, 8);
    EXPECT_TRUE(white.IsOpaqueWhite());
}

TEST(ParticleDeclarations, DumpIsSortedKeepsEveryRecordAndRefusesLongValues)
{
    CLogCapture log;
    // The ids are out of order and b occurs three times, to test both the sorting and the handling
    // of repeats.
    auto records = Parse("<p><particle id='b' emission='1'/><particle id='a'/><particle id='b' emission='2'/>"
                         "<particle id='b' emission='3'/><particle id='c' tex_id='" + std::string(300, 't') + "'/></p>");
    ASSERT_EQ(records.size(), 5u);
    // A value that is too long is logged and left empty, but its record is kept.
    EXPECT_STREQ(records[4].TextureId.GetText(), "");
    EXPECT_TRUE(log.Contains("longer than 255 bytes"));
    CBinDump dump;
    dump.Adopt(MakeParticleDump(records));
    CParticleDeclarations& declarations = CParticleDeclarations::Instance();
    ASSERT_TRUE(declarations.TakeDump(std::move(dump), "test"));
    // A repeated id keeps its records, in file order; a search lands in their middle
    // and still answers the first.
    EXPECT_EQ(declarations.GetCount(), 5u);
    ASSERT_NE(declarations.Find("b"), nullptr);
    // Sorted, the ids run a, b, b, b, c. The middle of the five is the b with emission 2, so the
    // search has to go back to the one with emission 1.
    EXPECT_EQ(declarations.Find("b")->Emission, 1.0f);
    EXPECT_NE(declarations.Find("a"), nullptr);
    EXPECT_NE(declarations.Find("c"), nullptr);
    EXPECT_EQ(declarations.Find("nope"), nullptr);
    declarations.Clear();
    EXPECT_EQ(declarations.Find("a"), nullptr);
}

TEST(ParticleDeclarations, DumpSizeMustMatchItsCount)
{
    CLogCapture log;
    std::vector<SParticleRecord> records(3, DefaultParticleRecord());
    for (int i = 0; i < 3; ++i)
        MakeDumpName(std::string(1, char('a' + i)), records[i].Id);
    // Three records make 8 + 3 * 384 = 1160 bytes, the figure that the messages below are built
    // on.
    const std::vector<uint8_t> three = MakeParticleDump(records);
    struct SCase {
        const char* Name;
        size_t Size;
        const char* Refused; // what is said, null when the dump is taken
    };
    // Two records end at 8 + 768 = 776, and four would end at 1160 + 384 = 1544. A surplus smaller
    // than one record is accepted, a whole record is not.
    const SCase cases[] = {
        {"exact", three.size(), nullptr},
        {"up to 383 bytes more", three.size() + 100, nullptr},
        {"a record short", 8 + 384 * 2,
         "test is damaged: it ends at byte 776, inside its 3 records (bytes 8 to 1160); the file is cut short"},
        {"a whole record more", three.size() + 384, "test is damaged: 3 records do not match 1544 bytes"},
        {"shorter than the header", 5,
         "test is damaged: it ends at byte 5, inside its header (bytes 0 to 8); the file is cut short"},
    };
    CParticleDeclarations& declarations = CParticleDeclarations::Instance();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<uint8_t> bytes = three;
        // Cuts the dump or pads it with zeros. The count in the header still says three, except in
        // the last row, where the header itself is cut.
        bytes.resize(c.Size, 0);
        CBinDump dump;
        dump.Adopt(bytes);
        EXPECT_EQ(declarations.TakeDump(std::move(dump), "test"), !c.Refused);
        // Accepted rows come first, so a null here also shows that a refused dump does not leave
        // the earlier records in place.
        EXPECT_EQ(declarations.Find("a") != nullptr, !c.Refused);
        if (c.Refused) {
            EXPECT_EQ(declarations.GetProblems().Get().back().Text(), c.Refused);
            EXPECT_TRUE(log.Contains(c.Refused));
        }
    }
    EXPECT_FALSE(log.Contains("has wrong format version")); // each is of this version
    declarations.Clear();
}

TEST(ParticleDeclarations, LoadsTheSingleFileOrTheFolder)
{
    kt::test::CTempFolder folder("kt_particles");
    const std::filesystem::path old = std::filesystem::current_path();
    // The declarations are looked for relative to the working directory, so the test moves into
    // its own folder. The file system instance is destroyed after the move and again before the
    // return, so none is carried from one directory to the other.
    std::filesystem::current_path(folder.Path());
    CFileSystem::Destroy();
    kt::test::WriteDiskFile(folder.Path() / "properties/particles/a.xml",
                            "<?xml version='1.0'?><particle id='from_a'/>");
    kt::test::WriteDiskFile(folder.Path() / "properties/particles/b.xml",
                            "<?xml version='1.0'?><particle id='from_b'/>");
    CParticleDeclarations& declarations = CParticleDeclarations::Instance();
    // There is no single file yet, so both files in the folder are read.
    EXPECT_TRUE(declarations.Load());
    EXPECT_NE(declarations.Find("from_a"), nullptr);
    EXPECT_NE(declarations.Find("from_b"), nullptr);
    kt::test::WriteDiskFile(folder.Path() / "properties/particle.xml", "<?xml version='1.0'?><particle id='one'/>");
    EXPECT_TRUE(declarations.Load());
    // Once particle.xml exists it replaces the folder instead of adding to it, and the records of
    // the previous load are gone.
    EXPECT_EQ(declarations.Find("from_a"), nullptr);
    EXPECT_NE(declarations.Find("one"), nullptr);
    declarations.Clear();
    CFileSystem::Destroy();
    // The working directory belongs to the whole process, so it is put back for later tests.
    std::filesystem::current_path(old);
}

} // namespace
} // namespace kt::core
