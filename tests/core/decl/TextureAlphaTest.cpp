/*
 * Checks the dump that stores, for each texture, which pixels are set, and the hit test that reads
 * it. Masks go through BuildTextureAlphaDump into a header, a table of entries sorted by name and
 * a block of run words; HitTestAlphaDump finds the entry and walks its runs to the pixel asked
 * for. The first tests work on bytes in memory, while TextureAlphaFileTest loads the same bytes
 * from disk through the CTextureAlphaDeclarations singleton.
 */
#include "core/decl/TextureAlphaDeclarations.h"
#include "core/decl/TextureAlphaDumpWriter.h"
#include "core/decl/TextureDumpCheck.h"
#include "core/decl/TextureDumpFormat.h"
#include "tests/core/fs/FsFixtures.h"

#include <cstring>
#include <random>

namespace kt::core {
namespace {

using namespace testing;

// Each dump also passes the check for damage here, so a test that alters bytes afterwards knows
// that it started from a valid one.
std::vector<uint8_t> BuildAlpha(std::vector<SAlphaMask> masks)
{
    std::vector<uint8_t> dump;
    std::string error;
    EXPECT_TRUE(BuildTextureAlphaDump(std::move(masks), dump, error)) << error;
    std::string problem;
    EXPECT_TRUE(CheckTextureAlphaDump(CByteReader(dump.data(), dump.size()), problem)) << problem;
    return dump;
}

bool Hit(const std::vector<uint8_t>& dump, const char* name, int x, int y)
{
    return HitTestAlphaDump(CByteReader(dump.data(), dump.size()), name, x, y);
}

// 4 x 2: three clear pixels, then five set.
SAlphaMask StepMask()
{
    return {"step", 4, 2, {0, 0, 0, 1, 1, 1, 1, 1}};
}

TEST(TextureAlphaTest, RunsAreWalkedRowByRowAndPointsOutsideMiss)
{
    const std::vector<uint8_t> dump = BuildAlpha({StepMask()});
    struct SCase {
        int X, Y;
        bool Hit;
    };
    // A pixel's place in the runs is y * 4 + x. The point (4, 0) would give 4 and (-1, 1) would
    // give 3, both set pixels, so the bounds have to be tested before the place is worked out.
    const SCase cases[] = {
        {2, 0, false}, {3, 0, true}, {0, 1, true}, {3, 1, true},
        // A point beside a row must not fall into the next row, nor past the mask.
        {4, 0, false}, {-1, 1, false}, {0, 2, false}, {0, -1, false}, {100000, 100000, false},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(Hit(dump, "step", c.X, c.Y), c.Hit) << c.X << "," << c.Y;
    EXPECT_FALSE(Hit(dump, "other", 3, 0));
    EXPECT_FALSE(Hit(dump, nullptr, 3, 0));
}

TEST(TextureAlphaTest, DumpLayoutIsPinnedByteForByte)
{
    const std::vector<uint8_t> dump = BuildAlpha({StepMask(), {"all", 2, 3, std::vector<uint8_t>(6, 9)}});
    ASSERT_EQ(dump.size(), 8u + 2 * 112 + 4);
    EXPECT_EQ(std::string(dump.begin(), dump.begin() + 4), std::string("APH\x01", 4));
    EXPECT_EQ(dump[4], 2);
    // Entries sorted by name: "all" (uniform, no runs), then "step".
    EXPECT_STREQ(reinterpret_cast<const char*>(dump.data() + 8 + 8), "all");
    const uint8_t* all = dump.data() + 8;
    EXPECT_EQ(all[96], 2);
    EXPECT_EQ(all[98], 3);
    EXPECT_EQ(all[108], 1); // uniform
    EXPECT_EQ(all[109], 1); // set
    EXPECT_EQ(all[110], 1); // row order
    const uint8_t* step = dump.data() + 8 + 112;
    uint32_t runOffset, runSize;
    std::memcpy(&runOffset, step + 100, 4);
    std::memcpy(&runSize, step + 104, 4);
    EXPECT_EQ(runOffset, 8u + 2 * 112);
    EXPECT_EQ(runSize, 4u);
    EXPECT_EQ(step[108], 0);
    // Two little-endian 16-bit words, 0x0003 and 0x8005: the high bit says set or clear and the
    // low 15 bits hold the length, so three clear pixels are followed by five set ones.
    const uint8_t runs[] = {3, 0x00, 5, 0x80};
    EXPECT_EQ(std::memcmp(dump.data() + runOffset, runs, 4), 0);
    EXPECT_TRUE(Hit(dump, "all", 1, 2));
    EXPECT_FALSE(Hit(dump, "all", 2, 0));
}

TEST(TextureAlphaTest, EveryPixelMatchesTheMaskInBothOrdersAndOverLongRuns)
{
    std::mt19937 random(7);
    SAlphaMask speckled{"speckled", 37, 23, {}};
    for (int i = 0; i < 37 * 23; ++i)
        speckled.Values.push_back(random() % 4 == 0);
    // Values stay in row order for this mask too, as the comparison below shows; the flag changes
    // how the runs are laid out, not how the mask is given.
    SAlphaMask columns = speckled;
    columns.Name = "columns";
    columns.ColumnOrder = true;
    // Runs hold at most 32767 pixels: a longer stretch takes several words.
    SAlphaMask wide{"wide", 300, 300, std::vector<uint8_t>(300 * 300, 1)};
    // Without this pixel the mask would be uniform and stored with no runs at all. With it, the
    // 70000 set pixels before it need three words: 32767 + 32767 + 4466.
    wide.Values[70000] = 0;
    const std::vector<uint8_t> dump = BuildAlpha({speckled, columns, wide});
    for (const SAlphaMask* mask : {&speckled, &columns, &wide}) {
        SCOPED_TRACE(mask->Name);
        int wrong = 0;
        for (int y = 0; y < mask->Height; ++y) {
            for (int x = 0; x < mask->Width; ++x)
                wrong += Hit(dump, mask->Name.c_str(), x, y) != (mask->Values[size_t(y) * mask->Width + x] != 0);
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(TextureAlphaTest, RunsEndingBeforeThePointMiss)
{
    // The runs are 2 set, 5 clear and 1 set. After the cut, pixel (3, 1), at place 7, lies behind
    // the last run and must miss although the mask had it set.
    std::vector<uint8_t> dump = BuildAlpha({{"short", 4, 2, {1, 1, 0, 0, 0, 0, 0, 1}}});
    // Keep only the first run (two set pixels).
    const uint32_t runSize = 2;
    std::memcpy(dump.data() + 8 + 104, &runSize, 4);
    EXPECT_TRUE(Hit(dump, "short", 1, 0));
    EXPECT_FALSE(Hit(dump, "short", 3, 1));
}

TEST(TextureAlphaTest, WriterRefusesWhatCannotBeStored)
{
    std::vector<uint8_t> dump;
    std::string error;
    EXPECT_FALSE(BuildTextureAlphaDump({{"twice", 1, 1, {1}}, {"twice", 1, 1, {0}}}, dump, error));
    EXPECT_NE(error.find("twice"), std::string::npos);
    // The name's characters run from offset 8 of an entry to the width at 96, so 87 and a
    // terminator fit and 88 do not.
    EXPECT_FALSE(BuildTextureAlphaDump({{std::string(88, 'n'), 1, 1, {1}}}, dump, error));
    EXPECT_FALSE(BuildTextureAlphaDump({{"size", 2, 2, {1, 1, 1}}}, dump, error));
}

// The singleton lives on from test to test, so TearDown empties it: with the folder removed, Load
// fails and leaves nothing loaded.
class TextureAlphaFileTest : public FileSystemFixture {
protected:
    void SetUp() override
    {
        FileSystemFixture::SetUp();
        Start(nullptr);
    }
    void TearDown() override
    {
        fs::remove_all(Here("properties"));
        EXPECT_FALSE(Alpha().Load()); // lets go of the file before the file system goes
        FileSystemFixture::TearDown();
    }
    static CTextureAlphaDeclarations& Alpha() { return CTextureAlphaDeclarations::Instance(); }
    void Write(const std::vector<uint8_t>& bytes)
    {
        WriteDiskFile(Here("properties/texturesalpha.bindump"), std::string(bytes.begin(), bytes.end()));
    }
};

TEST_F(TextureAlphaFileTest, LoadsTheDumpThroughTheFileSystem)
{
    EXPECT_FALSE(Alpha().Load());
    EXPECT_FALSE(Alpha().IsLoaded());
    EXPECT_FALSE(Alpha().HitTest("step", 3, 0));
    Write(BuildAlpha({StepMask()}));
    ASSERT_TRUE(Alpha().Load());
    EXPECT_TRUE(Alpha().IsLoaded());
    EXPECT_TRUE(Alpha().HitTest("step", 3, 0));
    EXPECT_FALSE(Alpha().HitTest("step", 2, 0));
}

TEST_F(TextureAlphaFileTest, WrongMagicAndDamagedRunsAreRefused)
{
    const std::vector<uint8_t> valid = BuildAlpha({StepMask()});
    struct SCase {
        const char* Name;
        size_t At;
        uint32_t Value;
        const char* Log;
    };
    // The valid dump has 8 + 112 + 4 = 124 bytes. Three entries would need 344, and a run offset
    // of 5000 or a run size of 400 also leads past the end.
    const SCase cases[] = {
        {"version", 3, 7,
         "[textures_alpha][3]: Textures alpha bindump is corrupted or has another version. Current revision: 1, "
         "bindump's revision7"},
        {"count", 4, 3, "texturesalpha.bindump is damaged"},
        {"run offset", 8 + 100, 5000, "texturesalpha.bindump is damaged"},
        {"run size", 8 + 104, 400, "texturesalpha.bindump is damaged"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<uint8_t> bytes = valid;
        // The version is a single byte; copying four bytes to offset 3 would overwrite part of the
        // count as well.
        if (c.At == 3)
            bytes[3] = uint8_t(c.Value);
        else
            std::memcpy(bytes.data() + c.At, &c.Value, 4);
        Write(bytes);
        CLogCapture log;
        EXPECT_FALSE(Alpha().Load());
        EXPECT_FALSE(Alpha().IsLoaded());
        EXPECT_FALSE(Alpha().HitTest("step", 3, 0));
        EXPECT_NE(log.Contents().find(c.Log), std::string::npos) << log.Contents();
    }
}

} // namespace
} // namespace kt::core
