/*
 * Draws frames through OpenGL into a real window and checks single pixels of the result, so that
 * blending, scaling, clipping, render targets and device recovery are tested along the whole path.
 * A test calls Open with the window size, draws between BeginFrame and EndFrame, then calls Read
 * before looking at Pixel, which answers from the last copy taken. The logical screen is 1024 x
 * 768: in a window of that size one logical unit is one pixel, while in the others the picture is
 * scaled and centred between bars.
 */
#include "GraphicsTestSupport.h"

#include <cmath>

// Frames drawn through OpenGL and read back from the back buffer.
namespace kt::graphics {
namespace {

namespace gpu = platform::gpu;
using test::ColourNear;
using namespace test::colours;

using GlFrameTest = test::GlRendererTest;

TEST_F(GlFrameTest, FilledQuadInEachBlendMode)
{
    Open(1024, 768);
    struct SCase {
        EBlendMode Mode;
        uint32_t Expected;
    };
    // 0x80C86400 over 0xFF204060: alpha 128 / 255.
    const SCase cases[] = {
        {BlendNone, 0xFFC86400u},
        {BlendNormal, 0xFF745230u},
        {BlendAdditive, 0xFF847260u},
    };
    // For red, 200 * 128 / 255 is about 100. BlendNone writes the 200 unscaled; BlendNormal adds
    // 32 * 127 / 255, about 16, for 116 (0x74); BlendAdditive adds the full 32 for 132 (0x84). The
    // tolerance of 2 leaves room for rounding.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Mode);
        ASSERT_TRUE(Renderer->BeginFrame());
        Renderer->FillQuad(core::CQuad(0, 0, 1024, 768), core::CColor(0xFF204060u));
        Renderer->SetBlendMode(c.Mode);
        Renderer->FillQuad(core::CQuad(100, 100, 200, 200), core::CColor(0x80C86400u));
        Renderer->EndFrame();
        Read();
        ASSERT_EQ(m_Width, 1024);
        EXPECT_TRUE(ColourNear(Pixel(200, 200), c.Expected, 2));
        EXPECT_TRUE(ColourNear(Pixel(100, 100), c.Expected, 2));
        EXPECT_TRUE(ColourNear(Pixel(299, 299), c.Expected, 2));
        EXPECT_EQ(Pixel(99, 200), 0xFF204060u);
        EXPECT_EQ(Pixel(300, 200), 0xFF204060u);
    }
}

struct SBarCase {
    const char* Name;
    int Width;
    int Height;
    int Offset;   // bar thickness in pixels
    bool Sides;   // bars left and right (else top and bottom)
};

// GoogleTest finds this through the namespace of SBarCase, so it must stay beside the struct.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const SBarCase& c, std::ostream* out)
{
    *out << c.Name;
}

class GlLetterboxTest : public GlFrameTest, public ::testing::WithParamInterface<SBarCase> {};

// The application fills the bars with quads outside the logical screen; they meet the
// picture exactly at the viewport's edge.
TEST_P(GlLetterboxTest, BarsBesideTheLogicalScreen)
{
    // A 1200 x 600 window fits a 4:3 picture 800 wide, leaving (1200 - 800) / 2 = 200 on each
    // side. A 600 x 800 window fits one 450 high, leaving (800 - 450) / 2 = 175 above and below.
    const SBarCase& c = GetParam();
    Open(c.Width, c.Height);
    const core::CRect viewport = Renderer->GetViewportRect();
    EXPECT_EQ(Host->Viewport, viewport);
    EXPECT_EQ(c.Sides ? viewport.X : viewport.Y, c.Offset);

    ASSERT_TRUE(Renderer->BeginFrame());
    Renderer->FillQuad(core::CQuad(0, 0, 1024, 768), core::CColor(Red));
    Renderer->EndFrame();
    Read();
    // Pixels are taken across the bars, halfway along the other axis, so one set of checks serves
    // both cases. In the wide window the picture spans 200 to 999 and the right bar starts at
    // 1000.
    const int across = c.Sides ? c.Height / 2 : c.Width / 2;
    const auto at = [&](int along) { return c.Sides ? Pixel(along, across) : Pixel(across, along); };
    const int length = c.Sides ? c.Width : c.Height;
    EXPECT_EQ(at(0), Black);
    EXPECT_EQ(at(c.Offset - 1), Black);
    EXPECT_EQ(at(c.Offset), Red);
    EXPECT_EQ(at(length - c.Offset - 1), Red);
    EXPECT_EQ(at(length - c.Offset), Black);

    // The bars as the application draws them.
    ASSERT_TRUE(Renderer->BeginFrame());
    Renderer->FillQuad(core::CQuad(0, 0, 1024, 768), core::CColor(Red));
    const core::CVector2& scale = Renderer->GetAspectScale();
    if (c.Sides) {
        // Turns the bar from pixels into logical units: 200 / 0.78125 is 256. The left quad then
        // starts at -256, which lands on pixel 0, and the right one ends at 1280, which lands on
        // 1200.
        const float s = static_cast<float>(viewport.X) / scale.X;
        Renderer->FillQuad(core::CQuad(-s, 0, s, 768), core::CColor(Green));
        Renderer->FillQuad(core::CQuad(1024, 0, s, 768), core::CColor(Green));
    } else {
        const float s = static_cast<float>(viewport.Y) / scale.Y;
        Renderer->FillQuad(core::CQuad(0, -s, 1024, s), core::CColor(Green));
        Renderer->FillQuad(core::CQuad(0, 768, 1024, s), core::CColor(Green));
    }
    Renderer->EndFrame();
    Read();
    EXPECT_EQ(at(0), Green);
    EXPECT_EQ(at(c.Offset - 1), Green);
    EXPECT_EQ(at(c.Offset), Red);
    EXPECT_EQ(at(length - c.Offset - 1), Red);
    EXPECT_EQ(at(length - c.Offset), Green);
    EXPECT_EQ(at(length - 1), Green);
}

INSTANTIATE_TEST_SUITE_P(WideAndTall, GlLetterboxTest,
                         ::testing::Values(SBarCase{"wide", 1200, 600, 200, true},
                                           SBarCase{"tall", 600, 800, 175, false}),
                         [](const ::testing::TestParamInfo<SBarCase>& info) { return std::string(info.param.Name); });

TEST_F(GlFrameTest, PixelCentresAndTexelsLineUp)
{
    Open(1024, 768);
    // Each texel gets its own colour, so a flip or a shift by one shows up. Texel 5 has red 80,
    // green 175 and blue 35, giving 0xFF50AF23.
    std::vector<uint32_t> texels(16);
    for (int i = 0; i < 16; ++i)
        texels[i] = 0xFF000000u | (uint32_t(i * 16) << 16) | (uint32_t(255 - i * 16) << 8) | uint32_t(i * 7);
    CImage* image = MakeImage(4, 4, texels);
    ASSERT_NE(image, nullptr);

    ASSERT_TRUE(Renderer->BeginFrame());
    Renderer->FillQuad(core::CQuad(10, 10, 1, 1), core::CColor(White));
    Renderer->DrawImage(image, 20, 30, 0, core::CColor());
    // Untextured draws show their vertex colour.
    Renderer->DrawLine(core::CVector2(40, 50.5f), core::CVector2(60, 50.5f), core::CColor(Blue));
    Renderer->EndFrame();
    Read();

    EXPECT_EQ(Pixel(10, 10), White);
    for (const auto& [x, y] : {std::pair{9, 10}, {11, 10}, {10, 9}, {10, 11}})
        EXPECT_EQ(Pixel(x, y), Black) << x << "," << y;
    // Row 0 of the texture is the top row on screen.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(Pixel(20 + x, 30 + y), texels[y * 4 + x]) << x << "," << y;
    }
    EXPECT_EQ(Pixel(19, 30), Black);
    EXPECT_EQ(Pixel(24, 33), Black);
    // The line's y of 50.5 is the centre of pixel row 50, so no rounding between two rows decides
    // where it falls.
    EXPECT_EQ(Pixel(50, 50), Blue);
}

TEST_F(GlFrameTest, ClippedTexturedPolygon)
{
    Open(1024, 768);
    // 2 x 2 blocks: red, green over blue, white.
    const std::vector<uint32_t> texels = {Red, Red, Green, Green, Red, Red, Green, Green,
                                          Blue, Blue, White, White, Blue, Blue, White, White};
    CImage* image = MakeImage(4, 4, texels);
    ASSERT_NE(image, nullptr);

    ASSERT_TRUE(Renderer->BeginFrame());
    // The diamond |dx| + |dy| <= 100 around (200, 200).
    const float half = 100.0f / std::sqrt(2.0f);
    Renderer->PushState();
    Renderer->PushTransform();
    Renderer->MultiplyTransform(core::CMatrix3::RotationAround(3.14159265f / 4, 200, 200));
    // The clip is taken under the transform in force at this call: a square of half side 70.7
    // turned by 45 degrees has its corners 100 from the centre. Popping the transform afterwards
    // leaves the clip turned while the image is drawn upright.
    Renderer->SetClipRect(core::CRectF(200 - half, 200 - half, 2 * half, 2 * half));
    Renderer->PopTransform();
    Renderer->DrawImageStretched(image, core::CRectF(100, 100, 200, 200), 0, core::CColor());
    Renderer->PopState();
    Renderer->FillQuad(core::CQuad(400, 100, 10, 10), core::CColor(White)); // no clip after the pop
    Renderer->EndFrame();
    Read();

    EXPECT_EQ(Pixel(160, 160), Red);
    EXPECT_EQ(Pixel(240, 160), Green);
    EXPECT_EQ(Pixel(160, 240), Blue);
    EXPECT_EQ(Pixel(240, 240), White);
    // These lie inside the stretched image but outside the diamond: for (125, 125) the distances
    // add up to 75 + 75 = 150, over the limit of 100.
    for (const auto& [x, y] : {std::pair{110, 110}, {125, 125}, {290, 110}, {110, 290}, {290, 290}})
        EXPECT_EQ(Pixel(x, y), Black) << x << "," << y;
    // At 96 from the centre these are just inside the diamond's corners, on the seam between two
    // colours, so which colour appears is left open.
    for (const auto& [x, y] : {std::pair{200, 104}, {104, 200}, {296, 200}, {200, 296}})
        EXPECT_NE(Pixel(x, y), Black) << x << "," << y;
    EXPECT_EQ(Pixel(405, 105), White);
}

TEST_F(GlFrameTest, RenderTargetKeepsRowsTheWayTheyAreDrawn)
{
    Open(1024, 768);
    CTexture* target = CTextureManager::Instance().CreateRenderTargetTexture(64, 64);
    ASSERT_NE(target, nullptr);
    Images.push_back(std::make_unique<CImage>());
    CImage* image = Images.back().get();
    image->CreateForTexture(target);

    ASSERT_TRUE(Renderer->BeginFrame());
    Renderer->SetRenderTarget(target);
    Renderer->FillQuad(core::CQuad(0, 0, 64, 32), core::CColor(Red));
    Renderer->FillQuad(core::CQuad(0, 32, 64, 32), core::CColor(Blue));
    Renderer->SetRenderTarget(nullptr);
    Renderer->DrawImage(image, 300, 300, 0, core::CColor());
    Renderer->EndFrame();
    Read();
    EXPECT_EQ(Pixel(300, 300), Red);
    EXPECT_EQ(Pixel(363, 331), Red);
    EXPECT_EQ(Pixel(300, 332), Blue);
    EXPECT_EQ(Pixel(363, 363), Blue);
    EXPECT_EQ(Pixel(364, 300), Black);

    // Read straight from the texture: its first row is the top.
    std::shared_ptr<gpu::CSurface> surface;
    // Drawing the target to the screen could hide two flips that cancel out. OpenGL counts rows
    // from the bottom, so the texture's own first and last rows are checked as well.
    ASSERT_FALSE(gpu::Failed(target->GetDeviceTexture()->GetSurfaceLevel(0, surface)));
    uint32_t rows[2] = {};
    gpu::CDevice* device = CDirect3DDevice::Instance().GetDevice();
    ASSERT_FALSE(gpu::Failed(device->ReadPixels(*surface, 5, 0, 1, 1, &rows[0])));
    ASSERT_FALSE(gpu::Failed(device->ReadPixels(*surface, 5, 63, 1, 1, &rows[1])));
    EXPECT_EQ(rows[0], Red);
    EXPECT_EQ(rows[1], Blue);
}

TEST_F(GlFrameTest, ForcedLostDeviceIsRecovered)
{
    Open(1024, 768);
    const std::vector<uint32_t> texels(16, Green);
    CImage* image = MakeImage(4, 4, texels);
    ASSERT_NE(image, nullptr);
    CTexture* target = CTextureManager::Instance().CreateRenderTargetTexture(32, 32);
    ASSERT_NE(target, nullptr);
    // No image refers to the target until after the recovery, so the test holds a reference of its
    // own, paired with the Release at the end.
    target->AddRef();

    ASSERT_TRUE(Renderer->BeginFrame());
    Renderer->FillQuad(core::CQuad(0, 0, 100, 100), core::CColor(Red));
    Renderer->EndFrame();

    gpu::CDevice* device = CDirect3DDevice::Instance().GetDevice();
    // While the device is reported lost, BeginFrame refuses the frame and nothing may be drawn.
    // Once it is reported as not reset, the next BeginFrame recovers it and succeeds.
    device->ForceCooperativeLevel(gpu::ResultDeviceLost);
    EXPECT_FALSE(Renderer->BeginFrame());
    EXPECT_FALSE(Renderer->BeginFrame());
    device->ForceCooperativeLevel(gpu::ResultDeviceNotReset);
    ASSERT_TRUE(Renderer->BeginFrame());
    EXPECT_EQ(device->TestCooperativeLevel(), gpu::ResultOk);

    // The managed texture kept its texels; the render target comes back and draws.
    Renderer->DrawImageStretched(image, core::CRectF(0, 0, 50, 50), 0, core::CColor());
    Renderer->SetRenderTarget(target);
    Renderer->FillQuad(core::CQuad(0, 0, 32, 32), core::CColor(Blue));
    Renderer->SetRenderTarget(nullptr);
    CImage targetImage;
    targetImage.CreateForTexture(target);
    Renderer->DrawImage(&targetImage, 60, 60, 0, core::CColor());
    Renderer->EndFrame();
    Read();
    EXPECT_EQ(Pixel(25, 25), Green);
    EXPECT_EQ(Pixel(75, 75), Blue);
    EXPECT_EQ(Pixel(95, 95), Black); // the frame before the loss is gone
    // The image lets go of the texture while the test's reference still holds it, so the image's
    // destructor, which runs after the Release, no longer refers to it.
    targetImage.SetTexture(nullptr);
    target->Release();
}

TEST_F(GlFrameTest, CaptureOfALogicalRectangle)
{
    Open(1200, 600); // scale 0.78125, bars of 200
    ASSERT_TRUE(Renderer->BeginFrame());
    Renderer->FillQuad(core::CQuad(512, 0, 512, 768), core::CColor(Blue));
    Renderer->EndFrame();
    std::unique_ptr<uint32_t[]> pixels;
    int width = 0, height = 0;
    // Logical x 256 to 768 is 512 * 0.78125 = 400 pixels, starting at window column 400. The blue
    // begins at logical 512, window column 600, and so at column 200 of the capture. Of the 1000
    // rows asked for, the 768 that exist give 600 pixels.
    ASSERT_TRUE(Renderer->CaptureScreen(pixels, width, height, core::CRect(256, 0, 512, 1000)));
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 600); // cut to the logical screen
    EXPECT_EQ(pixels[0], Black);
    EXPECT_EQ(pixels[199], Black);
    EXPECT_EQ(pixels[200], Blue);
    EXPECT_EQ(pixels[size_t(599) * 400 + 399], Blue);
}

} // namespace
} // namespace kt::graphics
