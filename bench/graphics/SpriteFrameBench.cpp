/*
 * Each registered case picks a texture order and whether the clip is set under a rotation;
 * SpriteFrame then builds the scene, draws it once per iteration and reports counters per frame.
 * MakeSprites settles the sequence before timing starts, and TextureChanges counts the same list,
 * so draw_calls and ideal_calls can be compared directly. The device and the texture manager are
 * shared singletons, so a case clears the statistics before its loop and gives up its textures and
 * device objects at the end.
 */
#include "core/math/Matrix3.h"
#include "graphics/Direct3DDevice.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "platform/gpu/Device.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

// One frame of 2,000 sprites drawn from 8 textures, through the whole draw path down
// to the device calls. The null device draws nothing, so the time is our own. The
// draw calls are set against the ideal: one per change of texture in the sequence.
namespace {

using namespace kt;

constexpr int SpriteCount = 2000;
constexpr int TextureCount = 8;

struct SSprite {
    int Image;
    float X;
    float Y;
};

enum EOrder {
    Sorted,      // all sprites of a texture together: 8 changes
    Runs,        // short runs of one texture in random order (a layered scene)
    Interleaved, // a different texture every sprite
};

std::vector<SSprite> MakeSprites(EOrder order)
{
    // The fixed seed gives the same sequence on each run, so timings of different builds compare
    // like with like.
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> x(-32.0f, 1024.0f);
    std::uniform_real_distribution<float> y(-32.0f, 768.0f);
    std::uniform_int_distribution<int> texture(0, TextureCount - 1);
    std::uniform_int_distribution<int> run(1, 20);
    std::vector<SSprite> sprites;
    int current = 0;
    int left = 0;
    for (int i = 0; i < SpriteCount; ++i) {
        int image = 0;
        switch (order) {
        case Sorted:
            // Integer division cuts the list into equal blocks of 250: i = 249 gives 1992 / 2000 =
            // 0, i = 250 gives 1, and the last, i = 1999, gives 7.
            image = i * TextureCount / SpriteCount;
            break;
        case Runs:
            if (left == 0) {
                // The step is 1 to 7 modulo 8, never 0, so a new run always changes texture. From
                // texture 5, a draw of 6 gives (5 + 1 + 6) % 8 = 4.
                current = (current + 1 + texture(random) % (TextureCount - 1)) % TextureCount;
                left = run(random);
            }
            --left;
            image = current;
            break;
        case Interleaved:
            image = i % TextureCount;
            break;
        }
        sprites.push_back({image, x(random), y(random)});
    }
    return sprites;
}

// The first sprite counts as a change, and an empty list gives 0. Images 0, 0, 1, 0 give 3.
int TextureChanges(const std::vector<SSprite>& sprites)
{
    int changes = 0;
    for (size_t i = 0; i < sprites.size(); ++i)
        changes += i == 0 || sprites[i].Image != sprites[i - 1].Image;
    return changes;
}

void SpriteFrame(benchmark::State& state, EOrder order, bool rotatedClip)
{
    graphics::CDirect3DDevice::Instance().SetBackend(platform::gpu::EBackend::Null);
    {
        // The inner block ends the renderer's life before the texture manager and the device are
        // cleaned up below.
        graphics::CRenderer renderer;
        renderer.SetSourceSize(1024, 768);
        renderer.SetMode(false, true, 1024, 768);
        std::vector<std::unique_ptr<graphics::CImage>> images;
        for (int i = 0; i < TextureCount; ++i) {
            graphics::CTexture* texture = graphics::CTextureManager::Instance().CreateDynamicTexture(64, 64);
            images.push_back(std::make_unique<graphics::CImage>());
            images.back()->CreateForTexture(texture);
        }
        const std::vector<SSprite> sprites = MakeSprites(order);
        platform::gpu::CDevice* device = graphics::CDirect3DDevice::Instance().GetDevice();
        const core::CColor white;

        // Setup may have touched the device, so counting starts here; the totals are later divided
        // by the iterations.
        device->ClearStats();
        for (auto _ : state) {
            renderer.BeginFrame();
            // The game screen clips to its area, as windows do.
            renderer.PushState();
            if (rotatedClip)
                renderer.MultiplyTransform(core::CMatrix3::RotationAround(0.1f, 512, 384));
            renderer.SetClipRect(core::CRectF(16, 16, 992, 736));
            // Cancels the rotation above, so the clip is set under a turned transform while the
            // sprites are drawn under the original one.
            if (rotatedClip)
                renderer.MultiplyTransform(core::CMatrix3::RotationAround(-0.1f, 512, 384));
            for (const SSprite& sprite : sprites)
                renderer.DrawImage(images[sprite.Image].get(), sprite.X, sprite.Y, 0, white);
            renderer.PopState();
            renderer.EndFrame();
        }
        const auto frames = static_cast<double>(state.iterations());
        state.counters["draw_calls"] = static_cast<double>(device->GetStats().DrawCalls) / frames;
        // Not divided by the frames, as the list already describes a single frame.
        state.counters["ideal_calls"] = TextureChanges(sprites);
        state.counters["vertices"] = static_cast<double>(device->GetStats().Vertices) / frames;
        images.clear();
    }
    graphics::CTextureManager::Instance().CollectUnused();
    graphics::CDirect3DDevice::Instance().ReleaseObjects(false);
}

BENCHMARK_CAPTURE(SpriteFrame, sorted, Sorted, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SpriteFrame, runs, Runs, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SpriteFrame, interleaved, Interleaved, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SpriteFrame, runs_rotated_clip, Runs, true)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
