/*
 * Runs the picture tool on small text recipes written to a temporary folder, then reads back the
 * PNG, JPEG or BMP and checks chosen pixels, header bytes or error messages. Most tests go through
 * the fixture's Draw, which writes one recipe, runs the tool and hands back its exit code and
 * output; the picture is looked at only after exit code 0. Colours are compared exactly in the
 * lossless formats except where rounding may differ, and more loosely for JPEG. The last two tests
 * cover recipes that must fail, where one mistake keeps any output from being written.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "ToolTestSupport.h"
#include "tools/common/FreeTypeFace.h"

namespace kt::tools::testing {
namespace {

const char* kDejaVuFolder = "/usr/share/fonts/truetype/dejavu";

// Allows each channel, alpha included, to differ by the tolerance on its own; 0 demands equality.
bool Near(Rgba a, Rgba b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

struct ExpectedPixel {
    int x;
    int y;
    Rgba colour;
    const char* what;
};

class ImageGenTest : public ::testing::Test {
protected:
    // Writes the recipe as "recipe.txt" and runs the tool on it.
    ToolRun Draw(const std::string& recipe, std::vector<std::string> extra = {})
    {
        WriteDiskFile(m_Folder / "recipe.txt", recipe);
        // The recipe path goes last, after the caller's options. Each call overwrites the same
        // recipe.txt, and the out folder is shared by the calls of one test.
        extra.insert(extra.end(), {"--out-dir", (m_Folder / "out").string(), (m_Folder / "recipe.txt").string()});
        return RunImageGenTool(extra);
    }

    // GoogleTest makes a new fixture object for each test, so no test sees another's files.
    TempFolder m_Folder;
};

const Rgba kBlue{0, 0, 255, 255};

TEST_F(ImageGenTest, ShapesDrawTheirColoursWhereTheyLie)
{
    const ToolRun run = Draw(
        "# every shape once\n"
        "output shapes.png\n"
        "canvas 100 80 #0000FF\n"
        "rect 10 10 20 10 #FF0000\n"
        "rect 10 30 20 10 #FF000080\n"
        "frame 40 10 30 20 2 #00FF00\n"
        "ellipse 20 60 10 8 #FFFF00\n"
        "line 50 50 90 50 2 #FFFFFF\n"
        "gradient 0 70 100 10 #000000 #FFFFFF\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    RgbaImage image;
    ASSERT_TRUE(ReadPng(m_Folder / "out/shapes.png", image));
    ASSERT_EQ(image.Width(), 100);
    ASSERT_EQ(image.Height(), 80);
    // Shapes cover half-open areas: the rect at 10 with width 20 fills columns 10 to 29, so 30 is
    // blue again. The frame fills columns 40 to 69, its side bands being 40 to 41 and 68 to 69.
    // The line of width 2 centred on y 50 covers rows 49 and 50. Alpha 0x80 is 128/255, giving red
    // 128 and leaving 127 of the blue. The gradient has its end colours on its first and last row,
    // so row 4 of 0 to 9 is 255 * 4 / 9 = 113.
    const ExpectedPixel pixels[] = {
        {0, 0, kBlue, "canvas colour"},
        {10, 10, {255, 0, 0, 255}, "rect first pixel"},
        {29, 19, {255, 0, 0, 255}, "rect last pixel"},
        {30, 10, kBlue, "right of rect"},
        {10, 20, kBlue, "below rect"},
        {15, 35, {128, 0, 127, 255}, "half-transparent red over blue"},
        {40, 10, {0, 255, 0, 255}, "frame corner"},
        {41, 15, {0, 255, 0, 255}, "frame left band"},
        {42, 15, kBlue, "inside frame"},
        {68, 20, {0, 255, 0, 255}, "frame right band"},
        {55, 28, {0, 255, 0, 255}, "frame bottom band"},
        {55, 27, kBlue, "above frame bottom band"},
        {20, 60, {255, 255, 0, 255}, "ellipse centre"},
        {27, 60, {255, 255, 0, 255}, "inside ellipse"},
        {30, 60, kBlue, "right of ellipse"},
        {11, 53, kBlue, "outside ellipse corner"},
        {70, 49, {255, 255, 255, 255}, "line upper row"},
        {70, 50, {255, 255, 255, 255}, "line lower row"},
        {70, 48, kBlue, "above line"},
        {70, 51, kBlue, "below line"},
        {92, 50, kBlue, "past the line end"},
        {5, 70, {0, 0, 0, 255}, "gradient top"},
        {5, 79, {255, 255, 255, 255}, "gradient bottom"},
        {5, 74, {113, 113, 113, 255}, "gradient row 4 of 9"},
    };
    for (const ExpectedPixel& p : pixels)
        EXPECT_TRUE(Near(image.Get(p.x, p.y), p.colour, 0)) << p.what << ": " << image.Get(p.x, p.y);
    // Anti-aliased edges: the ellipse border and the round line end mix with the blue.
    const Rgba edge = image.Get(90, 49);
    // Red shows the mixing, because the canvas has none and the white line brings it in. The pixel
    // just past x 90 is partly covered by the rounded end, so its red lies strictly between 0 and
    // 255.
    EXPECT_TRUE(edge.r > 0 && edge.r < 255 && edge.b > 0) << edge;
    int mixed = 0;
    for (int y = 52; y < 68; ++y) {
        for (int x = 10; x < 30; ++x) {
            const Rgba c = image.Get(x, y);
            mixed += c.r > 0 && c.r < 255;
        }
    }
    EXPECT_GT(mixed, 10);
}

TEST_F(ImageGenTest, TranslucentShapesOnATransparentCanvasKeepStraightAlpha)
{
    // At (1, 1) both layers have a = 128/255 = 0.502. The alpha is 1 - 0.498 * 0.498 = 0.752, or
    // 192; blue on top has the share 0.502 / 0.752, giving 170, and red the rest, 85. The canvas
    // statement without a colour starts out fully transparent.
    const ToolRun run = Draw(
        "output alpha.png\n"
        "canvas 10 10\n"
        "rect 0 0 5 5 #FF000080\n"
        "rect 0 0 2 2 #0000FF80\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    RgbaImage image;
    ASSERT_TRUE(ReadPng(m_Folder / "out/alpha.png", image));
    EXPECT_EQ(image.Get(9, 9), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(image.Get(3, 3), (Rgba{255, 0, 0, 128}));
    // Source over: alpha 1 - (1 - a)^2, colour weighted by each layer's share.
    EXPECT_TRUE(Near(image.Get(1, 1), {85, 0, 170, 192}, 1)) << image.Get(1, 1);
}

TEST_F(ImageGenTest, TextIsDrawnInItsColourAndCentredOnItsPoint)
{
    const ToolRun run = Draw(
        "output text.png\n"
        "canvas 200 60 #000000\n"
        "font DejaVuSans.ttf\n"
        "text 100 30 20 #FFFFFF center HHHH\n"
        "text 10 4 12 #FF0000 left H\n",
        {"--font-dir", kDejaVuFolder});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    RgbaImage image;
    ASSERT_TRUE(ReadPng(m_Folder / "out/text.png", image));
    int minX = 1000, maxX = -1, minY = 1000, maxY = -1, solid = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 40; x < 200; ++x) {
            const Rgba c = image.Get(x, y);
            if (c.g == 0)
                continue;
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
            solid += c == Rgba{255, 255, 255, 255};
        }
    }
    ASSERT_GT(solid, 50);
    // maxX + 1 is the right edge of the last inked column, so ink in columns 70 to 129 has its
    // centre at (70 + 129 + 1) / 2 = 100. The tolerance leaves room for the space the font keeps
    // beside the letters.
    EXPECT_NEAR((minX + maxX + 1) / 2.0, 100.0, 2.0);
    EXPECT_LT(minY, 30);
    EXPECT_GT(maxY, 30);

    std::string error;
    auto face = FreeTypeFace::Open(std::string(kDejaVuFolder) + "/DejaVuSans.ttf", error);
    ASSERT_TRUE(face && face->SetPixelSize(12, error)) << error;
    GlyphBitmap h;
    ASSERT_TRUE(face->RenderGlyph(u'H', h, error));
    // "left": the line box's top-left is (10, 4), so the H stands on the baseline: its
    // first column of ink runs from baseline - top to the baseline, red where fully covered.
    const int baseline = 4 + face->Metrics().ascender;
    // coverage[column] without a row offset is the bitmap's top row; the search finds the first
    // column with ink there, the left stem of the H.
    int column = 0;
    while (column < h.width && h.coverage[column] == 0)
        ++column;
    ASSERT_LT(column, h.width);
    const int x = 10 + h.left + column;
    // h.top counts rows from the baseline up to the bitmap's first row. With the baseline at 16
    // and a top of 9, ink fills rows 7 to 15, so rows 6 and 16 must still be black.
    EXPECT_EQ(image.Get(x, baseline - h.top - 1), (Rgba{0, 0, 0, 255}));
    EXPECT_NE(image.Get(x, baseline - h.top), (Rgba{0, 0, 0, 255}));
    EXPECT_NE(image.Get(x, baseline - 1), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(image.Get(x, baseline), (Rgba{0, 0, 0, 255}));
    for (int row = 0; row < h.rows; ++row) {
        for (int col = 0; col < h.width; ++col) {
            // Only fully covered pixels are compared; at partly covered ones the colour mixes with
            // the black and is left unchecked.
            if (h.coverage[static_cast<size_t>(row) * h.width + col] == 255) {
                EXPECT_EQ(image.Get(10 + h.left + col, baseline - h.top + row), (Rgba{255, 0, 0, 255}));
            }
        }
    }
}

TEST_F(ImageGenTest, AJpegOutputIsAJpegPicture)
{
    const ToolRun run = Draw(
        "output pictures/photo.JPG\n"
        "canvas 64 32 #208040\n"
        "quality 95\n"
        "rect 32 0 32 16 #FF0000\n"
        "rect 32 16 32 16 #FF000000\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string bytes = ReadDiskFile(m_Folder / "out/pictures/photo.JPG");
    ASSERT_GT(bytes.size(), 4u);
    EXPECT_EQ(bytes.substr(0, 3), "\xFF\xD8\xFF");
    RgbaImage image;
    ASSERT_TRUE(ReadJpeg(m_Folder / "out/pictures/photo.JPG", image));
    EXPECT_EQ(image.Width(), 64);
    EXPECT_EQ(image.Height(), 32);
    // JPEG is lossy, so colours are compared with a tolerance and at points away from the edges at
    // x 32 and y 16, where compression lets colours bleed.
    EXPECT_TRUE(Near(image.Get(10, 16), {32, 128, 64, 255}, 4)) << image.Get(10, 16);
    EXPECT_TRUE(Near(image.Get(50, 6), {255, 0, 0, 255}, 8)) << image.Get(50, 6);
    // A fully transparent rectangle leaves the canvas colour.
    EXPECT_TRUE(Near(image.Get(50, 26), {32, 128, 64, 255}, 8)) << image.Get(50, 26);
}

TEST_F(ImageGenTest, ABmpOutputIsBottomUpTwentyFourBits)
{
    const ToolRun run = Draw(
        "output walls/w.bmp\n"
        "canvas 3 2 #102030\n"
        "rect 0 0 1 1 #FF0000\n"
        "rect 2 1 1 1 #00FF0080\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string bytes = ReadDiskFile(m_Folder / "out/walls/w.bmp");
    // 54 header bytes, then two rows of 3 pixels padded from 9 to 12 bytes.
    ASSERT_EQ(bytes.size(), 54u + 24u);
    // Reads a little-endian number. Each byte passes through uint8_t first, because a char may be
    // signed and a byte from 0x80 up would then spread ones into the higher bits.
    const auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) |
               static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8 |
               static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 16 |
               static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24;
    };
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    // The header gives the file size (54 + 24 = 78), the offset of the pixels, the width and the
    // height. The positive height is what marks the rows as bottom-up.
    EXPECT_EQ(u32(2), 78u);
    EXPECT_EQ(u32(10), 54u);
    EXPECT_EQ(u32(18), 3u);
    EXPECT_EQ(u32(22), 2u);
    EXPECT_EQ(static_cast<uint8_t>(bytes[28]), 24);
    // The bottom row comes first, each pixel as blue, green, red; alpha lies over black.
    const std::string bottom = bytes.substr(54, 12), top = bytes.substr(66, 12);
    // The green pixel at alpha 128/255 over #102030 gives blue 48 * 0.498 = 24 (0x18), green 128 +
    // 16 = 144 (0x90) and red 8. The length 12 is passed because the strings hold zero bytes, at
    // which a plain C string would end.
    EXPECT_EQ(bottom, std::string("\x30\x20\x10\x30\x20\x10\x18\x90\x08\0\0\0", 12));
    EXPECT_EQ(top, std::string("\x00\x00\xFF\x30\x20\x10\x30\x20\x10\0\0\0", 12));
}

struct BadRecipe {
    std::string recipe;
    const char* message;
};

TEST_F(ImageGenTest, BadRecipesFailWithTheLineAndWriteNothing)
{
    const std::string head = "output a.png\ncanvas 10 10\n";
    // An array rather than a pointer, so sizeof counts the bytes beyond the embedded zero; the - 1
    // used below drops only the terminator.
    static const char kGarbage[] = "\x01\xFF\xFE garbage\0more\n";
    // x.ttf is never created here, yet the cases naming it expect errors about the alignment, text
    // or size: those are checked before the font is opened. A font that cannot be opened is
    // reported at the text line, 4, not at the font statement. Naming recipe.txt gives a file that
    // exists but is no font.
    const BadRecipe cases[] = {
        {"canvas 10 10\nrect 0 0 5 5 #FF0000\n", "recipe.txt: no output statement"},
        {"output a.png\nrect 0 0 5 5 #FF0000\n", "recipe.txt: no canvas statement"},
        {"", "recipe.txt: no output statement"},
        {"output a.gif\ncanvas 10 10\n", "recipe.txt:1: output 'a.gif' must end in .png, .jpg, .jpeg or .bmp"},
        {"output a.png\noutput b.png\ncanvas 10 10\n", "recipe.txt:2: a second output statement"},
        {"output a.png\ncanvas 0 10\n", "recipe.txt:2: canvas: width '0' is not a whole number from 1 to 8192"},
        {"output a.png\ncanvas 10 100000\n", "recipe.txt:2: canvas: height '100000'"},
        {"output a.png\ncanvas 10\n", "recipe.txt:2: canvas: missing height"},
        {head + "canvas 10 10\n", "recipe.txt:3: a second canvas statement"},
        {head + "square 1 2\n", "recipe.txt:3: unknown statement 'square'"},
        {head + "rect 0 0 5 #FF0000\n", "recipe.txt:3: rect: height '#FF0000' is not a whole number"},
        {head + "rect 0 0 5 5 #FF00\n", "recipe.txt:3: rect: colour '#FF00' is not #RRGGBB or #RRGGBBAA"},
        {head + "rect 0 0 5 5 #GG0000\n", "colour '#GG0000'"},
        {head + "rect 0 0 5 5 #FF0000 extra\n", "recipe.txt:3: rect: unexpected 'extra'"},
        {head + "rect 0 0 -5 5 #FF0000\n", "rect: width '-5'"},
        {head + "rect 0 0 5.5 5 #FF0000\n", "rect: width '5.5' is not a whole number"},
        {head + "frame 0 0 5 5 0 #FF0000\n", "frame: thickness '0'"},
        {head + "ellipse 1 2 nan 3 #FFFFFF\n", "ellipse: x radius 'nan' is not a number"},
        {head + "ellipse 1 2 -3 3 #FFFFFF\n", "ellipse: x radius '-3'"},
        {head + "line 0 0 10 10 1e30 #FFFFFF\n", "line: width '1e30'"},
        {head + "gradient 0 0 10 10 #000000\n", "gradient: missing bottom colour"},
        {head + "quality 0\n", "quality: quality '0'"},
        {head + "text 1 2 12 #FFFFFF left hello\n", "recipe.txt:3: text needs a font statement before it"},
        {head + "font x.ttf\ntext 1 2 12 #FFFFFF middle hi\n",
         "recipe.txt:4: alignment 'middle' is not left or center"},
        {head + "font x.ttf\ntext 1 2 12 #FFFFFF left\n", "recipe.txt:4: text: missing text"},
        {head + "font x.ttf\ntext 1 2 0 #FFFFFF left hi\n", "text: size '0'"},
        {head + "font missing.ttf\ntext 1 2 12 #FFFFFF left hi\n", "recipe.txt:4: cannot open font '"},
        {head + "font recipe.txt\ntext 1 2 12 #FFFFFF left hi\n", "recipe.txt:4: cannot read font '"},
        {head + std::string(kGarbage, sizeof kGarbage - 1), "recipe.txt:3: unknown statement"},
        // Cut short inside a number: "64" may be what is left of "640".
        {"output a.png\ncanvas 10 64", "recipe.txt:2: canvas: height '64' ends the file without a line end"},
        {head + "quality 9", "recipe.txt:3: quality: quality '9' ends the file without a line end"},
        {head + "line 0 0 10 10 1", "recipe.txt:3: line: width '1' ends the file without a line end"},
    };
    for (const BadRecipe& c : cases) {
        const ToolRun run = Draw(c.recipe);
        EXPECT_EQ(run.exitCode, 1) << c.recipe;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.recipe << " gave: " << run.err;
        EXPECT_FALSE(fs::exists(m_Folder / "out/a.png")) << c.recipe;
    }
}

// Every recipe is tried and each failure told; one failure writes no picture at all, also
// of the good recipes before it.
TEST_F(ImageGenTest, EveryRecipeIsTriedAndAnyFailureWritesNothing)
{
    // The good recipe is given first, so its picture would already be on disk if the tool wrote
    // each one as soon as it was drawn.
    WriteDiskFile(m_Folder / "good.txt", "output good.png\ncanvas 4 4 #FFFFFF\n");
    WriteDiskFile(m_Folder / "bad.txt", "output bad.png\ncanvas 4 4 #FFFFFF\nblob\n");
    const ToolRun run = RunImageGenTool({"--out-dir", (m_Folder / "out").string(), (m_Folder / "good.txt").string(),
                                         (m_Folder / "bad.txt").string(), (m_Folder / "missing.txt").string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("bad.txt:3: unknown statement 'blob'"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("cannot read recipe '" + (m_Folder / "missing.txt").string()), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("no picture written"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(m_Folder / "out/good.png"));
    EXPECT_FALSE(fs::exists(m_Folder / "out/bad.png"));
    EXPECT_EQ(run.out, "");

    EXPECT_EQ(RunImageGenTool({}).exitCode, 2);
    EXPECT_EQ(RunImageGenTool({"--size", "3", "r.txt"}).exitCode, 2);
}

} // namespace
} // namespace kt::tools::testing
