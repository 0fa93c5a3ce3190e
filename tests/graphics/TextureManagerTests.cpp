/*
 * Writes small picture files, declares them in XML through the Files helper, and follows their
 * textures from declaration to loading, eviction and reloading. Declare makes the images known by
 * name; the pixels are read when GetDeviceTexture is first called or a preload step reaches them.
 * The manager and the device holder are singletons shared by the tests, so memory is measured
 * against a value taken beforehand and limits are put back in TearDown. NextFrame moves a clock
 * owned by the fixture, which lets a test decide which textures were bound in the same frame.
 */
#include "TextureTestSupport.h"

#include "core/time/TimeSystem.h"
#include "core/diag/UnreadableFiles.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The texture manager over declared textures on the null device: images by name,
// textures loaded when first drawn, eviction under the memory limits, preloading.
namespace kt::graphics {
namespace {

namespace gpu = platform::gpu;
using test::CDeclaredTextures;
using test::ImageXml;
using test::SurfaceXml;

// The sizes below follow from 4 bytes a pixel: a 64 x 64 texture takes 16 KiB, 256 x 256 takes 256
// KiB.
constexpr uint32_t Kib = 1024;

class TextureManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CDirect3DDevice& holder = CDirect3DDevice::Instance();
        // The backend has to be chosen before CreateOrReset, which creates the device on it.
        holder.SetBackend(gpu::EBackend::Null);
        ASSERT_TRUE(holder.CreateOrReset(nullptr, 1024, 768, false));
        Files = std::make_unique<CDeclaredTextures>();
        // Frame time stamps under the test's control.
        Frames = std::make_unique<core::CTimeSystem>([this] { return m_Now; });
        NextFrame();
    }
    void TearDown() override
    {
        // The declared files go first, then the shared manager gets its default settings back for
        // the next test. The clock goes last, so it is still there while the graphics objects are
        // released.
        Files.reset();
        Manager().SetAllOnDemand(true);
        Manager().SetHighLimit(CTextureManager::DefaultHighLimit);
        Manager().SetLowLimit(CTextureManager::DefaultLowLimit);
        test::ReleaseGraphics();
        Frames.reset();
    }
    static CTextureManager& Manager() { return CTextureManager::Instance(); }
    void NextFrame()
    {
        // Textures bound between two calls belong to the same frame. Time must move before Update,
        // which reads it through the fixture's function.
        m_Now += 16.0;
        Frames->Update();
    }
    // n surfaces "t<i>.png" of size x size in one colour each, with an image "i<i>" each.
    void DeclareSolids(int count, int size, const std::string& group = "<group id=\"all\">")
    {
        // The group argument is the opening tag alone; the closing tag is added here. File i and
        // image i belong together, which Texture(i) and Loaded(i) rely on.
        std::string surfaces = "<surfaces>";
        std::string images = group;
        for (int i = 0; i < count; ++i) {
            const std::string file = "t" + std::to_string(i) + ".png";
            Files->Write(file, test::SolidPng(size, size, Colour(i)));
            surfaces += SurfaceXml(file, size, size);
            images += ImageXml("i" + std::to_string(i), file, size, size);
        }
        ASSERT_TRUE(Files->Declare(surfaces + "</surfaces>" + images + "</group>"));
    }
    // Opaque, with red rising and blue falling so that textures can be told apart: i = 0 gives
    // 0xFF0A00C8. Red fits its byte up to i = 6 (250); beyond that it would spill into alpha.
    static uint32_t Colour(int i) { return 0xFF000000u | uint32_t(i * 40 + 10) << 16 | uint32_t(200 - i * 20); }
    // The result of FindImage is used without a check, so image i must have been declared.
    static CTexture* Texture(int i) { return Manager().FindImage(("i" + std::to_string(i)).c_str())->GetTexture(); }
    // Peek neither loads the texture nor counts as a use, so asking does not disturb the eviction
    // order being tested.
    static bool Loaded(int i) { return Texture(i)->PeekDeviceTexture() != nullptr; }

    std::unique_ptr<CDeclaredTextures> Files;
    std::unique_ptr<core::CTimeSystem> Frames;

private:
    double m_Now = 1000.0;
};

TEST_F(TextureManagerTest, FindsDeclaredImagesByName)
{
    EXPECT_EQ(Manager().FindImage("button"), nullptr); // no table yet
    ASSERT_TRUE(Files->Declare("<surfaces>" + SurfaceXml("ui.png", 64, 32) + "</surfaces><group id=\"ui\">" +
                               ImageXml("button", "ui.png", 32, 32) + ImageXml("arrow", "ui.png", 16, 16) +
                               "</group>"));
    EXPECT_EQ(Manager().GetImageCount(), 2u);
    CImage* button = Manager().FindImage("button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(Manager().FindImage("button"), button);
    EXPECT_STREQ(Manager().GetImageName(button), "button");
    EXPECT_EQ(button->GetWidth(), 32);
    EXPECT_NE(Manager().FindImage("arrow"), button);
    // Both images name the same surface and so share one texture record.
    EXPECT_EQ(Manager().FindImage("arrow")->GetTexture(), button->GetTexture());
    // Names match whole and by case: not a shorter start, not a longer name, not another capital.
    for (const char* missing : {"", "Button", "butto", "buttons"})
        EXPECT_EQ(Manager().FindImage(missing), nullptr) << missing;
    EXPECT_EQ(Manager().FindImage(nullptr), nullptr);

    // The frame table is the declaration's own record, used in place.
    const core::CBinDump& dump = core::CTextureDeclarations::Instance().GetDump();
    // The pointer falls inside the declaration's own bytes, so the image must not free it and
    // depends on the dump staying in memory.
    const auto* table = reinterpret_cast<const uint8_t*>(button->GetInfo());
    EXPECT_GE(table, dump.GetBytes());
    EXPECT_LT(table, dump.GetBytes() + dump.GetSize());
    const CUvRect uv = button->GetUVRect();
    // The image covers 32 of the 64 texels across.
    EXPECT_FLOAT_EQ(uv.Right, 0.5f);
    EXPECT_STREQ(Manager().GetTextureName(button->GetTexture()), "ui.png");
}

TEST_F(TextureManagerTest, TexturesLoadWhenFirstDrawn)
{
    std::vector<uint32_t> pixels(8 * 4);
    // Each channel differs in pattern, so swapped channels or rows would show. Alpha runs from 0
    // to 31 * 8 = 248, so the colour under transparent pixels must come through unchanged too.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint32_t(i * 8) << 24 | uint32_t(i) << 16 | uint32_t(255 - i) << 8 | 0x40u;
    Files->Write("pictures/p.png", test::ArgbPng(8, 4, pixels));
    // Taken before the declaration, to show that declaring costs no texture memory.
    const uint32_t before = Manager().GetMemoryUsed();
    test::CLogCapture log;
    ASSERT_TRUE(Files->Declare("<surfaces>" + SurfaceXml("pictures/p.png", 8, 4) + "</surfaces><group id=\"g\">" +
                               ImageXml("p", "pictures/p.png", 8, 4) + "</group>"));
    EXPECT_TRUE(log.Contains("[texman][0]: Texture information created in "));

    CTexture* texture = Manager().FindImage("p")->GetTexture();
    EXPECT_EQ(texture->PeekDeviceTexture(), nullptr);
    EXPECT_EQ(Manager().GetMemoryUsed(), before);
    EXPECT_TRUE(texture->GetFlags() & CTexture::FlagNotLoaded);

    // The first request reads the file, clears the not-loaded flag, adds 8 * 4 pixels of 4 bytes =
    // 128 bytes, and makes the texture the most recently used.
    ASSERT_NE(texture->GetDeviceTexture(), nullptr);
    EXPECT_FALSE(texture->GetFlags() & CTexture::FlagNotLoaded);
    EXPECT_EQ(Manager().GetMemoryUsed(), before + 8 * 4 * 4);
    EXPECT_EQ(test::ReadTexture(*texture), pixels);
    EXPECT_EQ(CTexture::GetNewest(), texture);
}

TEST_F(TextureManagerTest, UnreadableFilesLeaveAnEmptyTexture)
{
    Files->Write("bad.png", test::Bytes{0x89, 'P', 'N', 'G', 1, 2, 3});
    // Opaque red, so that even one copied pixel would stand out against the zeros expected below.
    Files->Write("small.png", test::SolidPng(4, 4, 0xFFFF0000u));
    test::CLogCapture log;
    ASSERT_TRUE(Files->Declare("<surfaces>" + SurfaceXml("bad.png", 8, 8) + SurfaceXml("gone.png", 8, 8) +
                               SurfaceXml("small.png", 8, 8) + "</surfaces><group id=\"g\">" +
                               ImageXml("bad", "bad.png", 8, 8) + ImageXml("gone", "gone.png", 8, 8) +
                               ImageXml("small", "small.png", 8, 8) + "</group>"));
    for (const char* name : {"bad", "gone", "small"}) {
        SCOPED_TRACE(name);
        CTexture* texture = Manager().FindImage(name)->GetTexture();
        // Even a failed load gives a device texture, so drawing code gets something to bind.
        ASSERT_NE(texture->GetDeviceTexture(), nullptr);
        // Transparent where nothing could be drawn; the 4 x 4 picture is not stretched
        // over the 8 x 8 texture, nor read past its end.
        EXPECT_EQ(test::ReadTexture(*texture), std::vector<uint32_t>(64, 0u));
    }
    EXPECT_TRUE(log.Contains("[texman][3]: Cannot load surface data with imagelib: \"bad.png\""));
    EXPECT_TRUE(log.Contains("[texman][3]: Cannot load surface data with imagelib: \"gone.png\""));
    EXPECT_TRUE(log.Contains("[texman][3]: Picture 4x4 does not fit its texture 8x8 format 1: \"small.png\""));
}

// A picture file that cannot be read leaves its texture transparent and marked as such,
// and the player is told once, naming the file read (the language copy when that is the
// one) and why, however often the texture is loaded again.
TEST_F(TextureManagerTest, AnUnreadablePictureIsToldOnceWithTheFileAndWhy)
{
    // The language is set before anything is declared, so that the copy under !langs/de is the one
    // read.
    Files->Start("de_DE");
    std::vector<std::string> told;
    // The teller keeps a reference to the local vector, so it has to be taken off again before the
    // test ends.
    core::SetUnreadableFileTeller([&told](const std::string& message) { told.push_back(message); });
    Files->Write("cut.png", test::CutPng(32, 32));
    Files->Write("empty.png", {});
    Files->Write("noise.png", test::Bytes(300, 'x'));
    // The path is relative, so it lands beside the files written above only while the working
    // directory is theirs.
    std::filesystem::create_directory("folder.png");
    Files->Write("small.png", test::SolidPng(4, 4, 0xFFFF0000u));
    Files->Write("copy.png", test::SolidPng(32, 32, 0xFFFF0000u));
    // The plain copy.png is whole. The message expected for the language copy shows that a broken
    // one is not replaced by the plain file.
    Files->Write("!langs/de/copy.png", test::CutPng(32, 32));
    Files->Write("whole.png", test::SolidPng(32, 32, 0xFFFF0000u));
    const test::Bytes jpeg = test::NoisyJpeg(false);
    // The first 60 percent: it begins as a proper JPEG and then stops.
    Files->Write("cutjpg.jpg", test::Bytes(jpeg.begin(), jpeg.begin() + long(jpeg.size() * 6 / 10)));
    const struct {
        const char* Name;
        const char* Why; // null: read
        const char* Extension = ".png";
    } cases[] = {
        {"cut", "cut.png is cut short"},
        {"cutjpg", "cutjpg.jpg is cut short", ".jpg"},
        {"empty", "empty.png is empty"},
        {"noise", "noise.png is not a PNG picture"},
        {"folder", "folder.png is a folder"},
        {"gone", "gone.png is missing"},
        {"small", "small.png is 4 x 4 pixels, not the 32 x 32 it was declared with"},
        {"copy", "!langs/de/copy.png is cut short"},
        {"whole", nullptr},
    };
    std::string surfaces = "<surfaces>";
    std::string images = "<group id=\"g\">";
    for (const auto& c : cases) {
        surfaces += SurfaceXml(std::string(c.Name) + c.Extension, 32, 32);
        images += ImageXml(c.Name, std::string(c.Name) + c.Extension, 32, 32);
    }
    test::CLogCapture log;
    ASSERT_TRUE(Files->Declare(surfaces + "</surfaces>" + images + "</group>"));
    std::vector<std::string> expected;
    // The second pass loads everything again. IsUnreadable must hold as before, but no message may
    // be added.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.Name);
            CTexture* texture = Manager().FindImage(c.Name)->GetTexture();
            // Unloading makes the next GetDeviceTexture go back to the file. In the first pass
            // nothing is loaded yet.
            texture->Unload();
            ASSERT_NE(texture->GetDeviceTexture(), nullptr);
            EXPECT_EQ(texture->IsUnreadable(), c.Why != nullptr);
            if (c.Why && pass == 0)
                expected.push_back(std::string("A picture cannot be shown: ") + c.Why + ".");
        }
    }
    // Compares the order as well: one message per broken file, in the order of loading, and none
    // for the whole one.
    EXPECT_EQ(told, expected);
    // The loader's line says why as well.
    EXPECT_TRUE(log.Contains("[texman][3]: Cannot load surface data with imagelib: \"cut.png\": cut.png is cut short"));
    core::SetUnreadableFileTeller(nullptr);
}

TEST_F(TextureManagerTest, AllOnDemandDecidesWhatMayBeEvicted)
{
    struct SCase {
        bool AllOnDemand;
        uint8_t Flags;
    };
    for (const SCase& c : {SCase{true, 0x06}, SCase{false, 0x00}}) {
        SCOPED_TRACE(c.AllOnDemand);
        // The setting shows in the flags a texture gets when declared, so each case starts over:
        // release everything, make a device, set the option, and declare after that.
        Files.reset();
        test::ReleaseGraphics();
        CDirect3DDevice::Instance().CreateOrReset(nullptr, 1024, 768, false);
        Files = std::make_unique<CDeclaredTextures>();
        Manager().SetAllOnDemand(c.AllOnDemand);
        DeclareSolids(3, 64);
        const uint32_t before = Manager().GetMemoryUsed();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Texture(i)->GetFlags(), c.Flags);

        // 16 KiB each: the third crosses the high limit.
        Manager().SetHighLimit(40 * Kib);
        Manager().SetLowLimit(20 * Kib);
        // Two textures make 32 KiB, below 40; the third makes 48. Eviction then runs until 20 KiB
        // or less is in use, so both older ones go and 16 KiB stays. With flags 0 no texture may
        // go, and use remains at 48 KiB, above the limit.
        for (int i = 0; i < 3; ++i) {
            Texture(i)->GetDeviceTexture();
            NextFrame();
        }
        EXPECT_EQ(Loaded(0), !c.AllOnDemand);
        EXPECT_EQ(Loaded(1), !c.AllOnDemand);
        EXPECT_TRUE(Loaded(2));
        EXPECT_EQ(Manager().GetMemoryUsed() - before, c.AllOnDemand ? 16 * Kib : 48 * Kib);
    }
}

TEST_F(TextureManagerTest, EvictsTheLeastRecentlyBoundFirst)
{
    DeclareSolids(5, 256); // 256 KiB each
    const uint32_t before = Manager().GetMemoryUsed();
    Manager().SetHighLimit(1024 * Kib);
    Manager().SetLowLimit(768 * Kib);
    // Binds a texture and ends the frame, so that every bind has a time stamp of its own.
    const auto bind = [this](int i) {
        ASSERT_NE(Texture(i)->GetDeviceTexture(), nullptr);
        NextFrame();
    };
    const auto loaded = [] {
        std::string state;
        for (int i = 0; i < 5; ++i)
            state += Loaded(i) ? '1' : '0';
        return state;
    };

    for (int i = 0; i < 4; ++i)
        bind(i);
    EXPECT_EQ(loaded(), "11110"); // exactly at the high limit
    bind(4);
    // The fifth texture brings 1280 KiB, over the limit of 1024. Dropping 0 and then 1 reaches
    // 768, where eviction stops.
    EXPECT_EQ(loaded(), "00111"); // down to the low limit, oldest first
    EXPECT_EQ(Manager().GetMemoryUsed() - before, 768 * Kib);
    EXPECT_TRUE(Texture(0)->GetFlags() & CTexture::FlagNotLoaded);

    bind(2); // now the most recent
    bind(0); // loaded again: 1 MiB
    EXPECT_EQ(loaded(), "10111");
    bind(1);
    // By age the order was 3, 4, 2, 0 when 1 came in. At 1280 KiB the two oldest, 3 and 4, make
    // room again.
    EXPECT_EQ(loaded(), "11100"); // 3 and 4 were the oldest
    EXPECT_EQ(Manager().GetMemoryUsed() - before, 768 * Kib);

    // An evicted texture comes back with its pixels.
    EXPECT_EQ(test::ReadTexture(*Texture(0)), std::vector<uint32_t>(256 * 256, Colour(0)));
    // Texture 3 is out at this point, so the read has to bring it back from its file. With it, use
    // is exactly 1024 KiB, which does not exceed the limit.
    EXPECT_EQ(test::ReadTexture(*Texture(3)), std::vector<uint32_t>(256 * 256, Colour(3)));
}

TEST_F(TextureManagerTest, TexturesBoundThisFrameGoLast)
{
    DeclareSolids(4, 256);
    const uint32_t before = Manager().GetMemoryUsed();
    Manager().SetHighLimit(768 * Kib);
    // With both limits at three textures, a fourth pushes out exactly one.
    Manager().SetLowLimit(768 * Kib);
    Texture(0)->GetDeviceTexture();
    Texture(1)->GetDeviceTexture();
    NextFrame();
    Texture(2)->GetDeviceTexture();
    Texture(0)->GetDeviceTexture(); // bound again: no longer the oldest
    Texture(3)->GetDeviceTexture();
    // When 3 came in, 1 was the one not bound since the last frame. Texture 0 was just as old
    // until it was bound again.
    EXPECT_FALSE(Loaded(1));
    EXPECT_TRUE(Loaded(0) && Loaded(2) && Loaded(3));

    // A texture evicted and loaded again within one frame stays a candidate.
    NextFrame();
    // It starts with 2, 0, 3 loaded, oldest first. Loading 1 evicts 2, loading 2 evicts 0, loading
    // 0 evicts 3, and loading 3 evicts 1, although 1 was bound in this very frame.
    for (int i : {1, 2, 0, 3})
        Texture(i)->GetDeviceTexture(); // each evicts the oldest; 3 evicts 1
    EXPECT_FALSE(Loaded(1));
    Texture(1)->GetDeviceTexture();
    // Having been evicted and loaded in one frame, the texture must be back in the list, at its
    // newest end; outside the list it could not be evicted later.
    EXPECT_TRUE(Texture(1)->IsInLru());
    EXPECT_EQ(CTexture::GetNewest(), Texture(1));
    EXPECT_EQ(Manager().GetMemoryUsed(), before + 768 * Kib);
}

TEST_F(TextureManagerTest, LanguageFilesDecideTheSizeOfTheirImages)
{
    Files->Start("de_DE");
    Files->Write("ui/big_2!.png", test::SolidPng(16, 16, 0xFF00FF00u));
    // Size and colour both differ from the plain file, so the checks below tell which one was
    // used: 128 x 64 and blue, against 16 x 16 and green.
    Files->Write("!langs/de/ui/big_2!.png", test::SolidPng(128, 64, 0xFF0000FFu));
    ASSERT_TRUE(Files->Declare("<surfaces>" + SurfaceXml("ui/big_2!.png", 16, 16) + "</surfaces><group id=\"g\">" +
                               ImageXml("big", "ui/big_2!.png", 8, 8) + "</group>"));
    CImage* image = Manager().FindImage("big");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetTexture()->GetWidth(), 128);
    EXPECT_EQ(image->GetTexture()->GetHeight(), 64);
    EXPECT_EQ(image->GetWidth(), 64); // drawn at half the file's resolution
    EXPECT_EQ(image->GetHeight(), 32);
    EXPECT_EQ(image->GetFrameCount(), 1);
    const CUvRect uv = image->GetUVRect();
    // The declared image was an 8 x 8 part of a 16 x 16 surface. With a language file that part no
    // longer applies, and the single frame covers the whole texture.
    EXPECT_EQ(uv.Left, 0.0f);
    EXPECT_EQ(uv.Right, 1.0f);
    EXPECT_EQ(uv.Bottom, 1.0f);
    EXPECT_STREQ(Manager().GetImageName(image), "big");
    EXPECT_EQ(test::ReadTexture(*image->GetTexture())[0], 0xFF0000FFu);
}

TEST_F(TextureManagerTest, PreloadingLoadsAtLeastOneTexturePerStep)
{
    std::string surfaces = "<surfaces>";
    std::string images = "<group id=\"g\">";
    for (int i = 0; i < 6; ++i) {
        const std::string file = "preload/p" + std::to_string(i) + ".png";
        // Each texture is 512 * 512 * 4 bytes = 1 MiB, so loading them is real work for a step.
        Files->Write(file, test::SolidPng(512, 512, Colour(i)));
        surfaces += SurfaceXml(file, 512, 512);
        images += ImageXml("p" + std::to_string(i), file, 512, 512);
    }
    // Lies in the folder without being declared, so it must not be queued: the count below is 6,
    // not 7.
    Files->Write("preload/undeclared.png", test::SolidPng(4, 4, 0xFFFFFFFFu));
    ASSERT_TRUE(Files->Declare(surfaces + "</surfaces>" + images + "</group>"));
    const auto loadedCount = [] {
        int count = 0;
        for (int i = 0; i < 6; ++i) {
            const CImage* image = Manager().FindImage(("p" + std::to_string(i)).c_str());
            count += image->GetTexture()->PeekDeviceTexture() != nullptr;
        }
        return count;
    };

    Manager().PreloadStep(); // nothing queued
    EXPECT_EQ(loadedCount(), 0);
    Manager().SetPreloadFolder("nothing/");
    EXPECT_EQ(Manager().GetPendingPreloadCount(), 0u);
    // Setting the folder fills the queue but loads nothing. The name works without the slash that
    // the next test gives.
    Manager().SetPreloadFolder("preload");
    ASSERT_EQ(Manager().GetPendingPreloadCount(), 6u);
    EXPECT_EQ(loadedCount(), 0);

    int steps = 0;
    size_t pending = Manager().GetPendingPreloadCount();
    // How many textures a step loads is left open; it has to be at least one. The limit of 10 ends
    // the loop should the queue stop shrinking.
    while (pending > 0 && steps < 10) {
        Manager().PreloadStep();
        ++steps;
        EXPECT_LT(Manager().GetPendingPreloadCount(), pending);
        pending = Manager().GetPendingPreloadCount();
        // What has left the queue is loaded, so the two counts add up to 6 after each step.
        EXPECT_EQ(loadedCount(), 6 - int(pending));
    }
    EXPECT_EQ(loadedCount(), 6);
    EXPECT_EQ(pending, 0u);
}

TEST_F(TextureManagerTest, QueuedTexturesSurviveCollection)
{
    Files->Write("preload/a.png", test::SolidPng(4, 4, 0xFF123456u));
    // A surface no image uses: only the preload queue holds its record.
    ASSERT_TRUE(Files->Declare("<surfaces>" + SurfaceXml("preload/a.png", 4, 4) + SurfaceXml("b.png", 4, 4) +
                               "</surfaces><group id=\"g\">" + ImageXml("b", "b.png", 4, 4) + "</group>"));
    Manager().SetPreloadFolder("preload/");
    ASSERT_EQ(Manager().GetPendingPreloadCount(), 1u);
    // Collection comes between queueing and loading, when no image refers to the record; dropping
    // it here would leave the queue with nothing to load.
    Manager().CollectUnused();
    Manager().PreloadStep();
    EXPECT_EQ(Manager().GetPendingPreloadCount(), 0u);
    // Looked up in the pool by file name, since no image leads to this texture.
    CTexture* found = Manager().GetPool().FindByName("preload/a.png");
    ASSERT_NE(found, nullptr);
    EXPECT_NE(found->PeekDeviceTexture(), nullptr);
}

TEST_F(TextureManagerTest, RuntimeTexturesAndCopies)
{
    CTexture* dynamic = Manager().CreateDynamicTexture(2, 2);
    ASSERT_NE(dynamic, nullptr);
    // A texture made at run time has an empty name and flags 0, the same value that kept textures
    // loaded over the limit in the AllOnDemand test.
    EXPECT_EQ(dynamic->GetFlags(), 0);
    EXPECT_STREQ(dynamic->GetName(), "");
    const uint32_t pixels[4] = {0xFF102030u, 0x80405060u, 0u, 0xFFFFFFFFu};
    ASSERT_TRUE(dynamic->Upload(pixels));
    CTexture* target = Manager().CreateRenderTargetTexture(8, 8);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->GetFlags(), CTexture::FlagRenderTarget);

    CImage source;
    source.CreateForTexture(dynamic);
    CImage copy;
    // An image without a texture cannot be copied, and CopyImage says so by returning false.
    EXPECT_FALSE(Manager().CopyImage(CImage(), copy));
    ASSERT_TRUE(Manager().CopyImage(source, copy));
    ASSERT_NE(copy.GetTexture(), nullptr);
    EXPECT_NE(copy.GetTexture(), dynamic);
    EXPECT_NE(copy.GetInfo(), source.GetInfo()); // a private table is cloned
    EXPECT_EQ(copy.GetWidth(), 2);
    // The pixels are compared through the copy's own texture, and include partly and fully
    // transparent ones.
    EXPECT_EQ(test::ReadTexture(*copy.GetTexture()), std::vector<uint32_t>(pixels, pixels + 4));
    // The copied image holds the one reference, so nothing else keeps the new texture alive.
    EXPECT_EQ(copy.GetTexture()->GetRefCount(), 1);
}

} // namespace
} // namespace kt::graphics
