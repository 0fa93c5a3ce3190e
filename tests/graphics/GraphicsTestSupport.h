#pragma once
#include "core/diag/Log.h"
#include "core/math/Color.h"
#include "core/text/Utf.h"
#include "graphics/Direct3DDevice.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"
#include "graphics/RendererHost.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "platform/gpu/NullDevice.h"
#include "platform/window/Window.h"
#include "tests/support/TempFiles.h"
#include "tests/support/TestLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace kt::graphics::test {

// The application as the renderer sees it: a window (or none) and a record of the
// screen-mode switches it was asked for.
class CTestHost : public IRendererHost {
public:
    struct SModeRequest {
        bool Fullscreen;
        bool Colour32;
        int Width;
        int Height;
    };

    explicit CTestHost(platform::CWindow* window = nullptr) : m_Window(window) {}
    platform::CWindow* GetMainWindow() override { return m_Window; }
    void SetScreenMode(bool fullscreen, bool colour32, int width, int height) override
    {
        ModeRequests.push_back({fullscreen, colour32, width, height});
    }
    void GetStoredWindowSize(int& width, int& height) override
    {
        width = 800;
        height = 600;
    }
    void OnViewportChanged(const core::CRect& viewport, const core::CVector2& scale) override
    {
        Viewport = viewport;
        Scale = scale;
    }

    std::vector<SModeRequest> ModeRequests;
    core::CRect Viewport;
    core::CVector2 Scale;

private:
    platform::CWindow* m_Window;
};

// A name no other test process uses at the same time, for files in the temporary folder.
inline std::string UniqueName(const std::string& prefix)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return prefix + "_" + test->test_suite_name() + "_" + test->name() + "_" + std::to_string(std::random_device()());
}

// The log of this test, in a file of its own, for looking for lines.
class CLogCapture {
public:
    CLogCapture()
        : m_Path(std::filesystem::temp_directory_path() / (UniqueName("kt_graphics_log") + ".ktlog")),
          m_Start(kt::test::OpenTestLog(m_Path))
    {
    }
    ~CLogCapture() { std::filesystem::remove(m_Path); }
    std::string Text() const { return kt::test::ReadTestLog(m_Path, m_Start); }
    bool Contains(const std::string& line) const { return Text().find(line) != std::string::npos; }

private:
    std::filesystem::path m_Path;
    size_t m_Start;
};

// Leaves the process-wide device objects as a test found them: no device, no device
// textures, no unreferenced texture records.
inline void ReleaseGraphics()
{
    CTextureManager::Instance().ReleaseDeviceTextures();
    CTextureManager::Instance().CollectUnused();
    CDirect3DDevice::Instance().ReleaseObjects(false);
}

// A renderer on the null device (no window, 1024 x 768 back buffer), recording draws.
class NullRendererTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CDirect3DDevice::Instance().SetBackend(platform::gpu::EBackend::Null);
        Renderer = std::make_unique<CRenderer>();
        Renderer->SetHost(&Host);
        Renderer->SetSourceSize(1024, 768);
        Renderer->SetMode(false, true, 1024, 768);
        ASSERT_NE(Device(), nullptr);
        Device()->SetRecording(true);
    }
    void TearDown() override
    {
        Renderer.reset();
        ReleaseGraphics();
    }
    platform::gpu::CNullDevice* Device() const
    {
        return static_cast<platform::gpu::CNullDevice*>(CDirect3DDevice::Instance().GetDevice());
    }
    const std::vector<platform::gpu::CNullDevice::SDraw>& Draws() const { return Device()->GetDraws(); }

    CTestHost Host;
    std::unique_ptr<CRenderer> Renderer;
};

// A renderer drawing through OpenGL into a real window; skipped where no display exists.
class GlRendererTest : public ::testing::Test {
protected:
    void Open(int width, int height)
    {
        CDirect3DDevice::Instance().SetBackend(platform::gpu::EBackend::OpenGl);
        std::string error;
        if (!Window.Create("graphics test", width, height, false, error))
            GTEST_SKIP() << "no OpenGL window: " << error;
        Host = std::make_unique<CTestHost>(&Window);
        Renderer = std::make_unique<CRenderer>();
        Renderer->SetHost(Host.get());
        Renderer->SetSourceSize(1024, 768);
        Renderer->SetKeepAspect(true);
        Renderer->SetMode(false, true, width, height);
        ASSERT_NE(CDirect3DDevice::Instance().GetDevice(), nullptr);
    }
    void TearDown() override
    {
        Images.clear();
        Renderer.reset();
        ReleaseGraphics();
        Window.Destroy();
    }

    // The whole back buffer after the frame, top row first.
    std::vector<uint32_t> Capture(int& width, int& height)
    {
        std::unique_ptr<uint32_t[]> pixels;
        EXPECT_TRUE(Renderer->CaptureScreen(pixels, width, height, core::CRect()));
        return std::vector<uint32_t>(pixels.get(), pixels.get() + size_t(width) * height);
    }

    // Reads the back buffer after the frame; Pixel looks into what Read took.
    void Read() { m_Pixels = Capture(m_Width, m_Height); }
    uint32_t Pixel(int x, int y) const { return m_Pixels[size_t(y) * m_Width + x]; }

    // An image over a texture of the given 32-bit pixels (0xAARRGGBB, rows top first).
    CImage* MakeImage(int width, int height, const std::vector<uint32_t>& pixels)
    {
        CTexture* texture = CTextureManager::Instance().CreateDynamicTexture(width, height);
        if (!texture)
            return nullptr;
        EXPECT_TRUE(texture->Upload(pixels.data()));
        Images.push_back(std::make_unique<CImage>());
        Images.back()->CreateForTexture(texture);
        return Images.back().get();
    }

    platform::CWindow Window;
    std::unique_ptr<CTestHost> Host;
    std::unique_ptr<CRenderer> Renderer;
    std::vector<std::unique_ptr<CImage>> Images;
    int m_Width = 0;
    int m_Height = 0;

private:
    std::vector<uint32_t> m_Pixels;
};

// Opaque colours the frame tests draw and expect (0xAARRGGBB).
namespace colours {
constexpr uint32_t Black = 0xFF000000u;
constexpr uint32_t Red = 0xFFFF0000u;
constexpr uint32_t Green = 0xFF00FF00u;
constexpr uint32_t Blue = 0xFF0000FFu;
constexpr uint32_t Yellow = 0xFFFFFF00u;
constexpr uint32_t White = 0xFFFFFFFFu;
} // namespace colours

// Channels within tolerance of each other.
inline ::testing::AssertionResult ColourNear(uint32_t actual, uint32_t expected, int tolerance)
{
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance)
            return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not within " << std::dec
                                                 << tolerance << " of 0x" << std::hex << expected;
    }
    return ::testing::AssertionSuccess();
}

} // namespace kt::graphics::test
