/*
 * Runs the graphics device through its rules and its picture. DeviceTest is repeated for the null
 * and the OpenGL backend and covers what they share: locking, resets, device loss, scenes,
 * statistics and queries. GlDeviceTest then draws small shapes with the OpenGL backend and checks
 * pixels read back from the device or from the screen. In both fixtures SetUp makes the CGpu and
 * then the device on a window, and TearDown lets the device go before the window. Where no OpenGL
 * window can be made, the tests that need one are skipped.
 */
#include "platform/gpu/Device.h"
#include "platform/gpu/Gpu.h"
#include "platform/gpu/NullDevice.h"
#include "platform/gpu/PresentedFrame.h"
#include "platform/window/BoxInputPause.h"
#include "platform/window/Window.h"
#include "tests/platform/XServerInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <cstring>
#include <thread>
#include <vector>

namespace kt::platform::gpu {

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EBackend and outside the unnamed one.
void PrintTo(EBackend backend, std::ostream* out)
{
    *out << (backend == EBackend::Null ? "null" : "OpenGL");
}

namespace {

// Both backends share the device's bookkeeping; the OpenGL one also needs a window.
class DeviceTest : public ::testing::TestWithParam<EBackend> {
protected:
    // The null backend is handed the window as well, though Create was not called on it. The
    // vertex format is set here because the drawing tests rely on it.
    void SetUp() override
    {
        if (GetParam() == EBackend::OpenGl) {
            std::string error;
            if (!m_Window.Create("device test", 320, 240, false, error))
                GTEST_SKIP() << "no OpenGL window: " << error;
        }
        m_Gpu = CGpu::Create(GetParam());
        ASSERT_EQ(m_Gpu->CreateDevice(&m_Window, Windowed(), m_Device), ResultOk);
        m_Device->SetFvf(FvfTransformedColoredTextured);
    }
    // Runs after a skip too, when the device is still empty. The device goes first because the
    // OpenGL one draws into the window.
    void TearDown() override
    {
        m_Device.reset();
        m_Window.Destroy();
    }
    static SPresentParameters Windowed()
    {
        SPresentParameters params;
        params.Windowed = true;
        return params;
    }
    // Makes a texture of one level. Render targets go into the default pool, since a managed one
    // is refused; such a target then blocks Reset for as long as the test holds it. The check
    // cannot be an ASSERT because this function returns a value.
    std::shared_ptr<CTexture> Texture(uint32_t width, uint32_t height, EFormat format, bool target = false)
    {
        std::shared_ptr<CTexture> texture;
        EXPECT_EQ(m_Device->CreateTexture(width, height, 1, target ? UsageRenderTarget : 0, format,
                                          target ? EPool::Default : EPool::Managed, texture),
                  ResultOk);
        return texture;
    }

    CWindow m_Window;
    std::unique_ptr<CGpu> m_Gpu;
    std::unique_ptr<CDevice> m_Device;
};

TEST_P(DeviceTest, TexelsComeBackAsTheyWereLocked)
{
    struct SCase {
        EFormat Format;
        uint32_t Size;
    };
    const SCase cases[] = {{EFormat::A8R8G8B8, 8}, {EFormat::R5G6B5, 8},    {EFormat::A1R5G5B5, 8},
                           {EFormat::A4R4G4B4, 8}, {EFormat::Dxt1, 8},       {EFormat::Dxt5, 16}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(static_cast<uint32_t>(c.Format));
        std::shared_ptr<CTexture> texture = Texture(c.Size, c.Size, c.Format);
        ASSERT_NE(texture, nullptr);
        // The bytes of the level with its rows packed tightly. A single memcpy can fill the level
        // because the pitch handed out is the same RowPitch.
        const size_t bytes = size_t{RowPitch(c.Format, c.Size)} * RowCount(c.Format, c.Size);
        std::vector<uint8_t> written(bytes);
        // 37 is odd, so the pattern runs through 256 different bytes before it repeats, and a
        // shifted or swapped row shows. It starts 11, 48, 85 and wraps at i = 7, where 270 becomes
        // 14.
        for (size_t i = 0; i < bytes; ++i)
            written[i] = static_cast<uint8_t>(i * 37 + 11);
        // 16-bit texels whose top bit means alpha keep only what the format stores.
        SLockedRect locked;
        ASSERT_EQ(texture->LockRect(0, locked, LockDiscard | LockNoSysLock), ResultOk);
        EXPECT_EQ(locked.Pitch, RowPitch(c.Format, c.Size));
        std::memcpy(locked.Bits, written.data(), bytes);
        ASSERT_EQ(texture->UnlockRect(0), ResultOk);

        ASSERT_EQ(texture->LockRect(0, locked, 0), ResultOk);
        EXPECT_EQ(std::memcmp(locked.Bits, written.data(), bytes), 0);
        EXPECT_EQ(texture->LockRect(0, locked, 0), ResultInvalidCall); // already locked
        ASSERT_EQ(texture->UnlockRect(0), ResultOk);
    }
}

// Whole levels written from memory, again and again as a video's texture is, read back
// as written; a write while locked is refused.
TEST_P(DeviceTest, WrittenLevelsComeBackAsTheyWereWritten)
{
    for (EFormat format : {EFormat::A8R8G8B8, EFormat::Dxt1}) {
        SCOPED_TRACE(static_cast<uint32_t>(format));
        std::shared_ptr<CTexture> texture = Texture(16, 8, format);
        ASSERT_NE(texture, nullptr);
        const size_t bytes = size_t{RowPitch(format, 16)} * RowCount(format, 8);
        std::vector<uint8_t> written(bytes);
        for (int round = 0; round < 3; ++round) {
            // Shifted by 71 a round, so data left from an earlier round differs from the first
            // byte on: 0, 71, 142.
            for (size_t i = 0; i < bytes; ++i)
                written[i] = static_cast<uint8_t>(i * 13 + round * 71);
            ASSERT_EQ(texture->WriteLevel(0, written.data()), ResultOk);
            SLockedRect locked;
            ASSERT_EQ(texture->LockRect(0, locked, 0), ResultOk);
            EXPECT_EQ(std::memcmp(locked.Bits, written.data(), bytes), 0) << "round " << round;
            EXPECT_EQ(texture->WriteLevel(0, written.data()), ResultInvalidCall);
            ASSERT_EQ(texture->UnlockRect(0), ResultOk);
        }
        // Level 1 does not exist in a texture of one level; a null source is refused as well.
        EXPECT_EQ(texture->WriteLevel(1, written.data()), ResultInvalidCall);
        EXPECT_EQ(texture->WriteLevel(0, nullptr), ResultInvalidCall);
    }
}

TEST_P(DeviceTest, ResetNeedsDefaultPoolAndBackBufferLetGo)
{
    std::shared_ptr<CTexture> target = Texture(16, 16, EFormat::A8R8G8B8, true);
    std::shared_ptr<CSurface> surface;
    ASSERT_EQ(target->GetSurfaceLevel(0, surface), ResultOk);
    ASSERT_EQ(m_Device->SetRenderTarget(0, surface), ResultOk);
    // The surface goes, but target still holds the default-pool texture, and that is enough to
    // refuse the reset.
    surface.reset();
    EXPECT_EQ(m_Device->Reset(Windowed()), ResultInvalidCall);
    // A refused reset is not without effect: the device now reports that it needs one.
    EXPECT_EQ(m_Device->TestCooperativeLevel(), ResultDeviceNotReset);
    target.reset();

    std::shared_ptr<CSurface> backBuffer;
    ASSERT_EQ(m_Device->GetRenderTarget(0, backBuffer), ResultOk);
    // The texture is gone, so what blocks the reset now is the handle on the back buffer. Code
    // that keeps such a handle has to drop it first.
    EXPECT_EQ(m_Device->Reset(Windowed()), ResultInvalidCall);
    backBuffer.reset();
    EXPECT_EQ(m_Device->Reset(Windowed()), ResultOk);
    EXPECT_EQ(m_Device->TestCooperativeLevel(), ResultOk);
    // Managed textures live on.
    EXPECT_NE(Texture(4, 4, EFormat::A8R8G8B8), nullptr);
}

TEST_P(DeviceTest, LostUntilItCanBeReset)
{
    // Lost is stronger than not reset: while it lasts, Present and Reset both return the same
    // code, and a reset cannot bring the device back.
    m_Device->ForceCooperativeLevel(ResultDeviceLost);
    EXPECT_EQ(m_Device->TestCooperativeLevel(), ResultDeviceLost);
    EXPECT_EQ(m_Device->Present(), ResultDeviceLost);
    EXPECT_EQ(m_Device->Reset(Windowed()), ResultDeviceLost);
    m_Device->ForceCooperativeLevel(ResultDeviceNotReset);
    EXPECT_EQ(m_Device->Reset(Windowed()), ResultOk);
    EXPECT_EQ(m_Device->TestCooperativeLevel(), ResultOk);
    EXPECT_EQ(m_Device->Present(), ResultOk);
}

TEST_P(DeviceTest, DisplayChangeCountsOnlyInFullScreen)
{
    m_Device->NotifyDisplayChanged();
    EXPECT_EQ(m_Device->TestCooperativeLevel(), ResultOk);
    SPresentParameters full;
    full.Windowed = false;
    full.BackBufferWidth = 320;
    full.BackBufferHeight = 240;
    ASSERT_EQ(m_Device->Reset(full), ResultOk);
    m_Device->NotifyDisplayChanged();
    EXPECT_EQ(m_Device->TestCooperativeLevel(), ResultDeviceNotReset);
    // Asked twice because asking must not use up the state; a reset ends it.
    EXPECT_EQ(m_Device->TestCooperativeLevel(), ResultDeviceNotReset);
    ASSERT_EQ(m_Device->Reset(Windowed()), ResultOk);
    EXPECT_EQ(m_Device->TestCooperativeLevel(), ResultOk);
}

TEST_P(DeviceTest, DrawsOnlyInsideAScene)
{
    CTransformedVertex triangle[3];
    // Outside a scene the draw is refused even though its arguments are good; the same call passes
    // once the scene has begun.
    EXPECT_EQ(m_Device->DrawPrimitiveUp(EPrimitiveType::TriangleList, 1, triangle, 32), ResultInvalidCall);
    ASSERT_EQ(m_Device->BeginScene(), ResultOk);
    EXPECT_EQ(m_Device->BeginScene(), ResultInvalidCall);
    EXPECT_EQ(m_Device->DrawPrimitiveUp(EPrimitiveType::TriangleList, 1, triangle, 32), ResultOk);
    // Just the stride differs from the accepted call: 16 bytes are too few for this vertex format.
    EXPECT_EQ(m_Device->DrawPrimitiveUp(EPrimitiveType::TriangleList, 1, triangle, 16), ResultInvalidCall);
    // Another vertex format than the one from SetUp makes the accepted call fail.
    m_Device->SetFvf(0x142);
    EXPECT_EQ(m_Device->DrawPrimitiveUp(EPrimitiveType::TriangleList, 1, triangle, 32), ResultInvalidCall);
    EXPECT_EQ(m_Device->Present(), ResultInvalidCall);
    ASSERT_EQ(m_Device->EndScene(), ResultOk);
    EXPECT_EQ(m_Device->Present(), ResultOk);
    // Four draws were tried and one accepted; refused draws are not counted.
    EXPECT_EQ(m_Device->GetStats().DrawCalls, 1u);
}

// A texture change is a draw with other textures than the draw before it in the scene:
// binding a texture nothing draws with, as every frame does at its start, is none.
TEST_P(DeviceTest, TextureChangesCountTheDrawsThatChangeTexture)
{
    const std::shared_ptr<CTexture> first = Texture(4, 4, EFormat::A8R8G8B8);
    const std::shared_ptr<CTexture> second = Texture(4, 4, EFormat::A8R8G8B8);
    CTransformedVertex triangle[3];
    const auto draw = [&](const std::shared_ptr<CTexture>& texture) {
        m_Device->SetTexture(0, texture);
        EXPECT_EQ(m_Device->DrawPrimitiveUp(EPrimitiveType::TriangleList, 1, triangle, 32), ResultOk);
    };
    for (int frame = 0; frame < 2; ++frame) {
        ASSERT_EQ(m_Device->BeginScene(), ResultOk);
        m_Device->SetTexture(0, nullptr);
        m_Device->SetTexture(0, first); // bound, then replaced before any draw
        draw(second);
        draw(second);
        draw(first);
        draw(nullptr);
        ASSERT_EQ(m_Device->EndScene(), ResultOk);
    }
    EXPECT_EQ(m_Device->GetStats().DrawCalls, 8u);
    // Per frame: the first draw, then first, then none.
    EXPECT_EQ(m_Device->GetStats().TextureChanges, 6u);
}

TEST_P(DeviceTest, EventQueryIsPassedOnceTheWorkIsDone)
{
    std::shared_ptr<CQuery> query;
    ASSERT_EQ(m_Device->CreateQuery(EQueryType::Event, query), ResultOk);
    ASSERT_EQ(m_Device->Clear(0xFF102030u), ResultOk);
    ASSERT_EQ(query->IssueEnd(), ResultOk);
    Result result = ResultNotReady;
    // Bounded, so a query that does not finish fails the test instead of hanging it; yielding
    // leaves the processor to others between polls.
    for (int poll = 0; poll < 100000 && result == ResultNotReady; ++poll) {
        result = query->GetData(true);
        std::this_thread::yield();
    }
    EXPECT_EQ(result, ResultOk);

    m_Device->SetQueriesSupported(false);
    EXPECT_EQ(m_Device->CreateQuery(EQueryType::Event, query), ResultNotAvailable);
    // The pointer still held the first query; a refused call has to clear it.
    EXPECT_EQ(query, nullptr);
}

TEST_P(DeviceTest, RenderTargetsMustBeMadeForIt)
{
    std::shared_ptr<CTexture> plain = Texture(8, 8, EFormat::A8R8G8B8);
    std::shared_ptr<CSurface> surface;
    ASSERT_EQ(plain->GetSurfaceLevel(0, surface), ResultOk);
    EXPECT_EQ(m_Device->SetRenderTarget(0, surface), ResultInvalidCall);
    std::shared_ptr<CTexture> refused;
    // Three refusals with one wrong argument apiece: a render target in the managed pool, more
    // than one level, and an unknown format.
    EXPECT_EQ(m_Device->CreateTexture(8, 8, 1, UsageRenderTarget, EFormat::A8R8G8B8, EPool::Managed, refused),
              ResultInvalidCall);
    EXPECT_EQ(m_Device->CreateTexture(8, 8, 2, 0, EFormat::A8R8G8B8, EPool::Managed, refused), ResultInvalidCall);
    EXPECT_EQ(m_Device->CreateTexture(8, 8, 1, 0, EFormat::Unknown, EPool::Managed, refused), ResultInvalidCall);
}

// Runs the suite once per backend. The generated names end up in the test names, as in
// Backends/DeviceTest.DrawsOnlyInsideAScene/OpenGl, where googletest accepts letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Backends, DeviceTest, ::testing::Values(EBackend::Null, EBackend::OpenGl),
                         [](const ::testing::TestParamInfo<EBackend>& info) {
                             return info.param == EBackend::Null ? std::string("Null") : std::string("OpenGl");
                         });

// The OpenGL device's own picture: pixel centres, rows top first, vertex colours.
class GlDeviceTest : public ::testing::Test {
protected:
    // The tests' pixel indices are built on a window of 64 x 48: a pixel is at row * 64 + column.
    void SetUp() override
    {
        std::string error;
        if (!m_Window.Create("gl device test", 64, 48, false, error))
            GTEST_SKIP() << "no OpenGL window: " << error;
        m_Gpu = CGpu::Create(EBackend::OpenGl);
        MakeDevice(SPresentParameters());
    }
    void TearDown() override
    {
        m_Device.reset();
        m_Window.Destroy();
    }
    // Takes corners in whole pixels. Pixel centres lie on whole coordinates, so half a pixel is
    // taken off: an edge at x = 32 is sent as 31.5, which covers column 31 and not column 32.
    static CTransformedVertex At(float x, float y, uint32_t colour)
    {
        CTransformedVertex v;
        v.X = x - 0.5f; // as the renderer sends them
        v.Y = y - 0.5f;
        v.Diffuse = colour;
        return v;
    }
    // The old device goes before the next is made on the same window. Settings in force at this
    // moment, such as SetKeepPresentedFrame, shape the new device.
    void MakeDevice(const SPresentParameters& params)
    {
        m_Device.reset();
        ASSERT_EQ(m_Gpu->CreateDevice(&m_Window, params, m_Device), ResultOk);
        m_Device->SetFvf(FvfTransformedColoredTextured);
    }
    // Red over the top-left quarter and a green 5 x 3 block at (40, 30), on black.
    void DrawTwoSquares()
    {
        m_Device->SetTextureStageState(0, StageAlphaOp, OpSelectArg2);
        ASSERT_EQ(m_Device->BeginScene(), ResultOk);
        ASSERT_EQ(m_Device->Clear(0xFF000000u), ResultOk);
        const uint32_t red = 0xFFFF0000u;
        const uint32_t green = 0xFF00FF00u;
        const CTransformedVertex quads[12] = {
            At(0, 0, red),    At(32, 0, red),   At(0, 24, red),   At(0, 24, red),   At(32, 0, red),   At(32, 24, red),
            At(40, 30, green), At(45, 30, green), At(40, 33, green), At(40, 33, green), At(45, 30, green), At(45, 33, green)};
        ASSERT_EQ(m_Device->DrawPrimitiveUp(EPrimitiveType::TriangleList, 4, quads, sizeof(CTransformedVertex)),
                  ResultOk);
        ASSERT_EQ(m_Device->EndScene(), ResultOk);
    }
    // Reads from render target 0, so the back buffer has to be the bound one when this is called.
    // The handle is let go on return and does not hold up a later Reset.
    std::vector<uint32_t> Read(uint32_t x, uint32_t y, uint32_t width, uint32_t height)
    {
        std::shared_ptr<CSurface> backBuffer;
        EXPECT_EQ(m_Device->GetRenderTarget(0, backBuffer), ResultOk);
        std::vector<uint32_t> pixels(size_t{width} * height);
        EXPECT_EQ(m_Device->ReadPixels(*backBuffer, x, y, width, height, pixels.data()), ResultOk);
        return pixels;
    }

    CWindow m_Window;
    std::unique_ptr<CGpu> m_Gpu;
    std::unique_ptr<CDevice> m_Device;
};

TEST_F(GlDeviceTest, WindowedBackBufferFollowsTheWindow)
{
    EXPECT_EQ(m_Device->GetPresentParameters().BackBufferWidth, 64u);
    EXPECT_EQ(m_Device->GetPresentParameters().BackBufferHeight, 48u);
    // The resize alone is not relied on: Reset is what makes the device take the size of the
    // window.
    m_Window.SetClientSize(100, 80);
    ASSERT_EQ(m_Device->Reset(SPresentParameters()), ResultOk);
    EXPECT_EQ(m_Device->GetPresentParameters().BackBufferWidth, 100u);
}

TEST_F(GlDeviceTest, PixelsReadTopRowFirst)
{
    // Blending stays off: the device starts with the fixed states' defaults.
    m_Device->SetTextureStageState(0, StageAlphaOp, OpSelectArg2);
    ASSERT_EQ(m_Device->BeginScene(), ResultOk);
    ASSERT_EQ(m_Device->Clear(0xFF000000u), ResultOk);
    // A red square in the top-left quarter: (0, 0) to (32, 24).
    const CTransformedVertex quad[6] = {At(0, 0, 0xFFFF0000u),   At(32, 0, 0xFFFF0000u), At(0, 24, 0xFFFF0000u),
                                        At(0, 24, 0xFFFF0000u),  At(32, 0, 0xFFFF0000u), At(32, 24, 0xFFFF0000u)};
    ASSERT_EQ(m_Device->DrawPrimitiveUp(EPrimitiveType::TriangleList, 2, quad, sizeof(CTransformedVertex)), ResultOk);
    ASSERT_EQ(m_Device->EndScene(), ResultOk);
    ASSERT_EQ(m_Device->Present(), ResultOk);

    std::shared_ptr<CSurface> backBuffer;
    ASSERT_EQ(m_Device->GetRenderTarget(0, backBuffer), ResultOk);
    std::vector<uint32_t> pixels(64 * 48);
    ASSERT_EQ(m_Device->ReadPixels(*backBuffer, 0, 0, 64, 48, pixels.data()), ResultOk);
    EXPECT_EQ(pixels[0], 0xFFFF0000u);
    // (31, 23) is the last red pixel. The next two checks step one row down and one column right,
    // so a picture that is off by a pixel fails.
    EXPECT_EQ(pixels[23 * 64 + 31], 0xFFFF0000u);
    EXPECT_EQ(pixels[24 * 64 + 31], 0xFF000000u);
    EXPECT_EQ(pixels[23 * 64 + 32], 0xFF000000u);
    EXPECT_EQ(pixels[47 * 64 + 63], 0xFF000000u);
    uint32_t one = 0;
    // Columns 60 to 67 leave the 64 wide buffer while rows 40 to 47 fit. One pixel of room is
    // enough, because a refused read has nothing to write.
    EXPECT_EQ(m_Device->ReadPixels(*backBuffer, 60, 40, 8, 8, &one), ResultInvalidCall); // past the edge
}

// When nothing reads the back buffer after a present, a frame of the window's size is
// drawn straight into the window: it reads back (before the present) as the same frame
// drawn off-screen, top row first, whole or in part, and a later frame that must stay
// readable goes off-screen again.
TEST_F(GlDeviceTest, AFrameDrawnIntoTheWindowReadsBackAsAnOffScreenOne)
{
    DrawTwoSquares();
    const std::vector<uint32_t> offScreen = Read(0, 0, 64, 48);
    // The part starts at (38, 28), so the block's corner at (40, 30) is column 2 of row 2 in it,
    // hence index 2 * 7 + 2 below.
    const std::vector<uint32_t> offScreenPart = Read(38, 28, 7, 5);
    ASSERT_EQ(m_Device->Present(), ResultOk);
    EXPECT_EQ(Read(0, 0, 64, 48), offScreen); // kept after the present
    // Fixed values first, so that the comparisons below cannot pass on two equally blank frames.
    // Index 32 * 64 + 44 is the block's last pixel.
    ASSERT_EQ(offScreen[0], 0xFFFF0000u);
    ASSERT_EQ(offScreen[32 * 64 + 44], 0xFF00FF00u);
    ASSERT_EQ(offScreenPart[0], 0xFF000000u);
    ASSERT_EQ(offScreenPart[2 * 7 + 2], 0xFF00FF00u);

    // The test counts on the switch being read when the device is made: it is off just for that
    // call and on again while the frame is drawn.
    SetKeepPresentedFrame(false);
    MakeDevice(SPresentParameters());
    SetKeepPresentedFrame(true);
    DrawTwoSquares();
    EXPECT_EQ(Read(0, 0, 64, 48), offScreen);
    EXPECT_EQ(Read(38, 28, 7, 5), offScreenPart);
    ASSERT_EQ(m_Device->Present(), ResultOk);

    MakeDevice(SPresentParameters());
    DrawTwoSquares();
    ASSERT_EQ(m_Device->Present(), ResultOk);
    EXPECT_EQ(Read(0, 0, 64, 48), offScreen);
}

// While a box waits, the window shows again, wherever it is exposed, the frame it showed
// when the box came (without a compositor nobody keeps it), whether the frame went straight
// into the window or was copied there.
TEST_F(GlDeviceTest, AWindowExposedWhileABoxWaitsShowsItsFrameAgain)
{
    if (!platform::testing::OwnsDisplay())
        GTEST_SKIP() << "reads the screen of a display of its own";
    // Looks at one pixel in the red quarter and one in the green block. These screen colours carry
    // no alpha, hence 0xFF0000 instead of 0xFFFF0000.
    const auto shows = [this](long corner, long block) {
        return platform::testing::ShownPixel(m_Window, 5, 5) == corner &&
               platform::testing::ShownPixel(m_Window, 42, 31) == block;
    };
    // Looked at till it comes; the limit only catches a hang.
    const auto comes = [&shows](long corner, long block, const std::function<void()>& meanwhile) {
        // 3000 looks 10 ms apart make at least 30 seconds. Between looks meanwhile runs, which
        // lets the caller keep events moving.
        for (int look = 0; look < 3000; ++look) {
            if (shows(corner, block))
                return true;
            meanwhile();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    };
    for (const bool straightIntoTheWindow : {true, false}) {
        SCOPED_TRACE(straightIntoTheWindow ? "drawn into the window" : "copied into the window");
        SetKeepPresentedFrame(!straightIntoTheWindow);
        MakeDevice(SPresentParameters());
        SetKeepPresentedFrame(true);
        DrawTwoSquares();
        ASSERT_EQ(m_Device->Present(), ResultOk);
        ASSERT_TRUE(comes(0xFF0000, 0x00FF00, [] {})) << "the frame was never shown";
        CBoxInputPause pause;
        // Blue matches neither expected colour, so red and green can come back just by the frame
        // being shown again.
        ASSERT_TRUE(platform::testing::DamageWindow(m_Window, 0x0000FF));
        EXPECT_TRUE(comes(0xFF0000, 0x00FF00, [&pause] { pause.TakeEventsWhileWaiting(); }))
            << "the window shows " << std::hex << platform::testing::ShownPixel(m_Window, 5, 5);
    }
}

// A frame not rasterized keeps the back buffer as the last one left it, while what it
// draws into a texture is drawn in full; turned on again, the very next draw reaches the
// back buffer.
TEST_F(GlDeviceTest, AFrameNotRasterizedLeavesTheBackBufferAsItWas)
{
    DrawTwoSquares();
    ASSERT_EQ(m_Device->Present(), ResultOk);
    const std::vector<uint32_t> kept = Read(0, 0, 64, 48);
    ASSERT_EQ(kept[0], 0xFFFF0000u);

    std::shared_ptr<CTexture> texture;
    ASSERT_EQ(m_Device->CreateTexture(16, 8, 1, UsageRenderTarget, EFormat::A8R8G8B8, EPool::Default, texture),
              ResultOk);
    std::shared_ptr<CSurface> target;
    std::shared_ptr<CSurface> backBuffer;
    ASSERT_EQ(texture->GetSurfaceLevel(0, target), ResultOk);
    ASSERT_EQ(m_Device->GetRenderTarget(0, backBuffer), ResultOk);
    const uint32_t white = 0xFFFFFFFFu;
    const uint32_t green = 0xFF00FF00u;
    const CTransformedVertex whole[6] = {At(0, 0, white), At(64, 0, white), At(0, 48, white),
                                         At(0, 48, white), At(64, 0, white), At(64, 48, white)};
    // Covers 8 x 8 pixels: the left half of the 16 x 8 texture, and later the top-left corner of
    // the back buffer.
    const CTransformedVertex left[6] = {At(0, 0, green), At(8, 0, green), At(0, 8, green),
                                        At(0, 8, green), At(8, 0, green), At(8, 8, green)};

    m_Device->SetBackBufferRasterized(false);
    ASSERT_EQ(m_Device->BeginScene(), ResultOk);
    ASSERT_EQ(m_Device->Clear(white), ResultOk);
    // The target is changed and changed back within one scene, because the switch has to follow
    // the bound target: this clear and draw take effect, those on the back buffer do not.
    ASSERT_EQ(m_Device->SetRenderTarget(0, target), ResultOk);
    ASSERT_EQ(m_Device->Clear(0xFF0000FFu), ResultOk);
    ASSERT_EQ(m_Device->DrawPrimitiveUp(EPrimitiveType::TriangleList, 2, left, sizeof(CTransformedVertex)), ResultOk);
    ASSERT_EQ(m_Device->SetRenderTarget(0, backBuffer), ResultOk);
    ASSERT_EQ(m_Device->DrawPrimitiveUp(EPrimitiveType::TriangleList, 2, whole, sizeof(CTransformedVertex)), ResultOk);
    ASSERT_EQ(m_Device->EndScene(), ResultOk);
    EXPECT_EQ(Read(0, 0, 64, 48), kept);
    ASSERT_EQ(m_Device->Present(), ResultOk);
    EXPECT_EQ(Read(0, 0, 64, 48), kept);
    std::vector<uint32_t> drawn(16 * 8);
    ASSERT_EQ(m_Device->ReadPixels(*target, 0, 0, 16, 8, drawn.data()), ResultOk);
    // Row 7, columns 7 and 8: the last drawn pixel and the first that just has the clear.
    EXPECT_EQ(drawn[7 * 16 + 7], green);
    EXPECT_EQ(drawn[7 * 16 + 8], 0xFF0000FFu);

    // The clear still falls on a frame not rasterized; the draw after the switch does not.
    ASSERT_EQ(m_Device->BeginScene(), ResultOk);
    ASSERT_EQ(m_Device->Clear(white), ResultOk);
    m_Device->SetBackBufferRasterized(true);
    ASSERT_EQ(m_Device->DrawPrimitiveUp(EPrimitiveType::TriangleList, 2, left, sizeof(CTransformedVertex)), ResultOk);
    ASSERT_EQ(m_Device->EndScene(), ResultOk);
    // The old picture with the first 8 pixels of the first 8 rows green. Were the clear let
    // through, the rest would be white.
    std::vector<uint32_t> expected = kept;
    for (size_t row = 0; row < 8; ++row)
        std::fill_n(expected.begin() + static_cast<std::ptrdiff_t>(row * 64), 8, green);
    EXPECT_EQ(Read(0, 0, 64, 48), expected);
}

} // namespace
} // namespace kt::platform::gpu
