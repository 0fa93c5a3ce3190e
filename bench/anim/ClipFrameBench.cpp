/*
 * Measures what animated clips and particle emitters add to a frame, next to anchors that send a
 * like number of quads straight to the renderer. RunFrames selects the null backend, builds a
 * renderer and a CScene, and hands both to the benchmark's lambda. The lambda prepares its
 * objects, clears the device statistics, runs the timed loop and reports through Counters. CScene
 * fills process-wide singletons from generated textures and declarations, so objects find their
 * data by id while the scene lives. Clips read a clock advanced by hand, while emitters take their
 * time step as an argument.
 */
#include "anim/Clip.h"
#include "anim/ClipServices.h"
#include "anim/ParticleEmitter.h"
#include "core/decl/ClipDeclarations.h"
#include "core/decl/ClipsLoader.h"
#include "core/decl/ParticleDeclarations.h"
#include "core/decl/TextureDeclarations.h"
#include "core/fs/FileSystem.h"
#include "core/time/TimeSystem.h"
#include "graphics/Direct3DDevice.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"
#include "graphics/TextureManager.h"
#include "graphics/image/SurfaceInfo.h"
#include "platform/gpu/Device.h"
#include "tests/graphics/image/ImageTestFiles.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// A frame of 200 clips, each of 10 image elements moving along looping keypoint
// timelines, updated and drawn down to the device calls (the null device draws
// nothing, so the time is our own). The anchor draws the same 2,000 quads straight
// through the renderer: the ratio is what the clips add. Draw calls are set against the
// ideal: one per change of texture in the sequence. Likewise 10 emitters of 500
// particles each, updated and drawn, against the same quads drawn through the renderer;
// the ideal there is one draw call per change of texture or blend mode.
namespace {

using namespace kt;

constexpr int ClipCount = 200;
constexpr int ElementCount = 10;
constexpr int TextureCount = 4;

void WriteFile(const std::filesystem::path& path, const void* data, size_t size)
{
    // The folders must exist before the stream opens, as for "properties/resources.xml". The
    // stream is a temporary, so the file is closed by the end of the next statement.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(static_cast<const char*>(data), std::streamsize(size));
}

// Element k shows texture k * 4 / 10: four runs of one texture per clip.
std::string ClipXml()
{
    std::string xml = "<?xml version=\"1.0\"?>\n<Clip id='bench' w='100' h='100'>";
    for (int k = 0; k < ElementCount; ++k) {
        const std::string quad = "-8 -8 8 -8 8 8 -8 8";
        const float x = 10.0f + 8.0f * k;
        // The integer division gives img0 to elements 0-2, img1 to 3-4, img2 to 5-7 and img3 to
        // 8-9.
        xml += "<image id='e" + std::to_string(k) + "' i_id='img" + std::to_string(k * TextureCount / ElementCount) +
               "' vis='true' at='1' py='" + quad + "' c='-1'>";
        xml += "<kp t='0' p='" + std::to_string(x) + " 20' py='" + quad + "' c='-1' itpl='true'/>";
        // The middle key lies between 700 (k = 0) and 1033 (k = 9), so the elements turn back at
        // different times, yet it stays before the last key at 1500.
        xml += "<kp t='" + std::to_string(700 + 37 * k) + "' p='" + std::to_string(x) + " 80' py='" + quad +
               "' a='1.5' c='-1' itpl='true'/>";
        // The last key repeats the position of the first, so the path closes without a jump when
        // the timeline loops.
        xml += "<kp t='1500' p='" + std::to_string(x) + " 20' py='" + quad + "' a='3' c='-1' itpl='true'/>";
        xml += "</image>";
    }
    return xml + "</Clip>";
}

// The demo-like setting: declared textures in a folder of their own and the clip
// declarations, on the null device.
class CScene {
public:
    CScene() : m_Time([this] { return m_ClockMs; })
    {
        m_Old = std::filesystem::current_path();
        // The process id keeps runs side by side apart. Scenes made one after another in the same
        // process share the name, which works because the destructor removes the folder.
        m_Folder = std::filesystem::temp_directory_path() / ("kt_bench_anim_" + std::to_string(::getpid()));
        std::string resources = "<?xml version=\"1.0\"?>\n<resources><surfaces>";
        std::string images = "<group id='g'>";
        for (int i = 0; i < TextureCount; ++i) {
            // Each byte of texture i has the same value: 40, 90, 140 or 190.
            std::vector<uint8_t> rgba(32 * 32 * 4, uint8_t(40 + 50 * i));
            const graphics::test::Bytes png = graphics::test::RgbaPng(32, 32, rgba.data());
            const std::string name = "t" + std::to_string(i) + ".png";
            WriteFile(m_Folder / name, png.data(), png.size());
            resources += "<surface path='" + name + "'/>";
            images += "<image id='img" + std::to_string(i) + "' path='" + name + "'/>";
        }
        resources += "</surfaces>" + images + "</group></resources>";
        WriteFile(m_Folder / "properties/resources.xml", resources.data(), resources.size());
        // Load gets no path and the surface names are relative, so the scene's folder has to be
        // the working directory before the declarations are read.
        std::filesystem::current_path(m_Folder);
        core::CFileSystem::Destroy();
        core::CTextureDeclarations& textures = core::CTextureDeclarations::Instance();
        // The reader is set before Load, and the texture table is built after it from the
        // declarations then present.
        textures.SetSurfaceInfoReader(graphics::ReadSurfaceInfo);
        textures.Load();
        graphics::CTextureManager::Instance().BuildTextureTable(textures);

        core::ClipsLoader loader;
        // The clip never becomes a file: its text is parsed from memory, made into a dump, and the
        // dump is moved into the declarations under the id "bench".
        const std::string xml = ClipXml();
        loader.Parse(xml.data(), uint32_t(xml.size()));
        core::CBinDump dump;
        dump.Adopt(loader.MakeDump());
        core::CClipDeclarations::Instance().TakeDump(std::move(dump), "bench");
        // Effects of 500 live particles: two textures, normal and additive blending.
        std::vector<core::SParticleRecord> effects;
        for (int i = 0; i < 4; ++i) {
            // i % 2 picks the texture and i / 2 the 0x200 bit, so fx0 to fx3 cover the four
            // combinations. ParticleAnchorFrame repeats this split by hand and has to change along
            // with it.
            const std::string body = "<?xml version='1.0'?><particle id='fx" + std::to_string(i) + "' tex_id='img" +
                                     std::to_string(i % 2) + "' flags='" + std::to_string(0x800 | (i / 2) * 0x200) +
                                     "' emission='250' max_life_particles='500' life_time_min='2000' "
                                     "life_time_max='2000' spread='6.28' start_speed_min='20' start_speed_max='60' "
                                     "grav_min='10' grav_max='30' size='0.5 1 0.3 0.5 0.1' spin='0 2 4 1 0' "
                                     "emiter_type='1' emiter_size='40 20'/>";
            core::ParseParticleXml(body.data(), uint32_t(body.size()), effects);
        }
        core::CBinDump particles;
        particles.Adopt(core::MakeParticleDump(effects));
        core::CParticleDeclarations::Instance().TakeDump(std::move(particles), "bench");
        // The time system gets one update before clips can see it, so they never read it in its
        // state before any update.
        m_ClockMs += 20;
        m_Time.Update();
        misc::anim::SetClipTimeSystem(&m_Time);
    }
    ~CScene()
    {
        // The clips' time system points at m_Time, which dies with this scene, so the pointer is
        // taken back first. The working directory is restored before the folder is removed, so the
        // process is not left in a deleted directory.
        misc::anim::SetClipTimeSystem(nullptr);
        core::CClipDeclarations::Instance().Clear();
        core::CParticleDeclarations::Instance().Clear();
        graphics::CTextureManager::Instance().ReleaseTextureTable();
        std::filesystem::current_path(m_Old);
        std::filesystem::remove_all(m_Folder);
    }
    void Tick()
    {
        // A fixed step of 16 ms makes the animation independent of how long a frame really takes.
        m_ClockMs += 16;
        m_Time.Update();
    }

private:
    // Declared before m_Time because members are initialised in that order: the lambda given to
    // m_Time finds 1000 here even if it is called during construction.
    double m_ClockMs = 1000.0;
    core::CTimeSystem m_Time;
    std::filesystem::path m_Old;
    std::filesystem::path m_Folder;
};

// Lays the clips out in 20 columns and 10 rows. Clip 199 is column 19, row 9, at (1010, 690),
// still within the 1024 by 768 source size.
core::CVector2 ClipPosition(int i)
{
    return core::CVector2(60.0f + float(i % 20) * 50.0f, 60.0f + float(i / 20) * 70.0f);
}

// The library may call a benchmark several times while it looks for an iteration count, so
// everything is set up and torn down on each call and none of that falls into the timed loop.
template <typename Frame>
void RunFrames(benchmark::State& state, Frame frame)
{
    graphics::CDirect3DDevice::Instance().SetBackend(platform::gpu::EBackend::Null);
    {
        // The renderer is declared before the scene and so outlives it: the scene gives up its
        // texture table while the renderer still exists.
        graphics::CRenderer renderer;
        renderer.SetSourceSize(1024, 768);
        renderer.SetMode(false, true, 1024, 768);
        CScene scene;
        frame(state, renderer, scene);
    }
    // Runs after the inner block, when the frame's objects, the scene and the renderer are gone
    // and no longer hold textures.
    graphics::CTextureManager::Instance().CollectUnused();
    graphics::CDirect3DDevice::Instance().ReleaseObjects(false);
}

// Call it after the loop: it divides the draw calls counted since ClearStats by the finished
// iterations. The default ideal is 200 * 4 = 800, since a clip ends on img3 and the next starts on
// img0, so no run joins across clips.
void Counters(benchmark::State& state, int ideal = ClipCount * TextureCount)
{
    platform::gpu::CDevice* device = graphics::CDirect3DDevice::Instance().GetDevice();
    const auto frames = static_cast<double>(state.iterations());
    state.counters["draw_calls"] = static_cast<double>(device->GetStats().DrawCalls) / frames;
    state.counters["ideal_calls"] = ideal;
}

constexpr int EmitterCount = 10;

// Ten full emitters in a row: effect i % 4, so each differs from the one before in its
// texture or its blend mode and every emitter is one draw call at best.
std::vector<std::unique_ptr<misc::CParticleEmitter>> FullEmitters()
{
    // The fixed seed gives both particle benchmarks the same starting particles.
    misc::SetParticleRandomSeed(7);
    std::vector<std::unique_ptr<misc::CParticleEmitter>> emitters;
    for (int i = 0; i < EmitterCount; ++i) {
        emitters.push_back(std::make_unique<misc::CParticleEmitter>());
        emitters.back()->Load(("fx" + std::to_string(i % 4)).c_str());
        emitters.back()->MoveTo(100.0f + 90.0f * float(i), 384.0f);
        // 2500 exceeds the particles' life time of 2000, so the emitters are past their filling
        // phase before anything is timed.
        emitters.back()->Advance(2500, 20);
    }
    return emitters;
}

void ParticleFrame(benchmark::State& state)
{
    RunFrames(state, [](benchmark::State& state, graphics::CRenderer& renderer, CScene& scene) {
        auto emitters = FullEmitters();
        // Counted before the loop, so the "particles" counter tells the state at the start and not
        // an average.
        int live = 0;
        for (auto& emitter : emitters)
            live += emitter->GetParticleCount();
        // Cleared after the setup, so that only draw calls of the timed frames are counted.
        graphics::CDirect3DDevice::Instance().GetDevice()->ClearStats();
        for (auto _ : state) {
            renderer.BeginFrame();
            for (auto& emitter : emitters) {
                emitter->Update(16);
                emitter->Draw(renderer);
            }
            renderer.EndFrame();
        }
        Counters(state, EmitterCount);
        state.counters["particles"] = live;
    });
}

// The same number of quads with their textures and blend modes through the renderer's
// own quad call, moved as simply as can be.
void ParticleAnchorFrame(benchmark::State& state)
{
    RunFrames(state, [](benchmark::State& state, graphics::CRenderer& renderer, CScene& scene) {
        // The emitters only supply starting positions and velocities here; they are neither
        // updated nor drawn.
        auto emitters = FullEmitters();
        struct SQuad {
            core::CVector2 Position;
            core::CVector2 Velocity;
        };
        std::vector<std::vector<SQuad>> quads(EmitterCount);
        for (int i = 0; i < EmitterCount; ++i) {
            for (int k = 0; k < emitters[i]->GetParticleCount(); ++k) {
                const misc::CParticle& p = emitters[i]->GetParticles()[k];
                quads[i].push_back({p.Position, p.Velocity});
            }
        }
        // Looked up once outside the loop, so the search by name is not part of the measured time.
        graphics::CImage* images[2] = {graphics::CTextureManager::Instance().FindImage("img0"),
                                      graphics::CTextureManager::Instance().FindImage("img1")};
        const core::CColor colour(0xC0FFE0A0u);
        graphics::CDirect3DDevice::Instance().GetDevice()->ClearStats();
        for (auto _ : state) {
            renderer.BeginFrame();
            for (int i = 0; i < EmitterCount; ++i) {
                // Matches the effects: emitter 6 has 6 % 4 = 2 and 2 / 2 = 1, so additive, and 6 %
                // 2 = 0, so img0, as fx2 declares.
                renderer.SetBlendMode((i % 4) / 2 ? graphics::BlendAdditive : graphics::BlendNormal);
                graphics::CImage* image = images[i % 2];
                for (SQuad& q : quads[i]) {
                    // 0.016 is the 16 ms step in seconds, and 20 the middle of the effects'
                    // grav_min 10 and grav_max 30. No quad expires, so each frame draws the same
                    // number.
                    q.Velocity.Y += 20.0f * 0.016f;
                    q.Position += q.Velocity * 0.016f;
                    renderer.DrawImageFrameQuad(image, core::CQuad(q.Position.X - 8, q.Position.Y - 8, 16, 16),
                                                image->GetUVRect(), colour);
                }
            }
            renderer.EndFrame();
        }
        Counters(state, EmitterCount);
    });
}

void ClipFrame(benchmark::State& state)
{
    RunFrames(state, [](benchmark::State& state, graphics::CRenderer& renderer, CScene& scene) {
        std::vector<std::unique_ptr<misc::anim::CClip>> clips;
        for (int i = 0; i < ClipCount; ++i) {
            clips.push_back(std::make_unique<misc::anim::CClip>());
            clips.back()->Load("bench", true);
            clips.back()->SetPosition(ClipPosition(i));
            // The offsets run from 0 to 199 * 7 = 1393, below the last key at 1500, so the clips
            // start at different points of the timeline.
            clips.back()->Seek(i * 7);
        }
        graphics::CDirect3DDevice::Instance().GetDevice()->ClearStats();
        for (auto _ : state) {
            // The clock moves before the updates, so all clips of a frame see the same new time.
            // AnchorFrame ticks as well, which keeps that cost on both sides.
            scene.Tick();
            renderer.BeginFrame();
            for (auto& clip : clips) {
                clip->Update();
                clip->Draw(renderer);
            }
            renderer.EndFrame();
        }
        Counters(state);
    });
}

// The same quads drawn directly: what any drawing of those pictures costs.
void AnchorFrame(benchmark::State& state)
{
    RunFrames(state, [](benchmark::State& state, graphics::CRenderer& renderer, CScene& scene) {
        std::vector<graphics::CImage*> images;
        for (int k = 0; k < ElementCount; ++k)
            images.push_back(graphics::CTextureManager::Instance().FindImage(
                ("img" + std::to_string(k * TextureCount / ElementCount)).c_str()));
        const core::CColor white;
        graphics::CDirect3DDevice::Instance().GetDevice()->ClearStats();
        float phase = 0.0f;
        for (auto _ : state) {
            scene.Tick();
            phase += 0.01f;
            renderer.BeginFrame();
            for (int i = 0; i < ClipCount; ++i) {
                const core::CVector2 at = ClipPosition(i) - core::CVector2(50, 50);
                for (int k = 0; k < ElementCount; ++k) {
                    // The left edge 2 + 8k is the clip element's x of 10 + 8k less half the quad's
                    // width of 16. The sine term moves the quad through the same 60 units as the
                    // keypoints, with k shifting each element's phase.
                    core::CQuad quad(at.X + 2.0f + 8.0f * k, at.Y + 20.0f + 60.0f * std::fabs(std::sin(phase + k)), 16, 16);
                    renderer.DrawImageFrameQuad(images[k], quad, images[k]->GetUVRect(), white);
                }
            }
            renderer.EndFrame();
        }
        Counters(state);
    });
}

// Benchmarks run in the order they are registered, so each anchor's time stands right below the
// one it is compared with.
BENCHMARK(ClipFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(AnchorFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(ParticleFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(ParticleAnchorFrame)->Unit(benchmark::kMicrosecond);

} // namespace

// Expands to main, so it has to stay outside the unnamed namespace.
BENCHMARK_MAIN();
