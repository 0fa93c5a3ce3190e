/*
 * Checks CFlash against a scripted control and a sound port that records its calls, so neither a
 * movie player nor audio is needed. The fixture installs a maker that builds each control from
 * Script and notes it in Controls, which lets a test watch the movie's side while it works CFlash
 * from the other. A test adjusts Script, acts on a CFlash, then compares its state with the
 * control's and with the recorded sound calls. The maker refers to the fixture, so TearDown must
 * remove it.
 */
#include "GraphicsTestSupport.h"

#include "core/text/Utf.h"
#include "graphics/Flash.h"
#include "platform/flash/FlashControl.h"
#include "platform/flash/ScriptedFlashControl.h"
#include "tests/support/RecordingSoundPort.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace kt::graphics::test {
namespace {

using platform::flash::CScriptedFlashControl;

class FlashTest : public NullRendererTest {
protected:
    void SetUp() override
    {
        NullRendererTest::SetUp();
        platform::flash::SetFlashControlMaker([this] {
            auto control = std::make_unique<CScriptedFlashControl>(Script);
            // Only the raw pointer is kept. Ownership leaves with the return, so an entry dangles
            // once the control's owner is gone.
            Controls.push_back(control.get());
            return control;
        });
    }
    void TearDown() override
    {
        platform::flash::SetFlashControlMaker(nullptr);
        NullRendererTest::TearDown();
    }
    // Returns the control made last, so a test with two movies must take a reference to the first
    // before making the second. Controls must not be empty.
    CScriptedFlashControl& Control() { return *Controls.back(); }

    kt::test::CRecordingSoundPort Sound;
    CScriptedFlashControl::SScript Script;
    std::vector<CScriptedFlashControl*> Controls;
};

TEST_F(FlashTest, ConstructionSetsUpTheControlAndStartsTheMovieWithItsSound)
{
    CFlash flash(u"/movies/intro.swf", 32, 16, "intro_music");
    EXPECT_TRUE(flash.HasControl());
    EXPECT_EQ(Control().GetWindowMode(), u"Transparent");
    EXPECT_EQ(Control().GetScaleMode(), 2);
    EXPECT_TRUE(Control().IsActivated());
    EXPECT_EQ(Control().GetMovie(), u"/movies/intro.swf");
    EXPECT_EQ(flash.GetState(), CFlash::StatePlaying);
    EXPECT_TRUE(Control().IsPlaying());
    int width = 0, height = 0;
    flash.GetMovieSize(width, height);
    EXPECT_EQ(width, 32);
    EXPECT_EQ(height, 16);
    // The declared volume is read back and applied.
    EXPECT_THAT(Sound.Calls, ::testing::ElementsAre("Play intro_music", "SetVolume 1 80"));
    EXPECT_EQ(flash.GetSoundHandle(), 1);
    ASSERT_NE(flash.RenderToTexture(false), nullptr);
    EXPECT_EQ(flash.RenderToTexture(false)->GetWidth(), 32);
    EXPECT_THAT(Control().Journal(), ::testing::Contains("SetObjectRects 32x16"));
}

TEST_F(FlashTest, PausesNestAndResumeBelowZeroStaysAtZero)
{
    CFlash flash(u"/m.swf", 8, 8, "s");
    flash.Pause();
    flash.Pause();
    EXPECT_EQ(flash.GetState(), CFlash::StatePaused);
    flash.Resume();
    EXPECT_EQ(flash.GetState(), CFlash::StatePaused);
    EXPECT_FALSE(Control().IsPlaying());
    flash.Resume();
    EXPECT_EQ(flash.GetState(), CFlash::StatePlaying);
    EXPECT_TRUE(Control().IsPlaying());
    EXPECT_THAT(Sound.Calls, ::testing::IsSupersetOf({"Pause 1", "Resume 1"}));
    // One Resume too many must not take the count to -1, or the next Pause would only bring it
    // back to 0 and the movie would play on.
    flash.Resume();
    EXPECT_EQ(flash.GetPauseCount(), 0);
    flash.Pause();
    EXPECT_EQ(flash.GetState(), CFlash::StatePaused);
}

TEST_F(FlashTest, PauseAllCountsInTheMovieAndRestoresTheCount)
{
    CFlash first(u"/a.swf", 8, 8, "a");
    CScriptedFlashControl& firstControl = Control();
    CFlash second(u"/b.swf", 8, 8, "b");
    firstControl.Variables()[u"pause_count"] = u"3";

    PauseAllFlash(true);
    EXPECT_EQ(first.GetVariable(u"pause_count"), u"4");
    EXPECT_EQ(second.GetVariable(u"pause_count"), u"1"); // an unset variable counts as 0
    EXPECT_EQ(first.GetState(), CFlash::StatePaused);
    EXPECT_EQ(second.GetState(), CFlash::StatePaused);

    // The first movie plays again although its variable still reads 3, so the state does not
    // follow that variable.
    PauseAllFlash(false);
    EXPECT_EQ(first.GetVariable(u"pause_count"), u"3");
    EXPECT_EQ(second.GetVariable(u"pause_count"), u"0");
    EXPECT_EQ(first.GetState(), CFlash::StatePlaying);
    EXPECT_EQ(second.GetState(), CFlash::StatePlaying);

    // A count the movie set past the int range stays at its end, at either end.
    firstControl.Variables()[u"pause_count"] = u"99999999999";
    // The text is cut to 2147483647 and adding one leaves it there; the matching call then gives
    // 2147483646. The low end works the same way with the calls in reverse order.
    PauseAllFlash(true);
    EXPECT_EQ(first.GetVariable(u"pause_count"), u"2147483647");
    PauseAllFlash(false);
    EXPECT_EQ(first.GetVariable(u"pause_count"), u"2147483646");
    firstControl.Variables()[u"pause_count"] = u"-99999999999";
    PauseAllFlash(false);
    EXPECT_EQ(first.GetVariable(u"pause_count"), u"-2147483648");
    PauseAllFlash(true);
    EXPECT_EQ(first.GetVariable(u"pause_count"), u"-2147483647");
}

TEST_F(FlashTest, LoadingASecondMovieStopsTheFirstSoundAndStartsTheSecond)
{
    CFlash flash(u"/one.swf", 8, 8, "one");
    // Drops the calls made by the construction, so the exact list below holds just those of the
    // second load. The new sound gets handle 2.
    Sound.Calls.clear();
    ASSERT_TRUE(flash.LoadMovie(u"/two.swf", 16, 8, "two"));
    EXPECT_THAT(Sound.Calls, ::testing::ElementsAre("Stop 1", "Play two", "SetVolume 2 80"));
    EXPECT_EQ(flash.GetState(), CFlash::StatePlaying);
    EXPECT_STREQ(flash.GetSoundName(), "two");
    EXPECT_EQ(flash.RenderToTexture(false)->GetWidth(), 16);
}

TEST_F(FlashTest, AMovieThatEndsIsStoppedWithItsSoundOnTheNextCheck)
{
    Script.TotalFrames = 3;
    CFlash flash(u"/short.swf", 8, 8, "short");
    for (int frame = 0; frame < 2; ++frame) {
        flash.RenderToTexture(true);
        flash.CheckPlaying();
        EXPECT_EQ(flash.GetState(), CFlash::StatePlaying);
    }
    flash.RenderToTexture(true); // the last frame: the movie stops by itself
    // The movie has ended, but CFlash still reports it as playing: the end is noticed in
    // CheckPlaying, not while drawing.
    EXPECT_EQ(flash.GetState(), CFlash::StatePlaying);
    flash.CheckPlaying();
    EXPECT_EQ(flash.GetState(), CFlash::StateStopped);
    EXPECT_EQ(Sound.Calls.back(), "Stop 1");
    EXPECT_EQ(flash.GetCurrentFrame(), 0);
}

TEST_F(FlashTest, ARelativePathIsResolvedAgainstTheCurrentFolderAtLoadTime)
{
    kt::test::CTempFolder folder("kt_flash");
    const auto old = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    CFlash flash(u"movies/menu.swf", 8, 8, "");
    // Going back before the comparison shows that the path was fixed at load. The current folder
    // belongs to the whole process, so later tests also depend on this.
    std::filesystem::current_path(old);
    // The temporary folder may be reached through a symbolic link, which canonical resolves. It
    // needs an existing path, so it is applied to the folder alone; this test creates no movie
    // file.
    const std::u16string expected =
        core::Utf8ToWide((std::filesystem::canonical(folder.Path()) / "movies/menu.swf").string());
    EXPECT_EQ(Control().GetMovie(), expected);
}

TEST_F(FlashTest, RenderingDrawsTheMovieIntoItsTexture)
{
    Script.ColourA = 0xFF102030;
    Script.ColourB = 0x80405060;
    // Cells of 4 pixels alternate like a chessboard: (0, 0) has ColourA, (4, 0) is one cell to the
    // right and has ColourB, (4, 4) is one right and one down and has ColourA again.
    Script.CellSize = 4;
    CFlash flash(u"/p.swf", 8, 8, "");
    CImage* image = flash.RenderToTexture(true);
    ASSERT_NE(image, nullptr);
    image->PrepareReadback();
    image->ReadPixels();
    EXPECT_EQ(*image->GetPixel(0, 0, -1), 0xFF102030u);
    EXPECT_EQ(*image->GetPixel(4, 0, -1), 0x80405060u);
    EXPECT_EQ(*image->GetPixel(4, 4, -1), 0xFF102030u);
    EXPECT_EQ(Control().GetDrawCount(), 1);
    // Without a draw request the movie is not drawn again, so the count stays at 1.
    flash.RenderToTexture(false);
    EXPECT_EQ(Control().GetDrawCount(), 1);
}

TEST_F(FlashTest, QualityMuteVariablesAndVersion)
{
    CFlash flash(u"/q.swf", 8, 8, "q");
    flash.SetQuality(0);
    EXPECT_EQ(Control().GetQuality(), u"Low");
    flash.SetQuality(2);
    EXPECT_EQ(Control().GetQuality(), u"High");
    flash.SetQuality(7);
    EXPECT_EQ(Control().GetQuality(), u"High");

    flash.SetMuted(true);
    EXPECT_EQ(Sound.Volumes[1], 0.0f);
    // Unmuting brings back the declared volume of 80, not full volume.
    flash.SetMuted(false);
    EXPECT_EQ(Sound.Volumes[1], 80.0f);

    flash.SetVariable(u"score", u"12");
    EXPECT_EQ(flash.GetVariable(u"score"), u"12");
    EXPECT_EQ(flash.GetTotalFrames(), 10);
    // The major version sits above the low 16 bits: this value is 589869, and shifting it right by
    // 16 drops the 45 and leaves 9.
    Script.Version = (9 << 16) | 45;
    EXPECT_EQ(CFlash::GetInstalledMajorVersion(), 9);
}

TEST_F(FlashTest, ARefusedMovieFailsToLoadAndKeepsNoImage)
{
    Script.RefuseMovies = true;
    CFlash flash(u"/bad.swf", 8, 8, "bad");
    EXPECT_TRUE(flash.HasControl());
    EXPECT_EQ(flash.RenderToTexture(true), nullptr);
    EXPECT_EQ(flash.GetState(), CFlash::StateStopped);
    EXPECT_TRUE(Sound.Calls.empty());
}

TEST_F(FlashTest, WithoutARuntimeEveryOperationIsNeutral)
{
    // Removes the maker that SetUp installed before the object is made. Controls stays empty, so
    // Control() must not be called in this test.
    platform::flash::SetFlashControlMaker(nullptr);
    CFlash flash(u"/m.swf", 8, 8, "s");
    EXPECT_FALSE(flash.HasControl());
    EXPECT_FALSE(flash.LoadMovie(u"/m.swf", 8, 8, "s"));
    EXPECT_EQ(flash.RenderToTexture(true), nullptr);
    EXPECT_EQ(flash.GetVariable(u"pause_count"), u"");
    EXPECT_EQ(flash.GetTotalFrames(), -1);
    EXPECT_EQ(flash.GetCurrentFrame(), -1);
    flash.Start();
    flash.Pause();
    PauseAllFlash(true);
    PauseAllFlash(false);
    flash.CheckPlaying();
    EXPECT_EQ(flash.GetState(), CFlash::StateStopped);
    EXPECT_TRUE(Sound.Calls.empty());
    EXPECT_EQ(CFlash::GetInstalledMajorVersion(), 0);
}

TEST_F(FlashTest, EveryLiveMovieIsListedUntilDestroyed)
{
    EXPECT_TRUE(CFlash::GetAll().empty());
    {
        // An object without a movie path is listed too, in order of construction, and leaves the
        // list when destroyed.
        CFlash a(u"", 0, 0, "");
        CFlash b(u"", 0, 0, "");
        EXPECT_THAT(CFlash::GetAll(), ::testing::ElementsAre(&a, &b));
    }
    EXPECT_TRUE(CFlash::GetAll().empty());
}

} // namespace
} // namespace kt::graphics::test
