// Videos read out of a pack file, and where a Theora file's length is found.
#include "VideoTestSupport.h"

#include "core/diag/UnreadableFiles.h"
#include "core/fs/FileSystem.h"
#include "core/fs/PackWriter.h"
#include "graphics/video/TheoraVideo.h"
#include "graphics/video/VideoFactory.h"
#include "graphics/video/WebMVideo.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

namespace kt::graphics::test {
namespace {

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

size_t Count(const std::string& text, const std::string& needle)
{
    size_t n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++n;
    return n;
}

// The test videos inside "videos.pack" behind a file of another size, so that each video
// starts at an offset of its own in the pack; the file system mounts only that pack.
class PackedVideoTest : public VideoTest {
protected:
    void SetUp() override
    {
        VideoTest::SetUp();
        if (IsSkipped())
            return;
        m_Old = std::filesystem::current_path();
        std::filesystem::current_path(m_Folder.Path());
        core::CPackWriter pack;
        std::string error;
        ASSERT_TRUE(pack.AddFile("a_first.bin", std::vector<uint8_t>(1000, 7), error)) << error;
        const std::vector<uint8_t> webm = ReadBytes(VideoFixture("frames.webm"));
        for (const char* name : {"frames.webm", "frames.ogv"})
            ASSERT_TRUE(pack.AddFile(std::string("videos/") + name, ReadBytes(VideoFixture(name)), error)) << error;
        // Damage: the first half of a WebM, a text given as one, and an empty German copy.
        ASSERT_TRUE(pack.AddFile("videos/half.webm", {webm.begin(), webm.begin() + long(webm.size() / 2)}, error));
        ASSERT_TRUE(pack.AddFile("videos/text.webm", {'a', ' ', 'l', 'i', 'n', 'e', '\n'}, error));
        ASSERT_TRUE(pack.AddFile("!langs/de/videos/frames.webm", {}, error));
        ASSERT_TRUE(pack.AddFile("!langs/de/videos/alone.webm", {}, error));
        ASSERT_TRUE(pack.Write("videos.pack", error)) << error;
        core::CFileSystem::Destroy();
        ASSERT_TRUE(core::CFileSystem::Instance().AddPack("videos.pack"));
    }
    void TearDown() override
    {
        if (!m_Old.empty()) {
            core::CFileSystem::Destroy();
            std::filesystem::current_path(m_Old);
        }
        VideoTest::TearDown();
    }

    kt::test::CTempFolder m_Folder{"kt_packed_video"};
    std::filesystem::path m_Old;
};

// Each frame read from the pack is the frame the same file on disk gives.
template <typename TVideo>
void ExpectTheFramesOfTheDisk(CRenderer& renderer, const std::string& name)
{
    SCOPED_TRACE(name);
    uint32_t size = 0;
    EXPECT_GT(core::CFileSystem::Instance().GetFileOffset(("videos/" + name).c_str(), size), 1000);
    TVideo packed;
    TVideo disk;
    ASSERT_TRUE(packed.Open(("videos/" + name).c_str()));
    ASSERT_TRUE(disk.Open(VideoFixture(name).c_str()));
    EXPECT_EQ(packed.GetLength(), 1000u);
    for (uint32_t at : {50u, 350u, 720u, 160u, 950u}) {
        SCOPED_TRACE(at);
        packed.Seek(at);
        disk.Seek(at);
        packed.Draw(renderer, 0, 0);
        disk.Draw(renderer, 0, 0);
        EXPECT_EQ(ShownFrame(packed.GetFrameBuffer()), ShownFrame(disk.GetFrameBuffer()));
        EXPECT_EQ(ShownFrame(packed.GetFrameBuffer()), int(at / 100));
    }
}

TEST_F(PackedVideoTest, VideosPlayFromThePackAsFromTheDisk)
{
    ExpectTheFramesOfTheDisk<CWebMOpaqueVideo>(*Renderer, "frames.webm");
    ExpectTheFramesOfTheDisk<CTheoraOpaqueVideo>(*Renderer, "frames.ogv");
}

// A damaged WebM in a pack is told once, naming the entry read, whoever opens it how often;
// the factory adds no box of its own. An empty language copy is passed over for the video
// beside it, or told when it stands alone.
TEST_F(PackedVideoTest, ADamagedVideoInAPackIsToldOnceWithWhy)
{
    // The file system in German: it takes the language when it starts.
    std::vector<std::pair<const char*, std::optional<std::string>>> locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        locale.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    core::CFileSystem::Destroy();
    const bool mounted = core::CFileSystem::Instance().AddPack("videos.pack");
    for (const auto& [name, value] : locale) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ASSERT_TRUE(mounted);
    ASSERT_STREQ(core::CFileSystem::Instance().GetLanguage(), "de");
    core::ForgetToldFiles();

    const struct {
        const char* name;
        bool plays;
        const char* told; // after "Error: "; empty for nothing
    } cases[] = {
        {"videos/half.webm", false, "A video cannot be played: videos/half.webm in videos.pack is cut short."},
        {"videos/text.webm", false, "A video cannot be played: videos/text.webm in videos.pack is not a WebM video."},
        {"videos/alone.webm", false, "A video cannot be played: !langs/de/videos/alone.webm in videos.pack is empty."},
        {"videos/frames.webm", true, ""},
    };
    ::testing::internal::CaptureStderr();
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) {
            bool ok = false;
            std::unique_ptr<CVideo> video(CreateOpaqueVideo(c.name, &ok));
            EXPECT_EQ(ok, c.plays) << c.name;
            EXPECT_EQ(video->GetLength(), c.plays ? 1000u : 0u) << c.name;
            // As the cutscenes and the credits ask before a box of their own.
            EXPECT_EQ(core::IsFileTold(c.name), *c.told != 0) << c.name;
        }
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    for (const auto& c : cases) {
        if (*c.told) {
            EXPECT_EQ(Count(said, std::string("Error: ") + c.told), 1u) << said;
        }
    }
    EXPECT_EQ(Count(said, "A video"), 3u) << said;
    EXPECT_EQ(Count(said, "!langs/de/videos/frames.webm in videos.pack is empty; videos/frames.webm in videos.pack is "
                          "read in its place"),
              1u)
        << said;
    EXPECT_EQ(said.find("Can't load"), std::string::npos) << said;
}

using TheoraLengthTest = VideoTest;

// The length is the time of the last video page: with many pages in the last 4 KiB the
// search must not stop at the first of them.
TEST_F(TheoraLengthTest, TheLastOfManyVideoPagesNearTheEndGivesTheLength)
{
    const std::vector<uint8_t> bytes = ReadBytes(VideoFixture("tail.ogv"));
    ASSERT_GT(bytes.size(), 4096u);
    const std::string tail(bytes.end() - 4096, bytes.end());
    int pages = 0;
    for (size_t at = tail.find("OggS"); at != std::string::npos; at = tail.find("OggS", at + 1))
        ++pages;
    ASSERT_GT(pages, 5);
    CTheoraOpaqueVideo video;
    ASSERT_TRUE(video.Open(VideoFixture("tail.ogv").c_str()));
    EXPECT_EQ(video.GetLength(), 5000u);
}

} // namespace
} // namespace kt::graphics::test
