/*
 * Three costs are timed for one picture: decoding its file, uploading its decoded pixels, and a
 * full load on demand, the last two on either backend. CScene is built on first use; it writes the
 * picture and its declaration to a temporary folder, makes that the working directory, and later
 * switches devices between cases. The benchmarks read the clock themselves and pass the sum to
 * Record, which stores a mean in g_Seconds under a name. PrintRatio looks those names up after the
 * run.
 */
#include "core/decl/TextureDeclarations.h"
#include "core/fs/FileSystem.h"
#include "graphics/Direct3DDevice.h"
#include "graphics/Image.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "graphics/image/ImageLib.h"
#include "graphics/image/SurfaceInfo.h"
#include "platform/window/Window.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

// Texture upload throughput, and the on-demand load of a declared texture (file read,
// PNG decode, upload) set against its parts measured alone, on the null device (our own
// CPU path) and on OpenGL (the driver's upload too; needs a display). The ratio of the
// load to decode + upload is printed after the run: the manager should add nothing.
namespace {

using namespace kt;
namespace fs = std::filesystem;

// In pixels; at four bytes each, the decoded picture takes 1024 * 1024 * 4 bytes, or 4 MiB.
constexpr int Side = 1024;
// A relative path, so it resolves only after CScene has changed the working directory.
const char* const PictureName = "pictures/large.png";

// libpng's write callback: the io pointer is the string given to png_set_write_fn, so the file
// grows in memory.
void AppendBytes(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// A picture with smooth gradients and some noise, as painted art compresses.
std::string MakePng()
{
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, AppendBytes, nullptr);
    png_set_IHDR(png, info, Side, Side, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(Side * 4);
    uint32_t seed = 12345;
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            // A linear congruential step, wrapping modulo 2^32, from a fixed seed: the picture is
            // the same on each run. The noise is taken from the top bits because the low bits of
            // such a generator repeat after short periods.
            seed = seed * 1664525u + 1013904223u;
            // The gradient spans 0 to 255 and the noise adds 0 to 7, so the cast can wrap: 255 + 7
            // = 262 is stored as 6.
            row[x * 4 + 0] = uint8_t(x / 4 + (seed >> 29));
            row[x * 4 + 1] = uint8_t(y / 4);
            row[x * 4 + 2] = uint8_t((x + y) / 8 + (seed >> 30));
            // Alpha climbs from 0 to 252 over the first 64 columns and is opaque from there on.
            row[x * 4 + 3] = uint8_t(x < 64 ? x * 4 : 255);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The declared texture in a working folder of its own, and the device to load it on.
class CScene {
public:
    static CScene& Get()
    {
        static CScene scene;
        return scene;
    }
    // False when the device cannot be made (OpenGL without a display).
    bool Use(platform::gpu::EBackend backend)
    {
        graphics::CDirect3DDevice& holder = graphics::CDirect3DDevice::Instance();
        // The device is checked as well as the backend, because m_Backend is recorded below even
        // when creating the window or device then fails.
        if (m_Backend == int(backend) && holder.GetDevice())
            return true;
        // Teardown goes from the dependents down: the textures' device objects, then the device's
        // objects, then the window they were shown in. Only after that is the other backend
        // chosen.
        graphics::CTextureManager::Instance().ReleaseDeviceTextures();
        holder.ReleaseObjects(false);
        m_Window.Destroy();
        holder.SetBackend(backend);
        m_Backend = int(backend);
        if (backend == platform::gpu::EBackend::OpenGl) {
            std::string error;
            if (!m_Window.Create("texture bench", 640, 480, false, error))
                return false;
        }
        // Only the OpenGL branch opens a window, so the null device is created with a null window
        // pointer.
        return holder.CreateOrReset(m_Window.IsOpen() ? &m_Window : nullptr, 640, 480, false);
    }
    graphics::CTexture* Texture() const { return m_Image ? m_Image->GetTexture() : nullptr; }

private:
    // The order matters: the folders must exist and be current before the relative paths are
    // written, and the declarations must be loaded before the texture table is built from them and
    // searched for the image. The process id in the folder name keeps simultaneous runs apart.
    CScene()
    {
        m_Folder = fs::temp_directory_path() / ("kt_texture_bench_" + std::to_string(::getpid()));
        fs::create_directories(m_Folder / "pictures");
        fs::create_directories(m_Folder / "properties");
        fs::current_path(m_Folder);
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before anything reads it.
        std::ofstream(PictureName, std::ios::binary) << MakePng();
        std::ofstream("properties/resources.xml", std::ios::binary)
            << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources><surfaces><surface path=\"" << PictureName
            << "\" width=\"" << Side << "\" height=\"" << Side
            << "\"/></surfaces><group id=\"g\"><image id=\"large\" path=\"" << PictureName
            << "\"><part rect_x=\"0\" rect_y=\"0\" rect_w=\"" << Side << "\" rect_h=\"" << Side
            << "\"/></image></group></resources>";
        core::CTextureDeclarations& declarations = core::CTextureDeclarations::Instance();
        // Installed before Load, so that the reader is in place while the declarations are read.
        declarations.SetSurfaceInfoReader(graphics::ReadSurfaceInfo);
        declarations.Load();
        graphics::CTextureManager::Instance().BuildTextureTable(declarations);
        m_Image = graphics::CTextureManager::Instance().FindImage("large");
    }
    ~CScene()
    {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        fs::remove_all(m_Folder, ignored);
    }

    fs::path m_Folder;
    platform::CWindow m_Window;
    int m_Backend = -1;
    graphics::CImage* m_Image = nullptr;
};

std::map<std::string, double> g_Seconds; // mean time per iteration, by name

// The library may call a benchmark several times with growing iteration counts; each call
// overwrites the entry, so the last one stands. The throughput counts decoded bytes, not the size
// of the PNG.
void Record(benchmark::State& state, const std::string& name, double seconds)
{
    g_Seconds[name] = seconds / static_cast<double>(state.iterations());
    state.SetBytesProcessed(int64_t(state.iterations()) * Side * Side * 4);
}

// On false the benchmark is already marked as skipped and the caller must return at once. Nothing
// is then recorded, which makes PrintRatio leave out that backend.
bool Prepare(benchmark::State& state, platform::gpu::EBackend backend)
{
    if (!CScene::Get().Texture()) {
        state.SkipWithError("the declared texture did not load");
        return false;
    }
    if (!CScene::Get().Use(backend)) {
        state.SkipWithError("no device (OpenGL needs a display)");
        return false;
    }
    return true;
}

void Decode(benchmark::State& state)
{
    // Called for its side effects: the picture must be on disk and its folder current before the
    // first decode. No device is needed here.
    CScene::Get();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        misc::imagelib::CImageBuffer picture;
        benchmark::DoNotOptimize(misc::imagelib::LoadImageFile(PictureName, picture));
        // The clock is read before the buffer goes out of scope, so freeing the pixels is not
        // counted.
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    Record(state, "decode", seconds);
}

void Upload(benchmark::State& state, platform::gpu::EBackend backend, const char* name)
{
    if (!Prepare(state, backend))
        return;
    graphics::CTexture* texture = CScene::Get().Texture();
    misc::imagelib::CImageBuffer picture;
    misc::imagelib::LoadImageFile(PictureName, picture);
    // Brings the device texture into being before timing, so the first measured upload does not
    // include a load.
    texture->GetDeviceTexture();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(texture->Upload(picture.GetPixels()));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    Record(state, name, seconds);
}

void OnDemandLoad(benchmark::State& state, platform::gpu::EBackend backend, const char* name)
{
    if (!Prepare(state, backend))
        return;
    graphics::CTexture* texture = CScene::Get().Texture();
    double seconds = 0;
    for (auto _ : state) {
        // Done outside the timed span; without it, later iterations would find the texture already
        // loaded.
        texture->Unload();
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(texture->GetDeviceTexture().get());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    Record(state, name, seconds);
}

// The loads run before the many small uploads, which leave the allocator in a state
// that makes later large allocations fault their pages in again.
BENCHMARK(Decode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(OnDemandLoad, null, platform::gpu::EBackend::Null, "load null")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(OnDemandLoad, opengl, platform::gpu::EBackend::OpenGl, "load opengl")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Upload, null, platform::gpu::EBackend::Null, "upload null")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Upload, opengl, platform::gpu::EBackend::OpenGl, "upload opengl")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The keys must match the names passed at registration, such as "load null". An entry is missing
// when a case was skipped or filtered out, and count() tests for it without inserting a zero as
// operator[] would. With decode 20 ms, upload 5 ms and load 26 ms, the ratio is 26 / 25 = 1.040.
void PrintRatio(const char* backend)
{
    const std::string upload = std::string("upload ") + backend;
    const std::string load = std::string("load ") + backend;
    if (!g_Seconds.count("decode") || !g_Seconds.count(upload) || !g_Seconds.count(load))
        return;
    const double parts = g_Seconds["decode"] + g_Seconds[upload];
    std::printf("%s: on-demand load %.2f ms, decode %.2f ms + upload %.2f ms; load / (decode + upload) = %.3f\n",
                backend, g_Seconds[load] * 1e3, g_Seconds["decode"] * 1e3, g_Seconds[upload] * 1e3,
                g_Seconds[load] / parts);
}

} // namespace

// Written out instead of using BENCHMARK_MAIN because the ratios can be printed only when all the
// benchmarks have finished.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintRatio("null");
    PrintRatio("opengl");
    return 0;
}
