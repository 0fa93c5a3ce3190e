// Videos read out of a pack file, and where a Theora file's length is found.
#include "VideoTestSupport.h"

#include "core/fs/FileSystem.h"
#include "core/fs/PackWriter.h"
#include "graphics/video/TheoraVideo.h"
#include "graphics/video/WebMVideo.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace kt::graphics::test {
namespace {

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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
        for (const char* name : {"frames.webm", "frames.ogv"})
            ASSERT_TRUE(pack.AddFile(std::string("videos/") + name, ReadBytes(VideoFixture(name)), error)) << error;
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
