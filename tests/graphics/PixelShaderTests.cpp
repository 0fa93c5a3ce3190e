/*
 * Loads pixel shaders from HLSL files and checks that they survive the loss of the device and
 * reach the draws. The null device shows which shader object a recorded draw was given and how
 * failed loads end; the OpenGL tests draw for real and compare captured pixels. A shader keeps its
 * code while the device is gone, and that code is the key by which its device shader is found once
 * InitGraphics has made a new device.
 */
#include "GraphicsTestSupport.h"

#include "graphics/PixelShader.h"

#include <filesystem>

namespace kt::graphics {
namespace {

namespace fs = std::filesystem;

// Works on the vertex colour alone, so a quad without a texture is enough: opaque red, 0xFFFF0000,
// comes out as cyan, 0xFF00FFFF.
const char* const Inverting = R"(
float4 main(float4 colour : COLOR0) : COLOR0
{
    return float4(1.0 - colour.rgb, colour.a);
}
)";

// The tint is a constant with an initial value, which the draw sees through SetDefaults, and s0 is
// the sampler that receives the drawn image's texture.
const char* const Tinting = R"(
sampler2D s0 : register(s0);
float4 tint = float4(0.0, 1.0, 0.0, 1.0);
float4 main(float2 uv : TEXCOORD0) : COLOR0
{
    return tex2D(s0, uv) * tint;
}
)";

// Shader sources as files, read through the file system like the game's.
class ShaderFiles {
public:
    std::string Write(const std::string& name, const std::string& source)
    {
        const fs::path path = m_Folder / name;
        kt::test::WriteDiskFile(path, source);
        return path.string();
    }

private:
    kt::test::CTempFolder m_Folder{"kt_shaders"};
};

using ShaderOnNullDevice = test::NullRendererTest;

TEST_F(ShaderOnNullDevice, RebuiltWhenTheDeviceIsCreatedAgain)
{
    ShaderFiles files;
    CPixelShader shader;
    // The string returned by Write is a temporary that lives until the end of this whole
    // expression, so the pointer from c_str() stays valid throughout the load.
    ASSERT_TRUE(shader.LoadShader(files.Write("invert.hlsl", Inverting).c_str(), "main", "ps_2_0"));
    ASSERT_NE(FindDeviceShader(shader.GetCode()), nullptr);

    Renderer->ReleaseDeviceResources(false);
    EXPECT_EQ(FindDeviceShader(shader.GetCode()), nullptr);
    ASSERT_TRUE(Renderer->InitGraphics());
    EXPECT_NE(FindDeviceShader(shader.GetCode()), nullptr);

    // And draws use it.
    Device()->SetRecording(true);
    ASSERT_TRUE(Renderer->BeginFrame());
    Renderer->SetPixelShader(&shader);
    Renderer->FillQuad(core::CQuad(0, 0, 10, 10), core::CColor());
    // Vertices wait in the batcher, so the quad has to be flushed before its draw can be looked up
    // in the recording.
    Renderer->Flush();
    EXPECT_EQ(Device()->GetDraws().back().Shader, FindDeviceShader(shader.GetCode()).get());
    Renderer->EndFrame();
}

TEST_F(ShaderOnNullDevice, FailuresAreReported)
{
    ShaderFiles files;
    test::CLogCapture log;
    CPixelShader shader;
    // Three ways to fail: source that does not compile, a vertex profile for a pixel shader, and a
    // file that is not there. After a failure the shader holds no code, so the render state has no
    // handle to give for it, just as for a null shader.
    EXPECT_FALSE(shader.LoadShader(files.Write("bad.hlsl", "float4 main() : COLOR0 { return nothing; }").c_str(),
                                   "main", "ps_2_0"));
    EXPECT_TRUE(log.Contains("[graphics][3]: LoadShader failed: "));
    EXPECT_EQ(shader.GetCode(), nullptr);
    EXPECT_FALSE(shader.LoadShader(files.Write("ok.hlsl", Inverting).c_str(), "main", "vs_2_0"));
    EXPECT_FALSE(shader.LoadShader((fs::temp_directory_path() / "kt_no_such_shader.hlsl").string().c_str(), "main",
                                   "ps_2_0"));
    EXPECT_EQ(Renderer->GetRenderState().GetShaderHandle(&shader), nullptr);
    EXPECT_EQ(Renderer->GetRenderState().GetShaderHandle(nullptr), nullptr);
}

TEST_F(ShaderOnNullDevice, LoadingNeedsADevice)
{
    ShaderFiles files;
    Renderer->ReleaseDeviceResources(false);
    CPixelShader shader;
    EXPECT_FALSE(shader.LoadShader(files.Write("invert.hlsl", Inverting).c_str(), "main", "ps_2_0"));
}

class ShaderOnOpenGl : public test::GlRendererTest {
protected:
    uint32_t PixelAt(int x, int y)
    {
        int width = 0, height = 0;
        // Capture fills in the width that the index below needs, so it must run first. Each call
        // captures the whole picture anew. Rows follow one another from the top, and x and y must
        // lie inside the picture.
        const std::vector<uint32_t> pixels = Capture(width, height);
        return pixels[size_t(y) * width + x];
    }
};

TEST_F(ShaderOnOpenGl, DrawsWhileOnTheStackAndAfterTheDeviceIsRecreated)
{
    Open(1024, 768);
    ShaderFiles files;
    CPixelShader shader;
    ASSERT_TRUE(shader.LoadShader(files.Write("invert.hlsl", Inverting).c_str(), "main", "ps_2_0"));

    // A failed ASSERT inside the lambda leaves just the lambda, not the test, so the pixel checks
    // after it still run.
    const auto frame = [&] {
        ASSERT_TRUE(Renderer->BeginFrame());
        Renderer->PushState();
        Renderer->SetPixelShader(&shader);
        Renderer->FillQuad(core::CQuad(0, 0, 100, 100), core::CColor(0xFFFF0000u));
        Renderer->PopState();
        Renderer->FillQuad(core::CQuad(200, 0, 100, 100), core::CColor(0xFFFF0000u)); // popped: no shader
        Renderer->EndFrame();
    };
    frame();
    EXPECT_EQ(PixelAt(50, 50), 0xFF00FFFFu);
    EXPECT_EQ(PixelAt(250, 50), 0xFFFF0000u);

    // A device made anew gets the shader back.
    Renderer->ReleaseDeviceResources(false);
    ASSERT_TRUE(Renderer->InitGraphics());
    // The same shader object is used without a second LoadShader, so matching pixels mean that it
    // was rebuilt from the code it kept.
    frame();
    EXPECT_EQ(PixelAt(50, 50), 0xFF00FFFFu);
    EXPECT_EQ(PixelAt(250, 50), 0xFFFF0000u);
}

TEST_F(ShaderOnOpenGl, ConstantsTakeTheirDefaultsAndSamplersTheirTexture)
{
    Open(1024, 768);
    CImage* image = MakeImage(2, 2, std::vector<uint32_t>(4, 0xFFFFFFFFu));
    ASSERT_NE(image, nullptr);
    ShaderFiles files;
    CPixelShader shader;
    ASSERT_TRUE(shader.LoadShader(files.Write("tint.hlsl", Tinting).c_str(), "main", "ps_2_0"));
    shader.SetDefaults();

    ASSERT_TRUE(Renderer->BeginFrame());
    Renderer->SetPixelShader(&shader);
    Renderer->DrawImageStretched(image, core::CRectF(0, 0, 100, 100), 0, core::CColor());
    Renderer->EndFrame();
    // White times the tint (0, 1, 0, 1) is opaque green. A missing texture or a tint left at zero
    // would give another colour.
    EXPECT_EQ(PixelAt(50, 50), 0xFF00FF00u);
}

} // namespace
} // namespace kt::graphics
