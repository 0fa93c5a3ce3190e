/*
 * Runs CBonusExport against a temporary program folder and a fake shell, so no real desktop or
 * documents folder is touched. The fixture lays out one track, one sketch and one wallpaper afresh
 * for each test. saveBonus is judged by its result and by the files under Target(),
 * setBonusWallpaper by its result and by what m_Shell recorded in Wallpapers. Tests switch the
 * shell's HasDocuments and WallpaperWorks flags to bring about failures.
 */
#include "wrapper/src/BonusExport.h"

#include "tests/wrapper/WrapperFakes.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace wrapper {
namespace {

namespace fs = std::filesystem;
using kt::test::ReadDiskFile;
using kt::test::WriteDiskFile;

class BonusExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only the path is set; the fixture doesn't make the folder, so a test can take its
        // absence to mean that nothing was written.
        m_Shell.DocumentsFolder = (m_Temp / "Documents").string();
        WriteDiskFile(m_Temp / "program" / "MUSIC" / "track1.mp3", "music bytes");
        WriteDiskFile(m_Temp / "program" / "BONUS" / "SKETCHES" / "sketch1.jpg", "picture bytes");
        WriteDiskFile(m_Temp / "program" / "BONUS" / "WALLPAPERS" / "wallpaper_1_1200_960.bmp", "BM");
        // Lies beside the program folder, where program/MUSIC/../../secret.mp3 would lead.
        WriteDiskFile(m_Temp / "secret.mp3", "secret");
    }
    fs::path Target() const { return m_Temp / "Documents" / "Mirewood Chronicles CE"; }

    kt::test::CTempFolder m_Temp{"kt_wrapper_bonus"};
    testing::CFakeShell m_Shell;
    // Declared last because its initialiser uses both members above, and members are built in the
    // order they are declared.
    CBonusExport m_Export{m_Shell, (m_Temp / "program").string()};
};

TEST_F(BonusExportTest, WallpaperSizeNames)
{
    struct Case {
        int width, height;
        const char* name;
    };
    // The name isn't always the display's own size: 1152x864 expects 1200_800, while 1920x1080
    // shares 1200_960 with 1280x1024.
    const Case cases[] = {{1280, 1024, "1200_960"}, {1152, 864, "1200_800"}, {1200, 960, "1200_960"},
                          {1024, 768, "1024_768"},  {800, 600, "800_600"},   {1920, 1080, "1200_960"}};
    for (const Case& c : cases)
        EXPECT_EQ(CBonusExport::WallpaperSizeName(c.width, c.height), c.name) << c.width << "x" << c.height;
}

TEST_F(BonusExportTest, ExportsOnceNeverOverwriting)
{
    ASSERT_TRUE(m_Export.saveBonus("i_mc_music", "track1"));
    EXPECT_EQ(ReadDiskFile(Target() / "Music" / "track1.mp3"), "music bytes");
    // The source now differs from the exported copy, so an overwrite would show in the text read
    // back below.
    WriteDiskFile(m_Temp / "program" / "MUSIC" / "track1.mp3", "changed");
    EXPECT_FALSE(m_Export.saveBonus("i_mc_music", "track1"));
    EXPECT_EQ(ReadDiskFile(Target() / "Music" / "track1.mp3"), "music bytes");

    ASSERT_TRUE(m_Export.saveBonus("i_mc_sketches", "sketch1"));
    EXPECT_EQ(ReadDiskFile(Target() / "Concept Art" / "sketch1.jpg"), "picture bytes");

    EXPECT_FALSE(m_Export.saveBonus("I_MC_MUSIC", "track1"));
}

// A bonus file the program lacks, or cannot read, is named on standard error for what
// it is; nothing is written.
TEST_F(BonusExportTest, MissingOrUnreadableSourceIsNamed)
{
    // A folder under a track's name gives a source that exists but can't be read as a file;
    // "missing" has no entry at all.
    fs::create_directories(m_Temp / "program" / "MUSIC" / "folder.mp3");
    const struct {
        const char* Page;
        const char* Said;
    } cases[] = {{"missing", "is missing: nothing saved"}, {"folder", "is a folder: nothing saved"}};
    for (const auto& c : cases) {
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(m_Export.saveBonus("i_mc_music", c.Page));
        const std::string said = ::testing::internal::GetCapturedStderr();
        const std::string source = (m_Temp / "program" / "MUSIC" / c.Page).string() + ".mp3";
        EXPECT_NE(said.find("bonus file " + source + " " + c.Said), std::string::npos) << said;
        EXPECT_FALSE(fs::exists(Target() / "Music" / (std::string(c.Page) + ".mp3")));
    }
    ::testing::internal::CaptureStderr();
    // SetUp makes only the 1200_960 picture, and 1024x768 asks for 1024_768.
    EXPECT_FALSE(m_Export.setBonusWallpaper("1", 1024, 768));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("wallpaper_1_1024_768.bmp is missing: the desktop is left as it is"), std::string::npos)
        << said;
}

TEST_F(BonusExportTest, HostilePagesReadAndWriteNothing)
{
    // The first two climb to secret.mp3 in both slash styles; the rest cover an absolute path, dot
    // names, an empty name and a subfolder.
    for (const char* page : {"../../secret", "..\\..\\secret", "/etc/passwd", "..", ".", "", "a/b"}) {
        EXPECT_FALSE(m_Export.saveBonus("i_mc_music", page)) << page;
        EXPECT_FALSE(m_Export.setBonusWallpaper(page, 1280, 1024)) << page;
    }
    EXPECT_FALSE(fs::exists(Target() / "secret.mp3"));
    // Not even the destination folder may be made for a refused page.
    EXPECT_FALSE(fs::exists(Target() / "Music"));
    EXPECT_TRUE(m_Shell.Wallpapers.empty());
}

TEST_F(BonusExportTest, NoDocumentsFolderDoesNothing)
{
    // DocumentsFolder keeps its path, so this flag alone has to stop the export.
    m_Shell.HasDocuments = false;
    EXPECT_FALSE(m_Export.saveBonus("i_mc_music", "track1"));
    EXPECT_FALSE(fs::exists(m_Temp / "Documents"));
}

TEST_F(BonusExportTest, WallpaperStretchedWhenThePictureExists)
{
    ASSERT_TRUE(m_Export.setBonusWallpaper("1", 1280, 1024));
    // Fatal on failure, because the next check reads element 0.
    ASSERT_EQ(m_Shell.Wallpapers.size(), 1u);
    EXPECT_EQ(m_Shell.Wallpapers[0],
              (m_Temp / "program" / "BONUS" / "WALLPAPERS" / "wallpaper_1_1200_960.bmp").string() + " stretched");
    // No picture for this display class: the desktop keeps its own.
    EXPECT_FALSE(m_Export.setBonusWallpaper("1", 1024, 768));
    // Still one entry: the shell wasn't asked to set a picture that doesn't exist.
    EXPECT_EQ(m_Shell.Wallpapers.size(), 1u);
    // A desktop that cannot take it fails the command.
    m_Shell.WallpaperWorks = false;
    EXPECT_FALSE(m_Export.setBonusWallpaper("1", 1280, 1024));
}

} // namespace
} // namespace wrapper
