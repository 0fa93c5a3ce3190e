/*
 * Checks how texture declarations are built from XML, saved as a dump, loaded again and looked up.
 * Load works on the CTextureDeclarations singleton: it takes the dump if there is one and builds
 * from the XML otherwise, after which the tables of surfaces, groups and images can be read and
 * FindImage leads to an image's record. The later tests alter single fields of a valid dump at
 * fixed offsets to tell what is refused from what loads with a warning.
 */
#include "core/decl/TextureDeclarations.h"
#include "tests/core/decl/TextureDumpTestUtil.h"
#include "tests/core/fs/FsFixtures.h"

#include <cstring>
#include <functional>

namespace kt::core {
namespace {

using namespace testing;

// Surfaces and images are declared in an order that is not alphabetical, b.png before a.png and
// button before back, so that the sorting of their tables shows.
const char* const kResources =
    "<surfaces><surface path=\"b.png\" width=\"64\" height=\"64\"/><surface path=\"a.png\" width=\"32\" "
    "height=\"32\"/></surfaces>"
    "<group id=\"ui\"><image id=\"button\" path=\"a.png\" cols=\"2\" rows=\"1\" anim_type=\"loop\" "
    "frame_delay=\"50\"><part rect_x=\"0\" rect_y=\"0\" rect_w=\"16\" rect_h=\"32\"/>"
    "<part rect_x=\"16\" rect_y=\"0\" rect_w=\"16\" rect_h=\"32\"/></image>"
    "<group id=\"sub\" flags=\"load_on_demand\"><image id=\"back\" path=\"b.png\">"
    "<part rect_x=\"0\" rect_y=\"0\" rect_w=\"64\" rect_h=\"64\"/></image></group></group>";

class TextureDeclarationsTest : public FileSystemFixture {
protected:
    void SetUp() override
    {
        FileSystemFixture::SetUp();
        Start(nullptr);
    }
    // The singleton is shared by the tests, and a reader installed in one of them came from an
    // object local to that test, so it must not stay installed.
    void TearDown() override
    {
        // Nothing to load any more: the singleton lets go of the file before the file
        // system goes.
        Declarations().SetSurfaceInfoReader(nullptr);
        fs::remove_all(Here("properties"));
        EXPECT_FALSE(Declarations().Load());
        FileSystemFixture::TearDown();
    }
    static CTextureDeclarations& Declarations() { return CTextureDeclarations::Instance(); }
    void WriteXml() { WriteDiskFile(Here("properties/resources.xml"), TexXml(kResources)); }
    std::vector<uint8_t> ValidDump() { return BuildTex(TexXml(kResources), nullptr); }
    void WriteDump(const std::vector<uint8_t>& bytes)
    {
        WriteDiskFile(Here("properties/resources.bindump"), std::string(bytes.begin(), bytes.end()));
    }
};

TEST_F(TextureDeclarationsTest, BuildsFromXmlAndSavesADumpThatLoadsByteForByte)
{
    EXPECT_FALSE(Declarations().Load()); // neither file
    WriteXml();
    ASSERT_TRUE(Declarations().Load());
    EXPECT_TRUE(Declarations().GetDump().IsOwned());
    EXPECT_EQ(Declarations().GetSurfaceCount(), 2u);
    EXPECT_EQ(Declarations().GetGroupCount(), 2u);
    ASSERT_EQ(Declarations().GetImageCount(), 2u);
    EXPECT_STREQ(Declarations().GetSurfaceTable()[0].Path.GetText(), "a.png");
    // Groups keep the order of the document: sorted by name, "sub" would come before "ui".
    EXPECT_STREQ(Declarations().GetGroupTable()[1].Name.GetText(), "sub");
    EXPECT_STREQ(Declarations().GetImageTable()[0].Name.GetText(), "back");

    const STexImageIndexEntry* button = Declarations().FindImage("button");
    ASSERT_NE(button, nullptr);
    // FindImage returns a pointer into the sorted table itself, so the difference is the index:
    // "back" is 0 and "button" 1.
    EXPECT_EQ(button - Declarations().GetImageTable(), 1);
    const STexImageRecord* record = Declarations().GetImageRecord(*button);
    // Two frames of 50 each.
    EXPECT_EQ(record->TotalDuration, 100);
    EXPECT_STREQ(Declarations().GetSurfaceAt(record->SurfaceOffset)->Path.GetText(), "a.png");
    EXPECT_EQ(Declarations().FindImage("missing"), nullptr);
    EXPECT_EQ(Declarations().FindImage(nullptr), nullptr);

    // Copied before the next Load, which replaces the built dump with the saved file.
    const std::vector<uint8_t> built(Declarations().GetDump().GetBytes(),
                                     Declarations().GetDump().GetBytes() + Declarations().GetDump().GetSize());
    ASSERT_TRUE(Declarations().SaveDump());
    ASSERT_TRUE(Declarations().Load());
    EXPECT_FALSE(Declarations().GetDump().IsOwned()); // the file now, borrowed
    EXPECT_EQ(std::vector<uint8_t>(Declarations().GetDump().GetBytes(),
                                   Declarations().GetDump().GetBytes() + Declarations().GetDump().GetSize()),
              built);
    EXPECT_FALSE(Declarations().SaveDump()); // only a built dump is saved
}

TEST_F(TextureDeclarationsTest, SizesWithoutPartsComeFromTheInstalledReader)
{
    WriteDiskFile(Here("properties/resources.xml"),
                  TexXml("<surfaces><surface path=\"s.png\"/></surfaces><group id=\"g\"><image id=\"i\" "
                         "path=\"s.png\"/></group>"));
    CFakeSurfaceFiles files;
    // The XML gives neither a size for the surface nor a part for the image, so Load asks the
    // reader. The image then has one frame as large as the surface, 48 by 24.
    files.Files["s.png"] = {48, 24, 1, {}};
    Declarations().SetSurfaceInfoReader(files.Reader());
    ASSERT_TRUE(Declarations().Load());
    EXPECT_EQ(Declarations().GetSurfaceTable()[0].Width, 48);
    EXPECT_EQ(Declarations().GetImageRecord(*Declarations().FindImage("i"))->FrameHeight, 24);
}

TEST_F(TextureDeclarationsTest, WrongMagicOrVersionIsReportedWithoutFallingBackToXml)
{
    WriteXml();
    struct SCase {
        std::string Bytes;
        const char* Log;
    };
    // A valid resources.xml lies beside the dump, yet Load fails, unlike the sound declarations,
    // which fall back to theirs. The second row has the right version behind a wrong first letter,
    // and "TE" is too short to hold a version, which is then given as 0.
    const SCase cases[] = {
        {std::string("TEX\x02", 4) + std::string(12, '\0'), "bindump's revision2"},
        {std::string("XEX\x01", 4) + std::string(12, '\0'), "bindump's revision1"},
        {"TE", "bindump's revision0"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Log);
        CLogCapture log;
        WriteDiskFile(Here("properties/resources.bindump"), c.Bytes);
        EXPECT_FALSE(Declarations().Load());
        EXPECT_FALSE(Declarations().IsLoaded());
        EXPECT_EQ(Declarations().GetSurfaceTable(), nullptr);
        EXPECT_EQ(Declarations().FindImage("button"), nullptr);
        const std::string expected = std::string("[texman][3]: Textures bindump is corrupted or has another version. "
                                                 "Current revision: 1, ") +
                                     c.Log;
        EXPECT_NE(log.Contents().find(expected), std::string::npos) << log.Contents();
    }
}

// Offsets in the valid dump of kResources: 2 surfaces, 2 groups, 2 images.
constexpr size_t kGroups = 16 + 2 * 136;
// The tables follow each other without gaps: groups start at 16 + 272 = 288, the image index at
// 496 and the image records at 704. A change to kResources that alters the counts moves these
// offsets.
constexpr size_t kIndex = kGroups + 2 * 104;
constexpr size_t kRecords = kIndex + 2 * 104;

// There is no bounds check, so the four bytes from at must lie inside the vector.
void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    std::memcpy(bytes.data() + at, &value, 4);
}

TEST_F(TextureDeclarationsTest, DamagedDumpsAreRefusedAtLoad)
{
    struct SCase {
        const char* Name;
        std::function<void(std::vector<uint8_t>&)> Damage;
    };
    // Each row spoils one thing. A count of 0xFFFFFFFF times 136 wraps in 32 bits, so the size
    // test has to use wider arithmetic. Surface records start at 16 and are 136 long, so 20 points
    // into the middle of the first one. With 'z' as its first letter, "back" would sort behind
    // "button", and the lookup by name relies on a sorted index.
    const SCase cases[] = {
        {"image count past the end", [](auto& b) { Put32(b, 12, 1000); }},
        {"surface count overflowing", [](auto& b) { Put32(b, 4, 0xFFFFFFFF); }},
        {"record offset past the end", [](auto& b) { Put32(b, kIndex + 96, uint32_t(b.size())); }},
        {"record offset inside the tables", [](auto& b) { Put32(b, kIndex + 96, 16); }},
        {"rectangles past the end", [](auto& b) { Put32(b, kRecords + 216, 0xFFFF0000); }},
        {"frame order longer than 32", [](auto& b) { b[kRecords + 215] = 40; }},
        {"surface offset inside the header", [](auto& b) { Put32(b, kRecords + 208, 4); }},
        {"surface offset between records", [](auto& b) { Put32(b, kRecords + 208, 20); }},
        {"group parent not a group", [](auto& b) { Put32(b, kGroups + 104 + 100, 17); }},
        {"index out of order", [](auto& b) { b[kIndex + 8] = 'z'; }},
        {"name without terminator", [](auto& b) { b[kGroups + 8 + 2] = 'x'; }},
        {"cut short", [](auto& b) { b.resize(b.size() - 1); }},
    };
    const std::vector<uint8_t> valid = ValidDump();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<uint8_t> bytes = valid;
        c.Damage(bytes);
        WriteDump(bytes);
        CLogCapture log;
        EXPECT_FALSE(Declarations().Load());
        EXPECT_FALSE(Declarations().IsLoaded());
        EXPECT_NE(log.Contents().find("properties/resources.bindump is damaged"), std::string::npos)
            << log.Contents();
    }
    // Loading the untouched dump shows that the damage above caused the refusals and that a
    // refusal does not block a later Load.
    WriteDump(valid);
    EXPECT_TRUE(Declarations().Load());
}

TEST_F(TextureDeclarationsTest, WhatTheBuilderStoresAsWrittenLoadsWithAWarning)
{
    // A frame order naming a frame with no rectangle, and no surface at all: both are
    // written so by the builder from declarations that say so.
    std::vector<uint8_t> bytes = ValidDump();
    // Makes the first frame order entry of the first record name frame 5. That image has one
    // frame, hence "frame 5 of 1" in the log and frame 0 shown in its place.
    bytes[kRecords + 172] = 5;
    // Offset 0 stands for no surface and is accepted, while 4, which also lies inside the header,
    // is refused as damage in the test above.
    Put32(bytes, kRecords + 208, 0);
    WriteDump(bytes);
    CLogCapture log;
    EXPECT_TRUE(Declarations().Load());
    EXPECT_NE(log.Contents().find("[texman][2]: image "), std::string::npos) << log.Contents();
    EXPECT_NE(log.Contents().find("shows frame 5 of 1; frame 0 shows instead"), std::string::npos);
    EXPECT_NE(log.Contents().find("names no surface"), std::string::npos);
}

} // namespace
} // namespace kt::core
