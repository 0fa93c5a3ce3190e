/*
 * Checks the text report of what one frame draws. The first test feeds a log by hand, in the order
 * a batcher would: a texture change, then the batches drawn with it, whose pixels and texels are
 * credited to that texture. The last test goes through the renderer instead and reads the file
 * that an armed frame leaves in the data folder.
 */
#include "GraphicsTestSupport.h"

#include "core/diag/CrashHandler.h"
#include "graphics/RenderLog.h"

#include <filesystem>
#include <regex>

namespace kt::graphics {
namespace {

namespace fs = std::filesystem;

CVertex At(float x, float y, float u = 0, float v = 0)
{
    CVertex vertex;
    vertex.X = x;
    vertex.Y = y;
    vertex.U = u;
    vertex.V = v;
    // Four different channel values, a=128 r=255 g=64 b=32, so that a swapped channel shows in the
    // printed vertex lines.
    vertex.Diffuse = 0x80FF4020u;
    return vertex;
}

TEST(RenderLogTest, CountsTexturesTrianglesAndPixels)
{
    // Records with device textures, so that they count their memory.
    CDirect3DDevice::Instance().SetBackend(platform::gpu::EBackend::Null);
    ASSERT_TRUE(CDirect3DDevice::Instance().CreateOrReset(nullptr, 1024, 768, false));
    CTexturePool& pool = CTextureManager::Instance().GetPool();
    // The textures are given pointers to these records, and static storage keeps the records alive
    // for as long as the textures may use them.
    static core::STexSurfaceRecord declarations[2] = {};
    declarations[0].Path.Assign("a.png");
    declarations[1].Path.Assign("b.png");
    CTexture& a = *pool.CreateTexture(64, 32, 0);
    a.SetDeclaration(&declarations[0]);
    CTexture& b = *pool.CreateTexture(16, 16, 0);
    b.SetDeclaration(&declarations[1]);
    ASSERT_TRUE(a.GetDeviceTexture() && b.GetDeviceTexture());
    CRenderLog log;
    log.Begin();
    log.OnTextureChange(nullptr);
    log.OnTextureChange(&a);
    // A right triangle with legs of 100 pixels, over the whole texture.
    const CVertex triangle[3] = {At(0, 0, 0, 0), At(100, 0, 1, 0), At(0, 100, 0, 1)};
    log.OnBatch(EPrimitiveType::TriangleList, triangle, 3, sizeof(CVertex));
    log.OnTextureChange(&b);
    log.OnTextureChange(&a); // bound before this frame: not batched
    log.OnBlendModeChange(BlendAdditive);
    log.OnBlendModeChange(7);

    // Null, a, b and a again make 4 changes, but only the return to a is sub-optimal. The triangle
    // covers 100 * 100 / 2 = 5000 pixels and half of a's 64 * 32 texels, 1024.
    EXPECT_EQ(log.GetTextureChanges(), 4);
    EXPECT_EQ(log.GetSubOptimalChanges(), 1);
    EXPECT_EQ(log.GetTriangles(), 1);
    EXPECT_NEAR(log.GetPixels(), 5000.0f, 0.01f);
    EXPECT_NEAR(log.GetTexels(), 64.0f * 32.0f / 2.0f, 0.01f);

    const std::string text = log.Format();
    EXPECT_NE(text.find("Total triangles drawn: 1\n"), std::string::npos);
    EXPECT_NE(text.find("Total pixels rasterized: 5000\n"), std::string::npos);
    // Mode 7 has no name: it is counted as the second change but writes no line, so BlendAdditive
    // is directly followed by the end of the log. Texture a keeps its number 2 when it comes back.
    EXPECT_NE(text.find("Total texture blend state changes occurs: 2\n"), std::string::npos);
    EXPECT_NE(text.find("\ntexture change: #1(0x0): zero texture\n"), std::string::npos);
    EXPECT_NE(text.find("\ntexture change: #2(64x32): a.png\n"), std::string::npos);
    EXPECT_NE(text.find("\ntexture change: #2(64x32): a.png\nblend mode change: BlendAdditive\nEnd of render log.\n"),
              std::string::npos);
    EXPECT_NE(text.find("push a TriangleList with 3 vertices:\n"
                        "    >x=   0.0 y=   0.0 u=0.00 v=0.00 a=128 r=255 g= 64 b= 32\n"
                        "     x= 100.0 y=   0.0 u=1.00 v=0.00 a=128 r=255 g= 64 b= 32\n"),
              std::string::npos);
    // vmem 8192, texels 1024: bf = 8192 * 1024 / 2048 = 4096, bf/vmem 0.5.
    EXPECT_NE(text.find("  2,   64,   32,    8192,  2,      3,   5000,   1024,    4096,    0.50, a.png\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("  1,    0,    0,       0,  1,      0,      0,      0,       0,    0.00, zero texture\n"),
              std::string::npos);
    // At 4 bytes a pixel, a takes 64 * 32 * 4 = 8192 bytes and b 16 * 16 * 4 = 1024. Texture b
    // counts although nothing was drawn with it, and a counts once despite its two changes.
    EXPECT_NE(text.find("Total video memory used to draw this frame: 9216 bytes\n"), std::string::npos);
    test::ReleaseGraphics();
}

TEST(RenderLogTest, FileNameIsTheTimeText)
{
    const std::string name = CRenderLog::FileNameFor(0);
    // Time 0 falls in 1969 or 1970 depending on the local time zone, so both years are accepted.
    // The day may be padded on the left, which gives an underscore in place of its first digit.
    EXPECT_TRUE(std::regex_match(name, std::regex("render_snapshot_at_[A-Z][a-z]{2}_[A-Z][a-z]{2}_[_0-9]{2}_"
                                                  "[0-9]{2}_[0-9]{2}_[0-9]{2}_19(69|70)")))
        << name;
}

// Armed, the batcher logs the next whole frame into the data folder, then stops.
using RenderLogFrameTest = test::NullRendererTest;

TEST_F(RenderLogFrameTest, ArmedFrameIsWrittenToTheDataFolder)
{
    const kt::test::CTempFolder temp("kt_render_log");
    const fs::path& folder = temp.Path();
    diag::SetCrashDumpFolder(core::Utf8ToWide(folder.string()));

    ASSERT_TRUE(Renderer->BeginFrame());
    Renderer->GetBatcher().ArmRenderLog(); // from the next frame on
    Renderer->FillQuad(core::CQuad(0, 0, 100, 100), core::CColor());
    Renderer->EndFrame();
    // The frame in which the log was armed is already partly drawn, so it must leave no file.
    EXPECT_TRUE(fs::is_empty(folder));

    ASSERT_TRUE(Renderer->BeginFrame());
    Renderer->SetBlendMode(BlendAdditive);
    Renderer->FillQuad(core::CQuad(10, 10, 100, 100), core::CColor());
    Renderer->EndFrame();
    // An empty frame after the logged one: if logging did not stop by itself, this frame would be
    // logged as well.
    ASSERT_TRUE(Renderer->BeginFrame());
    Renderer->EndFrame();

    std::vector<fs::path> files{fs::directory_iterator(folder), fs::directory_iterator()};
    ASSERT_EQ(files.size(), 1u);
    // rfind with position 0 can match only at the start, so this tests for the prefix alone.
    EXPECT_EQ(files[0].filename().string().rfind("render_snapshot_at_", 0), 0u);
    const std::string text = kt::test::ReadDiskFile(files[0]);
    EXPECT_NE(text.find("Render log:\ntexture change: #1(0x0): zero texture\n"), std::string::npos) << text;
    EXPECT_NE(text.find("blend mode change: BlendAdditive\npush a TriangleList with 6 vertices:\n"), std::string::npos);
    // The quad is two triangles of 5000 pixels each, 100 * 100 in all. The quad of the first frame
    // must not be in the sum.
    EXPECT_NE(text.find("Total pixels rasterized: 10000\n"), std::string::npos) << text;
    // The folder is a global setting, so it must not go on naming this test's own folder once the
    // test is over.
    diag::SetCrashDumpFolder(u"");
}

} // namespace
} // namespace kt::graphics
