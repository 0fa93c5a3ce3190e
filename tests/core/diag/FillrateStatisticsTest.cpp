/*
 * Checks the fill-rate averages, the text report made from them and the file it is written to.
 * Amounts are added under a name as size times count and kept by frame over a window of 32 frames.
 * The report file goes to the folder set with SetCrashDumpFolder, a setting that outlasts a test,
 * so the fixture resets it.
 */
#include "core/diag/CrashHandler.h"
#include "core/diag/FillrateStatistics.h"
#include "core/diag/FrameworkVersion.h"
#include "core/text/Utf.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace kt::diag {
namespace {

namespace fs = std::filesystem;

using test::ReadDiskFile;

TEST(FillrateStatistics, AveragesCoverTheLastThirtyTwoFrames)
{
    CFillrateStatistics stats;
    // 100 times 3 gives 300, and the average is 300 / 32 = 9.375 although only one frame exists:
    // the divisor is the whole window, not the frames seen so far.
    stats.AddParticleFill("fx", 100.0f, 3);
    stats.AddSourcePixels("fx", 64.0f, 2);
    EXPECT_FLOAT_EQ(stats.GetAverageParticleFill(), 300.0f / 32);
    EXPECT_FLOAT_EQ(stats.GetAverageSourcePixels(), 128.0f / 32);

    stats.NextFrame(); // the 300 moves back a slot; the new frame adds to its own
    stats.AddParticleFill("fx", 10.0f, 1);
    EXPECT_FLOAT_EQ(stats.GetAverageParticleFill(), 310.0f / 32);

    for (int frame = 0; frame < 30; ++frame)
        stats.NextFrame();
    EXPECT_FLOAT_EQ(stats.GetAverageParticleFill(), 310.0f / 32); // 300 now in slot 31
    // The 32nd call in all pushes the 300 out of the window. The 10, added one frame later, is now
    // in the last slot and goes with the next call.
    stats.NextFrame();
    EXPECT_FLOAT_EQ(stats.GetAverageParticleFill(), 10.0f / 32);
    stats.NextFrame();
    EXPECT_FLOAT_EQ(stats.GetAverageParticleFill(), 0.0f);
    EXPECT_FLOAT_EQ(stats.GetAverageSourcePixels(), 0.0f);
}

TEST(FillrateStatistics, ReportListsNamesByAverageLargestFirst)
{
    CFillrateStatistics stats;
    // Averages over 32 frames: small 10, big 30, mid 20; names alternate between adds.
    stats.AddParticleFill("small", 320.0f, 1);
    stats.AddParticleFill("big", 480.0f, 1);
    stats.AddParticleFill("mid", 640.0f, 1);
    // Adds with the same name must be summed even with another name between them: 480 + 240 * 2 =
    // 960, and 960 / 32 = 30. Kept apart, they would give 15 twice and rank below mid.
    stats.AddParticleFill("big", 240.0f, 2);
    stats.AddSourcePixels("image", 32.0f, 1);
    // Names are aligned to the right, so "small" has two leading spaces fewer than "big".
    EXPECT_EQ(stats.FormatReport(), "==== Fillrate statistics ===\n"
                                    "                           big - 30\n"
                                    "                           mid - 20\n"
                                    "                         small - 10\n"
                                    "\n==== Source pixels usage statistics ===\n"
                                    "                         image - 1\n");
}

class FillrateReportFile : public ::testing::Test {
protected:
    void TearDown() override { SetCrashDumpFolder(u""); }
    test::CTempFolder m_Folder{"kt_fillrate"};
};

TEST_F(FillrateReportFile, GoesToTheDataFolderAndNeverThroughALink)
{
    CFillrateStatistics stats;
    stats.AddParticleFill("fx", 32.0f, 1);
    SetCrashDumpFolder(u"");
    EXPECT_FALSE(stats.WriteReport());

    const fs::path victim = m_Folder / "victim.txt";
    std::ofstream(victim) << "keep me";
    const fs::path report = m_Folder / CFillrateStatistics::kReportName;
    // The link takes the report's name before the write, so a plain open for writing would put the
    // report into victim.txt.
    fs::create_symlink(victim, report);

    SetCrashDumpFolder(core::Utf8ToWide(m_Folder.Path().string()));
    ASSERT_TRUE(stats.WriteReport());
    // Together these three checks show that the link was replaced and not followed: the name is no
    // link, it holds the report, and the victim keeps its text.
    EXPECT_FALSE(fs::is_symlink(report));
    EXPECT_EQ(ReadDiskFile(report), stats.FormatReport());
    EXPECT_EQ(ReadDiskFile(victim), "keep me");
}

TEST(FrameworkVersion, IsTheFixedBanner)
{
    // Wrapping in std::u16string makes this a comparison of characters.
    EXPECT_EQ(std::u16string(core::GetFrameworkVersion()), u"Quillfen Framework Library 1.4.2:14498 (stable, branches)");
}

} // namespace
} // namespace kt::diag
