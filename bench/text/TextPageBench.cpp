#include "core/decl/Declaration.h"
#include "graphics/Direct3DDevice.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "graphics/image/ImageLib.h"
#include "graphics/text/FontManager.h"
#include "graphics/text/TextFlags.h"
#include "graphics/text/TextRender.h"
#include "platform/gpu/Device.h"
#include "tools/fontgen/FontGenCommand.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>

// A page of 2,000 characters of wrapped, justified text in a 16-pixel DejaVu Sans made
// by the font tool, once per frame through the whole draw path down to the device calls.
// The null device draws nothing, so the time is our own.
namespace {

using namespace kt;

constexpr int PageCharacters = 2000;
const core::CRect PageRect(40, 30, 944, 708);
constexpr uint32_t PageFlags = graphics::TextWordWrap | graphics::TextJustify;

std::u16string MakePage()
{
    static const char16_t* const words[] = {u"the",   u"lantern", u"flickered", u"above", u"an",     u"old",
                                            u"door",  u"while",   u"Mara",      u"read",  u"faded",  u"runes,",
                                            u"AVOWED", u"to",     u"return",    u"before", u"dusk.", u"Quietly",
                                            u"she",   u"turned",  u"the",       u"brass", u"key;",   u"nothing"};
    std::mt19937 random(77);
    std::uniform_int_distribution<size_t> pick(0, std::size(words) - 1);
    std::u16string page;
    while (page.size() < PageCharacters) {
        page += words[pick(random)];
        page += page.size() % 300 < 8 ? u'\n' : u' ';
    }
    page.resize(PageCharacters);
    return page;
}

// The renderer on the null device with the page's font loaded, for the life of a run.
struct SPage {
    SPage()
    {
        graphics::CDirect3DDevice::Instance().SetBackend(platform::gpu::EBackend::Null);
        renderer = std::make_unique<graphics::CRenderer>();
        renderer->SetSourceSize(1024, 768);
        renderer->SetMode(false, true, 1024, 768);
        folder = (std::filesystem::temp_directory_path() /
                  ("kt_bench_text_" + std::to_string(std::random_device()()))).string();
        std::error_code made;
        std::filesystem::create_directories(folder, made);
        std::ostringstream out;
        std::ostringstream err;
        ok = !made &&
             tools::RunFontGen({"--font", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "--size", "16",
                                "--name", "page", "--out-dir", folder},
                               out, err) == 0;
        misc::imagelib::CImageBuffer picture;
        ok = ok && misc::imagelib::LoadImageFile((folder + "/page.png").c_str(), picture);
        graphics::CTexture* texture =
            ok ? graphics::CTextureManager::Instance().CreateDynamicTexture(picture.GetWidth(), picture.GetHeight())
               : nullptr;
        ok = texture && texture->Upload(picture.GetPixels());
        if (!ok)
            return;
        image = std::make_unique<graphics::CImage>();
        image->CreateForTexture(texture);
        core::FontDeclaration declaration;
        declaration.id = core::CInternedName(core::CNameString88("page"));
        declaration.file = folder + "/page.xml";
        ok = core::CFontManager::Instance().LoadFont(declaration, image.get(), font);
        text = MakePage();
    }
    ~SPage()
    {
        image.reset();
        renderer.reset();
        graphics::CTextureManager::Instance().CollectUnused();
        graphics::CDirect3DDevice::Instance().ReleaseObjects(false);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::unique_ptr<graphics::CRenderer> renderer;
    std::unique_ptr<graphics::CImage> image;
    graphics::CFont font;
    std::string folder;
    std::u16string text;
    bool ok = false;
};

void Report(benchmark::State& state, platform::gpu::CDevice* device)
{
    const auto frames = static_cast<double>(state.iterations());
    state.counters["draw_calls"] = static_cast<double>(device->GetStats().DrawCalls) / frames;
    state.counters["vertices"] = static_cast<double>(device->GetStats().Vertices) / frames;
}

// Laying out and drawing the page: the whole frame.
void TextPageFrame(benchmark::State& state)
{
    SPage page;
    if (!page.ok) {
        state.SkipWithError("the page's font could not be made");
        return;
    }
    platform::gpu::CDevice* device = graphics::CDirect3DDevice::Instance().GetDevice();
    const core::CColor black(0xFF000000u);
    const core::CColor none(0u);
    device->ClearStats();
    for (auto _ : state) {
        page.renderer->BeginFrame();
        page.renderer->DrawText(&page.font, page.text, PageRect, PageFlags, 0, black, none, none, none, -1, -1);
        page.renderer->EndFrame();
    }
    Report(state, device);
    // One per font texture, but the batcher's array holds 6,000 vertices: a page of
    // glyphs that needs more fills it more than once.
    const double perArray = graphics::CPrimitiveBatcher::ArrayBytes / sizeof(graphics::CVertex);
    state.counters["ideal_calls"] = std::ceil(state.counters["vertices"] / perArray);
}

// The same frame without the text: what the frame itself costs.
void EmptyFrame(benchmark::State& state)
{
    SPage page;
    for (auto _ : state) {
        page.renderer->BeginFrame();
        page.renderer->EndFrame();
    }
}

// The layout alone, as measuring and caret placement walk it.
void TextPageLayout(benchmark::State& state)
{
    SPage page;
    if (!page.ok) {
        state.SkipWithError("the page's font could not be made");
        return;
    }
    graphics::CTextRender& render = page.renderer->GetTextRender();
    const int last = static_cast<int>(page.text.size()) - 1;
    for (auto _ : state) {
        core::CRect cell;
        render.GetCharRect(&page.font, page.text.c_str(), PageRect, PageFlags, 0, last, cell);
        benchmark::DoNotOptimize(cell);
    }
}

BENCHMARK(TextPageFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(EmptyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(TextPageLayout)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
