#include "TextureTestSupport.h"

#include "graphics/Sprite.h"
#include "core/diag/UnreadableFiles.h"
#include "graphics/UnreadablePictures.h"

// Sprites of declared images, loaded from their PNG files when first drawn, drawn
// through OpenGL and read back.
namespace kt::graphics {
namespace {

using test::ColourNear;
using namespace test::colours;

class GlSpriteTest : public test::GlRendererTest {
protected:
    void TearDown() override
    {
        Files.reset();
        GlRendererTest::TearDown();
    }

    std::unique_ptr<test::CDeclaredTextures> Files;
};

TEST_F(GlSpriteTest, NineGridAndAnimatedSpritesFromDeclaredImages)
{
    Open(1024, 768);
    Files = std::make_unique<test::CDeclaredTextures>();
    // A 6 x 6 frame: a 2-pixel red border with a blue top-left corner and a green middle.
    std::vector<uint32_t> frame(36, Red);
    for (int y = 2; y < 4; ++y)
        for (int x = 2; x < 4; ++x)
            frame[y * 6 + x] = Green;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            frame[y * 6 + x] = Blue;
    Files->Write("ui/frame.png", test::ArgbPng(6, 6, frame));
    // Two 4 x 4 animation frames side by side: yellow, then green.
    std::vector<uint32_t> strip(32);
    for (int i = 0; i < 32; ++i)
        strip[i] = i % 8 < 4 ? Yellow : Green;
    Files->Write("ui/strip.png", test::ArgbPng(8, 4, strip));
    ASSERT_TRUE(Files->Declare("<surfaces>" + test::SurfaceXml("ui/frame.png", 6, 6) +
                               test::SurfaceXml("ui/strip.png", 8, 4) + "</surfaces><group id=\"ui\">" +
                               test::ImageXml("frame", "ui/frame.png", 6, 6) +
                               "<image id=\"blink\" path=\"ui/strip.png\" cols=\"2\" rows=\"1\" anim_type=\"loop\" "
                               "frame_delay=\"100\"/></group>"));

    CSprite box("frame");
    ASSERT_NE(box.GetImage(), nullptr);
    EXPECT_EQ(box.GetImage()->GetTexture()->PeekDeviceTexture(), nullptr); // not loaded before drawing
    box.SetFlags(CSprite::FlagNineGrid);
    box.SetRect(100, 100, 60, 40);
    CSprite blink("blink");
    ASSERT_TRUE(blink.IsAnimated());
    EXPECT_EQ(blink.GetSize(), core::CPoint(4, 4));
    blink.SetScale(4.0f);
    blink.SetRect(300, 100, 0, 0);
    CSprite later(blink);
    later.SetElapsed(150);
    later.SetTransform(core::CMatrix3::Translation(40, 0));
    later.SetColor(core::CColor(0xFF808080u));

    ASSERT_TRUE(Renderer->BeginFrame());
    box.Draw(*Renderer);
    blink.Draw(*Renderer);
    later.Draw(*Renderer);
    Renderer->EndFrame();
    Read();

    // Corners keep their 2 x 2 pixels; the border and middle repeat in between.
    EXPECT_EQ(Pixel(100, 100), Blue);
    EXPECT_EQ(Pixel(101, 101), Blue);
    EXPECT_EQ(Pixel(102, 100), Red);
    EXPECT_EQ(Pixel(158, 100), Red);
    EXPECT_EQ(Pixel(159, 139), Red);
    EXPECT_EQ(Pixel(100, 138), Red);
    for (const auto& [x, y] : {std::pair{102, 102}, {130, 120}, {157, 137}, {103, 137}})
        EXPECT_EQ(Pixel(x, y), Green) << x << "," << y;
    for (const auto& [x, y] : {std::pair{99, 100}, {160, 120}, {130, 140}, {130, 99}})
        EXPECT_EQ(Pixel(x, y), Black) << x << "," << y;

    // Frame 0 at 16 x 16, and the copy 150 ms in (frame 1), moved and darkened.
    EXPECT_TRUE(ColourNear(Pixel(308, 108), Yellow, 1));
    EXPECT_TRUE(ColourNear(Pixel(348, 108), 0xFF008000u, 1));
    EXPECT_EQ(Pixel(320, 108), Black);
    EXPECT_EQ(Pixel(308, 117), Black);
}

// A picture whose file cannot be read shows nothing, whatever is wrong with it: empty
// (so it could not even be measured), cut short as PNG or JPEG, or missing. A readable one
// beside them shows that the frame was drawn.
TEST_F(GlSpriteTest, AnUnreadablePictureDrawsNothing)
{
    Open(1024, 768);
    Files = std::make_unique<test::CDeclaredTextures>();
    core::SetUnreadableFileTeller([](const std::string&) {});
    Files->Write("empty.png", {});
    Files->Write("cut.png", test::CutPng(64, 64));
    const test::Bytes jpeg = test::NoisyJpeg(false);
    Files->Write("cut.jpg", test::Bytes(jpeg.begin(), jpeg.begin() + long(jpeg.size() / 2)));
    Files->Write("whole.png", test::SolidPng(64, 64, Red));
    const char* const names[] = {"empty", "cut", "cutjpg", "gone", "whole"};
    const char* const files[] = {"empty.png", "cut.png", "cut.jpg", "gone.png", "whole.png"};
    std::string surfaces = "<surfaces>";
    std::string images = "<group id=\"g\">";
    for (int i = 0; i < 5; ++i) {
        // Without a size the file gives it, as the declaration tool reads it.
        surfaces += std::string("<surface path=\"") + files[i] + "\"/>";
        images += std::string("<image id=\"") + names[i] + "\" path=\"" + files[i] + "\"/>";
    }
    ASSERT_TRUE(Files->Declare(surfaces + "</surfaces>" + images + "</group>"));
    for (int frame = 0; frame < 2; ++frame) { // the first draw loads the files
        ASSERT_TRUE(Renderer->BeginFrame());
        Renderer->Clear(core::CColor(Black));
        for (int i = 0; i < 5; ++i)
            Renderer->DrawImageStretched(CTextureManager::Instance().FindImage(names[i]),
                                         core::CRectF(100.0f + 100 * i, 100, 64, 64), 0, core::CColor());
        Renderer->EndFrame();
        Read();
        for (int i = 0; i < 4; ++i) {
            for (const auto& [x, y] : {std::pair{101, 101}, {132, 132}, {162, 162}})
                EXPECT_EQ(Pixel(x + 100 * i, y), Black) << names[i] << " in frame " << frame << " at " << x << "," << y;
        }
        EXPECT_EQ(Pixel(532, 132), Red) << frame;
    }
    core::SetUnreadableFileTeller(nullptr);
}

} // namespace
} // namespace kt::graphics
