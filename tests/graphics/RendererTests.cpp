/*
 * Runs the renderer on a null device and checks what reaches the device and the host: device loss,
 * resets and mode requests first, then the vertices of shapes and images. A draw test opens a
 * frame with BeginFrame, makes its calls, and flushes before it reads the recorded draws, because
 * pending vertices are handed over by Flush. State set on the renderer, such as the current colour
 * or clip rectangle, affects the calls after it, so the order of lines inside a test matters.
 * Expected positions are usually the requested ones minus 0.5, the shift to pixel centres.
 */
#include "GraphicsTestSupport.h"

#include "graphics/PixelShader.h"

#include <cmath>

namespace kt::graphics {
namespace {

namespace gpu = platform::gpu;
using test::NullRendererTest;

// A texture record with an image over it, freed with the fixture.
class RendererDrawTest : public NullRendererTest {
protected:
    // The format is set on the record after the pool has created it, so a test can ask for a
    // format that the device cannot take. The returned pointer stays valid while more images are
    // added, since the vector holds unique_ptrs and growing it moves those, not the images.
    CImage* MakeImage(int width, int height, int format = 1)
    {
        CTexture* texture = CTextureManager::Instance().GetPool().CreateTexture(width, height, 0);
        texture->SetFormat(static_cast<uint8_t>(format));
        m_Images.push_back(std::make_unique<CImage>());
        m_Images.back()->CreateForTexture(texture);
        return m_Images.back().get();
    }
    void TearDown() override
    {
        // The images go before the base fixture is torn down, so that none of them still refers to
        // a texture while the base takes its own things apart.
        m_Images.clear();
        NullRendererTest::TearDown();
    }
    // The vertices drawn this frame, in order, as one list.
    std::vector<CVertex> Frame()
    {
        // Flush comes first so that vertices still waiting in a batch are counted. Nothing is
        // cleared here: a second call in the same frame returns the earlier vertices again.
        Renderer->Flush();
        std::vector<CVertex> all;
        for (const auto& draw : Draws())
            all.insert(all.end(), draw.Vertices.begin(), draw.Vertices.end());
        return all;
    }

private:
    std::vector<std::unique_ptr<CImage>> m_Images;
};

TEST_F(NullRendererTest, LostDeviceSkipsFramesUntilItCanBeReset)
{
    gpu::CDevice* device = Device();
    // The counter is compared with this starting value because the fixture may already have reset
    // the device while setting up.
    const uint64_t resets = device->GetStats().Resets;
    device->ForceCooperativeLevel(gpu::ResultDeviceLost);
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_FALSE(Renderer->BeginFrame());
    EXPECT_TRUE(Renderer->IsDeviceLost());
    EXPECT_EQ(device->GetStats().Resets, resets); // nothing tried while lost

    // This state means that the device can be reset now. BeginFrame does the reset itself and then
    // succeeds, so callers need only keep trying once per frame.
    device->ForceCooperativeLevel(gpu::ResultDeviceNotReset);
    ASSERT_TRUE(Renderer->BeginFrame());
    EXPECT_EQ(Device(), device); // reset in place
    EXPECT_EQ(device->GetStats().Resets, resets + 1);
    EXPECT_FALSE(Renderer->IsDeviceLost());
    Renderer->FillQuad(core::CQuad(0, 0, 10, 10), core::CColor(0xFFFFFFFFu));
    EXPECT_TRUE(Renderer->EndFrame());
    // One quad gives one draw call; the frames refused above added none.
    EXPECT_EQ(device->GetStats().DrawCalls, 1u);

    // A second good frame must not reset again: the count stays at one above the start.
    ASSERT_TRUE(Renderer->BeginFrame());
    EXPECT_EQ(device->GetStats().Resets, resets + 1);
    Renderer->EndFrame();
}

TEST_F(NullRendererTest, DisplayChangeInFullScreenSwitchesTheModeAgain)
{
    ASSERT_TRUE(Renderer->SetMode(true, true, 1280, 1024));
    Device()->SetRecording(true);
    ASSERT_TRUE(Renderer->BeginFrame());
    Renderer->EndFrame();

    // The false passed to RequestModeRestore comes out below as Colour32 false in the host's
    // request. The renderer does not switch by itself: BeginFrame fails, drops the device and asks
    // the host once.
    Device()->NotifyDisplayChanged();
    Renderer->RequestModeRestore(false);
    EXPECT_FALSE(Renderer->BeginFrame()); // the device went; the application switches the mode
    ASSERT_EQ(Host.ModeRequests.size(), 1u);
    EXPECT_TRUE(Host.ModeRequests[0].Fullscreen);
    EXPECT_FALSE(Host.ModeRequests[0].Colour32);
    // The full-screen request carries width 0, that is no size, unlike the windowed one in the
    // next test, which names 800 x 600.
    EXPECT_EQ(Host.ModeRequests[0].Width, 0);
    EXPECT_EQ(CDirect3DDevice::Instance().GetDevice(), nullptr);

    // The application's switch ends in SetMode; a fresh device follows.
    ASSERT_TRUE(Renderer->SetMode(true, false, 1280, 1024));
    ASSERT_NE(Device(), nullptr);
    EXPECT_TRUE(Renderer->BeginFrame());
    Renderer->EndFrame();
}

TEST_F(NullRendererTest, DisplayChangeWhileWindowedIsNoLoss)
{
    Device()->NotifyDisplayChanged();
    EXPECT_EQ(Device()->TestCooperativeLevel(), gpu::ResultOk);

    Renderer->RequestModeRestore(true);
    // Called twice on purpose: the first call uses up the pending request, so the host still hears
    // of it once.
    Renderer->RestoreLostFullscreen();
    Renderer->RestoreLostFullscreen();
    ASSERT_EQ(Host.ModeRequests.size(), 1u);
    EXPECT_FALSE(Host.ModeRequests[0].Fullscreen);
    EXPECT_TRUE(Host.ModeRequests[0].Colour32);
    EXPECT_EQ(Host.ModeRequests[0].Width, 800);
    EXPECT_EQ(Host.ModeRequests[0].Height, 600);
}

TEST_F(NullRendererTest, UnchangedModeDoesNothing)
{
    const uint64_t resets = Device()->GetStats().Resets;
    // These are the values the fixture's mode already has, so SetMode reports success without
    // touching the device. The unchanged reset count proves it.
    EXPECT_TRUE(Renderer->SetMode(false, true, 1024, 768));
    EXPECT_EQ(Device()->GetStats().Resets, resets);
}

TEST_F(NullRendererTest, ViewportAndScaleReachTheHost)
{
    Renderer->SetKeepAspect(true);
    // The smaller of 1920 / 1024 = 1.875 and 1080 / 768 = 1.40625 is used for both axes. The
    // picture is then 1024 * 1.40625 = 1440 wide, which leaves bars of (1920 - 1440) / 2 = 240 at
    // the sides.
    ASSERT_TRUE(Renderer->SetMode(false, true, 1920, 1080));
    EXPECT_EQ(Host.Viewport, core::CRect(240, 0, 1440, 1080));
    EXPECT_FLOAT_EQ(Host.Scale.X, 1.40625f);
    EXPECT_EQ(Renderer->GetViewportRect(), Host.Viewport);
}

TEST_F(NullRendererTest, RenderTargetsSurviveAResetAndComeBackEmpty)
{
    CTexture* target = CTextureManager::Instance().CreateRenderTargetTexture(64, 64);
    ASSERT_NE(target, nullptr);
    // The test's own reference keeps the record alive across the reset; the Release at the end
    // matches it.
    target->AddRef();
    const uint64_t resets = Device()->GetStats().Resets;
    ASSERT_TRUE(Renderer->InitGraphics()); // releases the render target before the reset
    EXPECT_EQ(Device()->GetStats().Resets, resets + 1);
    EXPECT_EQ(Device()->TestCooperativeLevel(), gpu::ResultOk);
    // Peek has to come before Get. Peek reports the device texture as it is, here gone with the
    // reset, while GetDeviceTexture makes a new one.
    EXPECT_EQ(target->PeekDeviceTexture(), nullptr);
    EXPECT_NE(target->GetDeviceTexture(), nullptr);
    target->Release();
}

TEST_F(NullRendererTest, CaptureNeedsReadableBackBuffer)
{
    std::unique_ptr<uint32_t[]> pixels;
    // Starting from -1 shows that the failing call itself writes the 0 checked below.
    int width = -1, height = -1;
    EXPECT_FALSE(Renderer->CaptureScreen(pixels, width, height, core::CRect()));
    EXPECT_EQ(pixels, nullptr);
    EXPECT_EQ(width, 0);
}

TEST_F(RendererDrawTest, InvisibleColoursDrawNothing)
{
    ASSERT_TRUE(Renderer->BeginFrame());
    Renderer->FillQuad(core::CQuad(0, 0, 10, 10), core::CColor(0x00FFFFFFu));
    // From here the current colour has alpha 0, so even the opaque white passed to the next two
    // calls comes out invisible.
    Renderer->SetColor(core::CColor(0x00FFFFFFu));
    Renderer->FillQuad(core::CQuad(0, 0, 10, 10), core::CColor(0xFFFFFFFFu));
    Renderer->DrawImage(MakeImage(8, 8), 0, 0, 0, core::CColor(0xFFFFFFFFu));
    EXPECT_TRUE(Frame().empty());
}

TEST_F(RendererDrawTest, ShapesTakeTheProductOfTheirColourAndTheCurrentOne)
{
    ASSERT_TRUE(Renderer->BeginFrame());
    Renderer->SetColor(core::CColor(0xFF808080u));
    // The quad is left, top, width, height, so its right edge is 10 + 30 = 40 and its bottom 20 +
    // 40 = 60 before the half-pixel shift.
    Renderer->FillQuad(core::CQuad(10, 20, 30, 40), core::CColor(0x80FF8040u));
    const std::vector<CVertex> v = Frame();
    ASSERT_EQ(v.size(), 6u);
    // Channel by channel, with 0xFF as one: alpha 0x80 * 0xFF gives 0x80, red 0xFF * 0x80 gives
    // 0x80, green 0x80 * 0x80 gives 0x40, blue 0x40 * 0x80 gives 0x20.
    EXPECT_EQ(v[0].Diffuse, 0x80804020u);
    // (P0, P1, P2), (P0, P2, P3), moved to pixel centres; z 0, rhw 1, no texture.
    const float expected[6][2] = {{9.5f, 19.5f}, {39.5f, 19.5f}, {39.5f, 59.5f},
                                  {9.5f, 19.5f}, {39.5f, 59.5f}, {9.5f, 59.5f}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(v[i].X, expected[i][0]);
        EXPECT_EQ(v[i].Y, expected[i][1]);
        EXPECT_EQ(v[i].Z, 0.0f);
        EXPECT_EQ(v[i].Rhw, 1.0f);
        EXPECT_EQ(v[i].Specular, 0u);
    }
    EXPECT_EQ(Draws().back().Texture, nullptr);
}

TEST_F(RendererDrawTest, ImagesInOpaqueWhiteTakeTheCurrentColour)
{
    ASSERT_TRUE(Renderer->BeginFrame());
    Renderer->SetColor(core::CColor(0x80402010u));
    Renderer->DrawImage(MakeImage(8, 8), 0, 0, 0, core::CColor(0xFFFFFFFFu));
    const std::vector<CVertex> v = Frame();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[0].Diffuse, 0x80402010u);
    EXPECT_NE(Draws().back().Texture, nullptr);
}

TEST_F(RendererDrawTest, FilledQuadIsClampedToTheScreen)
{
    ASSERT_TRUE(Renderer->BeginFrame());
    // The edges lie at -100, -50, 1900 and 1950, so each side of the 1024 x 768 screen is overrun.
    Renderer->FillQuad(core::CQuad(-100, -50, 2000, 2000), core::CColor(0xFF000000u));
    for (const CVertex& v : Frame()) {
        EXPECT_GE(v.X, 0.0f);
        EXPECT_LE(v.X, 1024.0f);
        EXPECT_GE(v.Y, 0.0f);
        EXPECT_LE(v.Y, 768.0f);
    }
}

TEST_F(RendererDrawTest, RectangleOutlineIsFourLines)
{
    ASSERT_TRUE(Renderer->BeginFrame());
    Renderer->DrawRect(core::CRectF(10, 20, 30, 40), core::CColor(0xFFFFFFFFu));
    // Flushed by hand instead of through Frame(), because the primitive type is needed as well and
    // Frame() keeps just the vertices.
    Renderer->Flush();
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Draws()[0].Type, EPrimitiveType::LineList);
    const std::vector<CVertex> v = Draws()[0].Vertices;
    // A line list shares no vertices between lines, so the four sides need 4 * 2 = 8 and each
    // corner appears twice.
    ASSERT_EQ(v.size(), 8u);
    // (P0, P3), (P1, P0), (P2, P1), (P3, P2)
    const float expected[8][2] = {{10, 20}, {10, 60}, {40, 20}, {10, 20}, {40, 60}, {40, 20}, {10, 60}, {40, 60}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(v[i].X, expected[i][0] - 0.5f);
        EXPECT_EQ(v[i].Y, expected[i][1] - 0.5f);
    }
}

TEST_F(RendererDrawTest, FramePastTheCountDrawsFrameZero)
{
    CImage* image = MakeImage(64, 32);
    CImageInfo* frames = CImageInfo::Allocate(2);
    frames->FrameWidth = 64;
    frames->FrameHeight = 32;
    // Frame rectangles are left, top, right, bottom as fractions of the texture: frame 0 is the
    // left half, frame 1 the right.
    frames->GetFrameRects()[0] = {0.0f, 0.0f, 0.5f, 1.0f};
    frames->GetFrameRects()[1] = {0.5f, 0.0f, 1.0f, 1.0f};
    image->SetInfo(frames, true);
    ASSERT_TRUE(Renderer->BeginFrame());
    Renderer->DrawImage(image, 0, 0, 1, core::CColor());
    Renderer->DrawImage(image, 0, 0, 7, core::CColor());
    Renderer->DrawImage(image, 0, 0, -1, core::CColor());
    const std::vector<CVertex> v = Frame();
    ASSERT_EQ(v.size(), 18u);
    // Each image takes six vertices, so indices 0, 6 and 12 are the top-left corners of the three
    // draws. Frame 1 starts at U 0.5; 7 and -1 both fall back to frame 0 at U 0.
    EXPECT_EQ(v[0].U, 0.5f);
    EXPECT_EQ(v[6].U, 0.0f);
    EXPECT_EQ(v[12].U, 0.0f);
    EXPECT_EQ(v[1].U, 1.0f); // top right of frame 1
}

TEST_F(RendererDrawTest, NineGridRepeatsTheMiddleAndCropsTheRest)
{
    CImage* image = MakeImage(60, 60);
    ASSERT_TRUE(Renderer->BeginFrame());
    Renderer->DrawImageNineGrid(image, core::CRectF(100, 100, 70, 60), 0, core::CColor());
    const std::vector<CVertex> v = Frame();
    ASSERT_EQ(v.size(), 12u * 6u);
    struct SCell {
        float X, W, U0, U1;
    };
    // A 60-pixel source has cells of 20. Of the 70 pixels across, the corners take 40 and leave
    // 30: one whole repeat of 20 and a rest of 10. The rest is cropped, not squeezed, so it covers
    // half the middle third and ends at U 1/3 + 1/6 = 0.5.
    const SCell columns[4] = {{100, 20, 0, 1 / 3.0f},
                              {120, 20, 1 / 3.0f, 2 / 3.0f},
                              {140, 10, 1 / 3.0f, 0.5f},
                              {150, 20, 2 / 3.0f, 1}};
    // The same struct serves for rows, with X and W standing for top and height, and U0 and U1 for
    // V. Down the 60 pixels the middle fits exactly once, so there is no cropped row.
    const SCell rows[3] = {{100, 20, 0, 1 / 3.0f}, {120, 20, 1 / 3.0f, 2 / 3.0f}, {140, 20, 2 / 3.0f, 1}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            SCOPED_TRACE(::testing::Message() << "row " << r << " column " << c);
            const CVertex* cell = &v[(r * 4 + c) * 6];
            // (TL, TR, BL), (BL, TR, BR)
            EXPECT_NEAR(cell[0].X, columns[c].X - 0.5f, 1e-4f);
            EXPECT_NEAR(cell[1].X, columns[c].X + columns[c].W - 0.5f, 1e-4f);
            EXPECT_NEAR(cell[0].Y, rows[r].X - 0.5f, 1e-4f);
            EXPECT_NEAR(cell[2].Y, rows[r].X + rows[r].W - 0.5f, 1e-4f);
            EXPECT_NEAR(cell[0].U, columns[c].U0, 1e-5f);
            EXPECT_NEAR(cell[1].U, columns[c].U1, 1e-5f);
            EXPECT_NEAR(cell[0].V, rows[r].U0, 1e-5f);
            EXPECT_NEAR(cell[2].V, rows[r].U1, 1e-5f);
        }
    }
}

TEST_F(RendererDrawTest, NineGridOfTheSourceSizeIsOneRectangle)
{
    CImage* image = MakeImage(60, 60);
    ASSERT_TRUE(Renderer->BeginFrame());
    Renderer->DrawImageNineGrid(image, core::CRectF(0, 0, 60, 60), 0, core::CColor());
    Renderer->DrawImageNineGrid(image, core::CRectF(0, 0, 50, 90), 0, core::CColor()); // narrower: stretched
    // Six vertices for each call. The second is taller than the source but narrower, and that is
    // enough to give up the grid.
    EXPECT_EQ(Frame().size(), 12u);
}

TEST_F(RendererDrawTest, SourceRectanglesBecomeTexelUvs)
{
    CImage* image = MakeImage(128, 64);
    ASSERT_TRUE(Renderer->BeginFrame());
    // In the 128 x 64 texture this spans U 32/128 = 0.25 to 96/128 = 0.75 and V 16/64 = 0.25 to
    // 48/64 = 0.75. Vertex 5 is the bottom-right corner.
    Renderer->DrawImageRegionAt(image, 10, 10, core::CShortRect(core::CRect(32, 16, 64, 32)), core::CColor());
    Renderer->DrawImageRegion(image, core::CRectF(0, 0, 5, 5), core::CShortRect(), core::CColor()); // whole frame
    const std::vector<CVertex> v = Frame();
    ASSERT_EQ(v.size(), 12u);
    EXPECT_EQ(v[0].U, 0.25f);
    EXPECT_EQ(v[0].V, 0.25f);
    EXPECT_EQ(v[5].U, 0.75f);
    EXPECT_EQ(v[5].V, 0.75f);
    EXPECT_EQ(v[5].X, 10 + 64 - 0.5f); // at the source's own size
    EXPECT_EQ(v[11].U, 1.0f);
}

TEST_F(RendererDrawTest, QuadIsAFanAroundItsCentre)
{
    CImage* image = MakeImage(16, 16);
    ASSERT_TRUE(Renderer->BeginFrame());
    Renderer->DrawImageQuad(image, core::CQuad(0, 0, 100, 100), 0, core::CColor());
    const std::vector<CVertex> v = Frame();
    ASSERT_EQ(v.size(), 12u);
    // Four triangles, each starting with the centre: (50, 50) less half a pixel, at texture
    // coordinate 0.5.
    for (int t = 0; t < 4; ++t) {
        EXPECT_EQ(v[t * 3].X, 49.5f);
        EXPECT_EQ(v[t * 3].U, 0.5f);
    }
    EXPECT_EQ(v[1].X, -0.5f); // (C, P0, P3)
    EXPECT_EQ(v[2].Y, 99.5f);
}

TEST_F(RendererDrawTest, TextureWithoutDeviceFormatDrawsUntextured)
{
    // The capture has to exist before the draw, since the texture is loaded, and the message
    // logged, while drawing.
    test::CLogCapture log;
    CImage* image = MakeImage(16, 16, 8); // a PVR-only format
    ASSERT_TRUE(Renderer->BeginFrame());
    Renderer->DrawImage(image, 0, 0, 0, core::CColor());
    // The image keeps its place as a plain quad: six vertices, but no texture bound and no texture
    // memory counted.
    ASSERT_EQ(Frame().size(), 6u);
    EXPECT_EQ(Draws().back().Texture, nullptr);
    EXPECT_TRUE(log.Contains("unknown format for windows texture: 8"));
    EXPECT_EQ(image->GetTexture()->GetMemorySize(), 0u);
}

TEST_F(RendererDrawTest, NoImageOrNoTextureDrawsNothing)
{
    CImage empty;
    ASSERT_TRUE(Renderer->BeginFrame());
    Renderer->DrawImage(nullptr, 0, 0, 0, core::CColor());
    Renderer->DrawImage(&empty, 0, 0, 0, core::CColor());
    Renderer->DrawNineGrid(&empty, core::CRectF(0, 0, 10, 10), CUvRect{0, 0, 1, 1}, core::CColor());
    EXPECT_TRUE(Frame().empty());
}

TEST_F(RendererDrawTest, TextureLoadsOnlyWhenSomethingIsDrawn)
{
    CImage* image = MakeImage(16, 16);
    ASSERT_TRUE(Renderer->BeginFrame());
    // The image at (200, 200) lies wholly outside this clip, so the draw ends before its texture
    // is asked for. PeekDeviceTexture checks that without loading it.
    Renderer->SetClipRect(core::CRectF(0, 0, 100, 100));
    Renderer->DrawImage(image, 200, 200, 0, core::CColor());
    EXPECT_EQ(image->GetTexture()->PeekDeviceTexture(), nullptr);
    Renderer->DrawImage(image, 50, 50, 0, core::CColor());
    EXPECT_NE(image->GetTexture()->PeekDeviceTexture(), nullptr);
}

TEST_F(RendererDrawTest, OnlyRenderTargetTexturesBecomeTargets)
{
    CImage* plain = MakeImage(16, 16);
    ASSERT_TRUE(Renderer->BeginFrame());
    // A texture not created as a render target is refused, and drawing stays on the back buffer,
    // recorded as a null target.
    Renderer->SetRenderTarget(plain->GetTexture());
    Renderer->FillQuad(core::CQuad(0, 0, 4, 4), core::CColor());
    Renderer->Flush();
    EXPECT_EQ(Draws().back().Target, nullptr);

    CTexture* target = CTextureManager::Instance().CreateRenderTargetTexture(16, 16);
    ASSERT_NE(target, nullptr);
    target->AddRef();
    Renderer->SetRenderTarget(target);
    Renderer->FillQuad(core::CQuad(0, 0, 4, 4), core::CColor());
    Renderer->Flush();
    EXPECT_EQ(Draws().back().Target, target->PeekDeviceTexture().get());
    // The target is taken off the device before the test lets go of its reference, so no draw can
    // still be directed at it.
    Renderer->SetRenderTarget(nullptr);
    Renderer->EndFrame();
    target->Release();
}

TEST_F(RendererDrawTest, ClipRegionAppliesToEveryDrawUntilPopped)
{
    ASSERT_TRUE(Renderer->BeginFrame());
    Renderer->PushState();
    Renderer->SetClipRect(core::CRectF(0, 0, 50, 50));
    Renderer->FillQuad(core::CQuad(100, 100, 10, 10), core::CColor());
    Renderer->DrawLine(core::CVector2(60, 60), core::CVector2(90, 90), core::CColor());
    EXPECT_TRUE(Frame().empty());
    Renderer->PopState();
    Renderer->FillQuad(core::CQuad(100, 100, 10, 10), core::CColor());
    // Frame() covers everything since BeginFrame, so six vertices here also confirm that the
    // clipped quad and line left nothing behind.
    EXPECT_EQ(Frame().size(), 6u);
}

} // namespace
} // namespace kt::graphics
