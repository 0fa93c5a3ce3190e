#include "bench/support/PlayFrameScene.h"

#include "graphics/Direct3DDevice.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "platform/gpu/NullDevice.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {
namespace {

using kt::platform::gpu::CNullDevice;

// The play frame benchmark's anchor stands for the frame only while it draws what the
// frame draws: the same textures, vertices, colours and blending, call for call.
class PlayFrameDrawsTest : public ::testing::Test {
protected:
    // A scene of each test's own: tests before it in the process may have replaced the
    // device and the clock the scene draws with and runs on.
    void SetUp() override { m_Scene = std::make_unique<kt::bench::CPlayFrameScene>(kt::test::BuildDir()); }
    void TearDown() override { m_Scene.reset(); }
    kt::bench::CPlayFrameScene& Scene() { return *m_Scene; }

    static CNullDevice& Device()
    {
        return *static_cast<CNullDevice*>(kt::graphics::CDirect3DDevice::Instance().GetDevice());
    }
    std::unique_ptr<kt::bench::CPlayFrameScene> m_Scene;

    static std::vector<CNullDevice::SDraw> Record(const std::function<void()>& draw)
    {
        Device().SetRecording(true);
        Device().ClearDraws();
        draw();
        std::vector<CNullDevice::SDraw> draws = Device().GetDraws();
        Device().SetRecording(false);
        return draws;
    }
    static std::string TextureName(const kt::platform::gpu::CTexture* texture)
    {
        if (!texture)
            return "(none)";
        const kt::graphics::CTexture* owner = kt::graphics::CTextureManager::Instance().FindTextureByDeviceTexture(texture);
        return owner ? owner->GetName() : "(a texture of its own)";
    }
};

TEST_F(PlayFrameDrawsTest, AnchorDrawsWhatTheFrameDraws)
{
    const std::vector<CNullDevice::SDraw> frame = Record([this] {
        Scene().Update();
        Scene().DrawFrame();
    });
    const std::vector<CNullDevice::SDraw> anchor = Record([this] { Scene().DrawAnchor(); });

    // The scene is the one the benchmark stands for: the hall, the desk close-up, the HUD.
    ASSERT_GT(frame.size(), 16u);
    const auto names = [](const std::vector<CNullDevice::SDraw>& draws) {
        std::string list;
        for (const CNullDevice::SDraw& draw : draws)
            list += " " + TextureName(draw.Texture);
        return list;
    };
    ASSERT_EQ(anchor.size(), frame.size()) << "frame:" << names(frame) << "\nanchor:" << names(anchor);
    for (size_t i = 0; i < frame.size(); ++i) {
        SCOPED_TRACE("draw " + std::to_string(i) + " of " + TextureName(frame[i].Texture));
        EXPECT_EQ(TextureName(anchor[i].Texture), TextureName(frame[i].Texture));
        EXPECT_EQ(anchor[i].Type, frame[i].Type);
        EXPECT_EQ(anchor[i].Shader, frame[i].Shader);
        EXPECT_EQ(anchor[i].Target, frame[i].Target);
        EXPECT_EQ(anchor[i].SrcBlend, frame[i].SrcBlend);
        EXPECT_EQ(anchor[i].DestBlend, frame[i].DestBlend);
        ASSERT_EQ(anchor[i].Vertices.size(), frame[i].Vertices.size());
        EXPECT_EQ(0, std::memcmp(anchor[i].Vertices.data(), frame[i].Vertices.data(),
                                 frame[i].Vertices.size() * sizeof(frame[i].Vertices[0])));
    }
}

// One draw call per texture change: the frame's batching joins every run of pictures on
// one texture, and no texture repeats back to back.
TEST_F(PlayFrameDrawsTest, FrameDrawsOncePerTextureChange)
{
    const std::vector<CNullDevice::SDraw> frame = Record([this] {
        Scene().Update();
        Scene().DrawFrame();
    });
    ASSERT_FALSE(frame.empty());
    for (size_t i = 1; i < frame.size(); ++i)
        EXPECT_NE(frame[i].Texture, frame[i - 1].Texture) << "draw " << i << " of " << TextureName(frame[i].Texture);
}

} // namespace
} // namespace game
