/*
 * Feeds small texture declarations to the dump builder and checks the binary records that come
 * out. A test body goes through Build, which wraps it as XML, runs the builder against the fake
 * files and puts the result through the load checks; STexView then finds records in the bytes. The
 * layout behind the expected offsets is a header, surfaces sorted by path, groups, an image index
 * sorted by name, then image records with their rectangles. Records refer to one another by byte
 * offset from the start of the dump. Tests that look for messages open their CLogCapture before
 * they build.
 */
#include "tests/core/decl/TextureDumpTestUtil.h"
#include "tests/core/fs/FsFixtures.h"

#include <cstring>

namespace kt::core {
namespace {

using namespace testing;

class TextureDumpBuilderTest : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture object for each test, so files added or reads recorded in one
    // test do not show up in another. The first three values of an entry are width, height and
    // format.
    void SetUp() override
    {
        Files.Files["sheet.png"] = {400, 100, 1, {}};
        Files.Files["atlas.png"] = {100, 200, 1, {}};
        Files.Files["big.pvr"] = {256, 128, 11, {}};
    }
    std::vector<uint8_t> Build(const std::string& body) { return BuildTex(TexXml(body), Files.Reader()); }

    CFakeSurfaceFiles Files;
};

// One animated strip of the 400 x 100 sheet, as the content declares it.
std::string Strip(const std::string& attributes)
{
    // The group is closed at the end, so a caller can append further groups to the result, but not
    // surfaces, which have to come before the first group.
    return "<surfaces><surface path=\"sheet.png\" width=\"400\" height=\"100\"/></surfaces>"
           "<group id=\"g\"><image id=\"anim\" path=\"sheet.png\" " +
           attributes + "/></group>";
}

TEST_F(TextureDumpBuilderTest, FrameOrderDelaysAndDurationFollowTheAnimationType)
{
    // Order is the playing sequence and Delays holds one value per cell, so the two can differ in
    // length. Total adds the delay of the frame shown at each step of Order: for the backward
    // pingpong, frames 3, 2, 1, 0, 1, 2 give 40 + 30 + 20 + 10 + 20 + 30 = 150, not the 100 of the
    // four delays.
    struct SCase {
        const char* Name;
        std::string Attributes;
        std::vector<int> Order;
        std::vector<int> Delays;
        int Total;
    };
    // A pingpong of n cells has 2n - 2 steps, as the end frames are not repeated: 4 cells give 6,
    // and 2 cells give 2. Both two-frame directions expect 0, 1. A short delay list is filled with
    // its last value, and -1 ends the list, so "5,-1,9" becomes four fives. A frame map replaces
    // the order that the type would give, so no way back is added. Stills and single cells drop
    // their delay.
    const SCase cases[] = {
        {"pingpong", "cols=\"4\" rows=\"1\" anim_type=\"pingpong\" frame_delay=\"100\"", {0, 1, 2, 3, 2, 1},
         {100, 100, 100, 100}, 600},
        {"backward pingpong", "cols=\"4\" rows=\"1\" anim_type=\"Backward PingPong\" frame_delay=\"10,20,30,40\"",
         {3, 2, 1, 0, 1, 2}, {10, 20, 30, 40}, 150},
        {"backward loop", "cols=\"4\" rows=\"1\" anim_type=\"backward loop\" frame_delay=\"10 20\"", {3, 2, 1, 0},
         {10, 20, 20, 20}, 70},
        {"loop", "cols=\"2\" rows=\"2\" anim_type=\"loop\" frame_delay=\"5,-1,9\"", {0, 1, 2, 3}, {5, 5, 5, 5}, 20},
        {"once without delays", "cols=\"4\" rows=\"1\" anim_type=\"once\"", {0, 1, 2, 3}, {0, 0, 0, 0}, 0},
        {"two frames pingpong", "cols=\"2\" rows=\"1\" anim_type=\"pingpong\" frame_delay=\"7\"", {0, 1}, {7, 7}, 14},
        {"two frames backward pingpong", "cols=\"2\" rows=\"1\" anim_type=\"backward pingpong\"", {0, 1}, {0, 0}, 0},
        {"frame map", "cols=\"4\" rows=\"1\" anim_type=\"pingpong\" frame_map=\"0, 2, 1\" frame_delay=\"1,2,4,8\"",
         {0, 2, 1}, {1, 2, 4, 8}, 7},
        {"unknown type is still", "cols=\"4\" rows=\"1\" anim_type=\"sideways\" frame_delay=\"100\"", {0}, {0}, 0},
        {"one cell", "cols=\"1\" rows=\"1\" anim_type=\"loop\" frame_delay=\"100\"", {0}, {0}, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<uint8_t> bytes = Build(Strip(c.Attributes));
        // The view is a temporary while the pointer is used further down, so this relies on the
        // record lying inside bytes, which has to outlive image.
        const STexImageRecord* image = STexView(bytes).Image("anim");
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(OrderOf(*image), c.Order);
        EXPECT_EQ(DelaysOf(*image), c.Delays);
        EXPECT_EQ(image->TotalDuration, c.Total);
        // The lists end with their markers when shorter than 32.
        EXPECT_EQ(image->Order[image->OrderCount], 0xFF);
        EXPECT_EQ(image->Delays[image->DelayCount], -1);
    }
}

TEST_F(TextureDumpBuilderTest, GridCellsBecomeRectanglesRowByRow)
{
    // Two columns and two rows on 400 x 100 give cells of 200 x 50.
    const std::vector<uint8_t> bytes = Build(Strip("cols=\"2\" rows=\"2\" anim_type=\"loop\""));
    const STexImageRecord* image = STexView(bytes).Image("anim");
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->RectCount, 4);
    EXPECT_EQ(image->FrameWidth, 200);
    EXPECT_EQ(image->FrameHeight, 50);
    // Edges are fractions of the surface in the order left, top, right, bottom. Right and bottom
    // are positions, not sizes, so the second cell runs from 0.5 to 1. Cell i sits at column i % 2
    // and row i / 2.
    const STexRect expected[] = {{0, 0, 0.5f, 0.5f}, {0.5f, 0, 1, 0.5f}, {0, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 1, 1}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(image->GetRects()[i].Left, expected[i].Left);
        EXPECT_FLOAT_EQ(image->GetRects()[i].Top, expected[i].Top);
        EXPECT_FLOAT_EQ(image->GetRects()[i].Right, expected[i].Right);
        EXPECT_FLOAT_EQ(image->GetRects()[i].Bottom, expected[i].Bottom);
    }
    // Sized from its file: the surface took the file's size.
    EXPECT_EQ(STexView(bytes).Surface(0).Width, 400);
}

TEST_F(TextureDumpBuilderTest, PartsGiveRectanglesOnTheDeclaredSurface)
{
    // Width and height differ on purpose for the checks: dividing a horizontal value by the height
    // would give a different fraction.
    const std::vector<uint8_t> bytes =
        Build("<surfaces><surface path=\"atlas.png\" width=\"100\" height=\"200\"/></surfaces>"
              "<group id=\"g\"><image id=\"icon\" path=\"atlas.png\">"
              "<part rect_x=\"10\" rect_y=\"20\" rect_w=\"30\" rect_h=\"40\"/>"
              "<part rect_x=\"50\" rect_y=\"0\" rect_w=\"50\" rect_h=\"200\"/></image></group>");
    const STexImageRecord* image = STexView(bytes).Image("icon");
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->RectCount, 2);
    // The first part spans x from 10 to 10 + 30 and y from 20 to 20 + 40. Over 100 x 200 that is
    // 0.1 to 0.4 across and 0.1 to 0.3 down.
    EXPECT_FLOAT_EQ(image->GetRects()[0].Left, 0.1f);
    EXPECT_FLOAT_EQ(image->GetRects()[0].Top, 0.1f);
    EXPECT_FLOAT_EQ(image->GetRects()[0].Right, 0.4f);
    EXPECT_FLOAT_EQ(image->GetRects()[0].Bottom, 0.3f);
    EXPECT_FLOAT_EQ(image->GetRects()[1].Left, 0.5f);
    EXPECT_FLOAT_EQ(image->GetRects()[1].Bottom, 1.0f);
    // The frame size comes from the first part; the second, 50 x 200, does not change it.
    EXPECT_EQ(image->FrameWidth, 30);
    EXPECT_EQ(image->FrameHeight, 40);
    // With no anim_type the image is a still: two rectangles are stored, but the order names just
    // frame 0.
    EXPECT_EQ(OrderOf(*image), std::vector<int>{0});
    // Declared parts need no file.
    EXPECT_TRUE(Files.Reads.empty());
}

TEST_F(TextureDumpBuilderTest, ImagesWithoutPartsOrGridTakeTheWholeFile)
{
    // The fake finds files by exact path, so the size of 64 x 32 can arrive only if the builder
    // asks for the full name, "!nearest" included.
    Files.Files["pics/tile!nearest.png"] = {64, 32, 1, {}};
    const std::vector<uint8_t> bytes = Build(
        "<surfaces><surface path=\"pics/tile!nearest.png\"/><surface path=\"big.pvr\"/></surfaces>"
        "<group id=\"g\"><image id=\"tile\" path=\"pics/tile!nearest.png\"/><image id=\"pvr\" path=\"big.pvr\" "
        "cols=\"0\" rows=\"0\"/></group>");
    const STexView view(bytes);
    const STexImageRecord* tile = view.Image("tile");
    const STexImageRecord* pvr = view.Image("pvr");
    ASSERT_NE(tile, nullptr);
    ASSERT_NE(pvr, nullptr);
    // Missing columns and rows count as one, never as a division by zero.
    EXPECT_EQ(tile->FrameWidth, 64);
    EXPECT_EQ(tile->FrameHeight, 32);
    EXPECT_EQ(pvr->FrameWidth, 256);
    ASSERT_EQ(tile->RectCount, 1);
    EXPECT_FLOAT_EQ(tile->GetRects()[0].Right, 1.0f);
    // Surfaces are sorted by path: "big.pvr" first; its format comes from its header.
    EXPECT_STREQ(view.Surface(0).Path.GetText(), "big.pvr");
    EXPECT_EQ(view.Surface(0).Format, 11);
    EXPECT_EQ(view.Surface(0).Flags, 0);
    // The "!nearest" in the file name sets this flag; nothing in the declaration asks for it.
    EXPECT_EQ(view.Surface(1).Flags, TexSurfaceNearest);
    // Offsets follow the sorted order, not the declared one: the header takes 16 bytes and a
    // surface record 136, so the tile, though declared first, points at the second record.
    EXPECT_EQ(pvr->SurfaceOffset, 16u);
    EXPECT_EQ(tile->SurfaceOffset, 16u + 136u);
}

TEST_F(TextureDumpBuilderTest, GroupsNestAndGiveTheirFlagsToTheirImages)
{
    const std::vector<uint8_t> bytes =
        Build("<surfaces><surface path=\"sheet.png\"/></surfaces>"
              "<group id=\"outer\" flags=\"preload\"><image id=\"a\" path=\"sheet.png\"/>"
              "<group id=\"inner\" flags=\"x load_on_demand\"><image id=\"b\" path=\"sheet.png\"/></group></group>"
              "<group id=\"last\"/>");
    const STexView view(bytes);
    ASSERT_EQ(view.header.GroupCount, 3u);
    // One surface is declared, so the group records start right after the header and a single
    // surface record.
    const uint32_t groups = 16 + 136;
    EXPECT_STREQ(view.Group(1).Name.GetText(), "inner");
    // Offset 0 is where the header lies, so it can stand for "no parent". Groups are stored in the
    // order they open, which puts a parent ahead of its children: outer, inner, last.
    EXPECT_EQ(view.Group(0).ParentOffset, 0u);
    EXPECT_EQ(view.Group(1).ParentOffset, groups);
    EXPECT_EQ(view.Group(2).ParentOffset, 0u);
    // The flags attribute is taken as a list of words: "x" adds nothing and does not hide
    // load_on_demand. On the outer group "preload" leaves no flag on its image.
    EXPECT_EQ(view.Group(1).Flags, TexGroupLoadOnDemand);
    EXPECT_EQ(view.Image("a")->Flags, 0);
    EXPECT_EQ(view.Image("b")->Flags, TexGroupLoadOnDemand);
    // The inner group is the second record, and a group record takes 104 bytes. The image record
    // and its index entry both carry this offset and have to agree.
    EXPECT_EQ(view.Image("b")->GroupOffset, groups + 104);
    EXPECT_EQ(view.Entry("b")->GroupOffset, groups + 104);
}

TEST_F(TextureDumpBuilderTest, IndexIsSortedAndALaterImageReplacesAnEarlierOne)
{
    // The id "zeta" is declared twice on different surfaces, so the surface offset tells which
    // declaration was kept.
    const std::vector<uint8_t> bytes =
        Build("<surfaces><surface path=\"sheet.png\"/><surface path=\"atlas.png\" width=\"100\" height=\"200\"/>"
              "</surfaces><group id=\"g\"><image id=\"zeta\" path=\"sheet.png\"/><image id=\"Alpha\" "
              "path=\"sheet.png\"/><image id=\"zeta\" path=\"atlas.png\"/></group>");
    const STexView view(bytes);
    ASSERT_EQ(view.header.ImageCount, 2u);
    const auto* index = reinterpret_cast<const STexImageIndexEntry*>(view.dump.GetData() + view.IndexOffset());
    EXPECT_STREQ(index[0].Name.GetText(), "Alpha");
    EXPECT_STREQ(index[1].Name.GetText(), "zeta");
    // Records follow the index back to back, in name order.
    EXPECT_EQ(index[0].RecordOffset, view.IndexOffset() + 2 * 104);
    // An image record is 220 bytes plus 16 for each rectangle. Alpha is a whole-file image with
    // one rectangle, so zeta starts 236 bytes after it.
    EXPECT_EQ(index[1].RecordOffset, index[0].RecordOffset + 220 + 16);
    EXPECT_EQ(view.Image("zeta")->SurfaceOffset, 16u); // atlas.png sorts first
}

TEST_F(TextureDumpBuilderTest, DeclarationsThatCannotBeStoredAreLoggedAndLeftOut)
{
    struct SCase {
        const char* Name;
        std::string Body;
        const char* Image;
        const char* Log;
    };
    // In the second case the reader could give sheet.png a size of 400 x 100, yet the image is
    // left out: parts are measured against the size declared in the XML. An empty Image asks that
    // no record be found under an empty name.
    const SCase cases[] = {
        {"surface after a group",
         "<group id=\"g\"/><surfaces><surface path=\"late.png\"/></surfaces>"
         "<group id=\"h\"><image id=\"late\" path=\"late.png\"/></group>",
         "", "surfaces must be declared before the first group"}, // "late" stays, with no surface
        {"parts on a surface without size",
         "<surfaces><surface path=\"sheet.png\"/></surfaces><group id=\"g\"><image id=\"nosize\" "
         "path=\"sheet.png\"><part rect_x=\"0\" rect_y=\"0\" rect_w=\"4\" rect_h=\"4\"/></image></group>",
         "nosize", "surface \"sheet.png\" has no size"},
        {"image without id", "<surfaces><surface path=\"sheet.png\"/></surfaces><group><image path=\"sheet.png\"/>"
                             "</group>",
         "", "image without a usable id"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        CLogCapture log;
        // Build also expects success and a dump that passes the load checks, so a refused
        // declaration must not fail the whole build.
        const std::vector<uint8_t> bytes = Build(c.Body);
        EXPECT_EQ(STexView(bytes).Image(c.Image), nullptr);
        EXPECT_NE(log.Contents().find(c.Log), std::string::npos) << log.Contents();
    }
}

TEST_F(TextureDumpBuilderTest, FramesBeyondTheThirtyTwoPlacesAreCutNotOverrun)
{
    CLogCapture log;
    // Three limits are met at once: 40 cells in a grid, a pingpong of 2 x 20 - 2 = 38 steps, and a
    // map that names frames beyond its three cells.
    const std::vector<uint8_t> bytes =
        Build(Strip("cols=\"10\" rows=\"4\" anim_type=\"loop\" frame_delay=\"30000\"") +
              "<group id=\"h\"><image id=\"pp\" path=\"sheet.png\" cols=\"20\" rows=\"1\" anim_type=\"pingpong\"/>"
              "<image id=\"map\" path=\"sheet.png\" cols=\"3\" rows=\"1\" anim_type=\"loop\" "
              "frame_map=\"2 7 1 40 300\"/></group>");
    const STexView view(bytes);
    const STexImageRecord* anim = view.Image("anim");
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->RectCount, 32);
    EXPECT_EQ(anim->DelayCount, 32);
    EXPECT_EQ(anim->OrderCount, 32);
    EXPECT_EQ(anim->Order[31], 31);
    EXPECT_EQ(anim->TotalDuration, 32767); // 32 x 30000 saturates
    const STexImageRecord* pingPong = view.Image("pp");
    ASSERT_NE(pingPong, nullptr);
    EXPECT_EQ(pingPong->OrderCount, 32); // 38 entries cut to 32
    // The cut takes the tail of the sequence, so the turn at frame 19 is still there and the way
    // back stops early, at step 31 with frame 7.
    EXPECT_EQ(pingPong->Order[19], 19);
    EXPECT_EQ(pingPong->Order[20], 18);
    const STexImageRecord* mapped = view.Image("map");
    ASSERT_NE(mapped, nullptr);
    // Stored as written, as bytes (300 is 44); the missing frames show frame 0.
    EXPECT_EQ(OrderOf(*mapped), (std::vector<int>{2, 7, 1, 40, 44}));
    EXPECT_NE(log.Contents().find("image \"anim\": 40 frames, only the first 32 kept"), std::string::npos);
    EXPECT_NE(log.Contents().find("[texman][2]: image \"map\": frame 7 does not exist; frame 0 shows instead"),
              std::string::npos);
    // Order entries that name no existing frame, here 7, 40 and 44 against three cells, still have
    // to pass the load checks.
    std::string problem;
    EXPECT_TRUE(CheckTextureDump(CByteReader(bytes.data(), bytes.size()), problem)) << problem;
}

TEST_F(TextureDumpBuilderTest, AnImageNamingNoSurfaceIsKeptWithoutOne)
{
    CLogCapture log;
    const std::vector<uint8_t> bytes =
        Build("<group id=\"g\"><image id=\"lost\" path=\"nowhere.png\" cols=\"2\" rows=\"1\" anim_type=\"loop\"/>"
              "<image id=\"parts\" path=\"nowhere.png\"><part rect_x=\"0\" rect_y=\"0\" rect_w=\"4\" "
              "rect_h=\"4\"/></image></group>");
    for (const char* name : {"lost", "parts"}) {
        SCOPED_TRACE(name);
        const STexImageRecord* image = STexView(bytes).Image(name);
        ASSERT_NE(image, nullptr);
        // As with a group's parent, 0 means there is none, since no surface record can start
        // inside the header. At least one rectangle is still stored for both the grid and the
        // parts.
        EXPECT_EQ(image->SurfaceOffset, 0u);
        EXPECT_GE(image->RectCount, 1);
        EXPECT_NE(log.Contents().find(std::string("[texman][2]: image \"") + name +
                                      "\" names no declared surface: \"nowhere.png\""),
                  std::string::npos)
            << log.Contents();
    }
    std::string problem;
    EXPECT_TRUE(CheckTextureDump(CByteReader(bytes.data(), bytes.size()), problem)) << problem;
}

TEST_F(TextureDumpBuilderTest, TooManyPartsAreCut)
{
    std::string parts;
    // The remainder keeps rect_x between 0 and 99, so a part one unit wide stays within the 100 of
    // the surface and the number of parts is the sole limit reached.
    for (int i = 0; i < 600; ++i)
        parts += "<part rect_x=\"" + std::to_string(i % 100) + "\" rect_y=\"0\" rect_w=\"1\" rect_h=\"1\"/>";
    CLogCapture log;
    const std::vector<uint8_t> bytes =
        Build("<surfaces><surface path=\"atlas.png\" width=\"100\" height=\"200\"/></surfaces>"
              "<group id=\"g\"><image id=\"many\" path=\"atlas.png\">" +
              parts + "</image></group>");
    ASSERT_NE(STexView(bytes).Image("many"), nullptr);
    EXPECT_EQ(STexView(bytes).Image("many")->RectCount, 512);
    // The 88 parts left out give one message for the image, not one each.
    EXPECT_EQ(log.Count("more than 512 parts"), 1u);
}

TEST_F(TextureDumpBuilderTest, MissingFileSizeIsLoggedAndLeftZero)
{
    CLogCapture log;
    const std::vector<uint8_t> bytes = Build("<surfaces><surface path=\"gone.png\"/></surfaces>"
                                             "<group id=\"g\"><image id=\"gone\" path=\"gone.png\" cols=\"2\" "
                                             "rows=\"1\" anim_type=\"loop\"/></group>");
    const STexImageRecord* image = STexView(bytes).Image("gone");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->FrameWidth, 0);
    // The rectangle count comes from the columns and rows, so it holds even when the size is
    // unknown and the frame width is 0.
    EXPECT_EQ(image->RectCount, 2);
    EXPECT_EQ(STexView(bytes).Surface(0).Width, 0);
    EXPECT_NE(log.Contents().find("[texman][3]: Cannot load surface dimensions: \"gone.png\""), std::string::npos);
}

TEST_F(TextureDumpBuilderTest, LayoutIsPinnedByteForByte)
{
    const std::vector<uint8_t> bytes =
        Build("<surfaces><surface path=\"atlas.png\" width=\"100\" height=\"200\"/></surfaces>"
              "<group id=\"grp\" flags=\"load_on_demand\"><image id=\"img\" path=\"atlas.png\" "
              "anim_type=\"loop\"><part rect_x=\"0\" rect_y=\"0\" rect_w=\"50\" rect_h=\"100\"/></image></group>");
    // Header, surface, group, index entry, image record and one rectangle add up to 596 bytes.
    // Since each kind occurs once, every start is a running sum: 16, 152, 256, 360 and 580. A
    // change to any record size moves all that follow it.
    ASSERT_EQ(bytes.size(), 16u + 136 + 104 + 104 + 220 + 16);
    // Copying the bytes out avoids reading an integer through a pointer of another type or at an
    // unaligned address. Values come out in the byte order of the machine running the test.
    const auto u32 = [&](size_t at) {
        uint32_t v;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    const auto u16 = [&](size_t at) {
        uint16_t v;
        std::memcpy(&v, bytes.data() + at, 2);
        return v;
    };
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), std::string("TEX\x01", 4));
    EXPECT_EQ(u32(4), 1u);
    EXPECT_EQ(u32(8), 1u);
    EXPECT_EQ(u32(12), 1u);
    // Surface: name string (length, capacity 120), then width, height, format, flags.
    EXPECT_EQ(u16(16), 9);
    // A stored name has 8 bytes ahead of its text, so with a capacity of 120 it ends at 128, where
    // the width begins. With 88 it ends at 96, where the fields of groups, index entries and image
    // records begin.
    EXPECT_EQ(u16(18), 120);
    EXPECT_NE(u16(20), 0); // the stored hash
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data() + 24), "atlas.png");
    EXPECT_EQ(u16(16 + 128), 100);
    EXPECT_EQ(u16(16 + 130), 200);
    EXPECT_EQ(u16(16 + 132), 1);
    // Group at 152: name (capacity 88), flags at 96, parent at 100.
    EXPECT_EQ(u16(152 + 2), 88);
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data() + 160), "grp");
    EXPECT_EQ(u32(152 + 96), 1u);
    EXPECT_EQ(u32(152 + 100), 0u);
    // Index entry at 256: record offset at 96, group offset at 100.
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data() + 264), "img");
    EXPECT_EQ(u32(256 + 96), 360u);
    EXPECT_EQ(u32(256 + 100), 152u);
    // Image record at 360.
    const size_t r = 360;
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data() + r + 8), "img");
    EXPECT_EQ(u32(r + 96), 2u);  // loop
    EXPECT_EQ(u32(r + 100), 1u); // the group's flags
    // The frame size is that of the single part, 50 x 100, not of the surface.
    EXPECT_EQ(u16(r + 104), 50);
    EXPECT_EQ(u16(r + 106), 100);
    // The delays are 32 two-byte places, from 108 to 172; the order follows as 32 single bytes up
    // to 204. The end markers differ in width accordingly: 0xFFFF here and 0xFF there.
    EXPECT_EQ(u16(r + 108), 0);      // one delay of 0
    EXPECT_EQ(u16(r + 110), 0xFFFF); // then -1
    EXPECT_EQ(bytes[r + 172], 0);
    EXPECT_EQ(bytes[r + 173], 0xFF);
    EXPECT_EQ(u32(r + 204), 152u);
    EXPECT_EQ(u32(r + 208), 16u);
    // The image is declared by a part and not by a grid, so its column count stays 0.
    EXPECT_EQ(bytes[r + 212], 0); // columns
    EXPECT_EQ(bytes[r + 214], 1); // delays
    EXPECT_EQ(bytes[r + 215], 1); // order entries
    EXPECT_EQ(u16(r + 216), 0);
    EXPECT_EQ(u16(r + 218), 1);
    float right;
    // Right is the third float of the rectangle, 8 bytes in, and holds 50 / 100.
    std::memcpy(&right, bytes.data() + r + 220 + 8, 4);
    EXPECT_FLOAT_EQ(right, 0.5f);
}

TEST_F(TextureDumpBuilderTest, TextThatIsNotXmlBuildsNothing)
{
    std::vector<uint8_t> dump;
    // The root element is the expected one, but the XML declaration that TexXml puts in front is
    // absent, and that alone makes the builder refuse it. The builder is called directly because
    // Build expects success.
    const std::string text = "<resources/>";
    EXPECT_FALSE(BuildTextureDump(text.data(), uint32_t(text.size()), Files.Reader(), dump));
    EXPECT_FALSE(BuildTextureDump("", 0, Files.Reader(), dump));
}

} // namespace
} // namespace kt::core
