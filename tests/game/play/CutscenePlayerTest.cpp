/*
 * Plays short cutscenes through CCutscenePlayer on a stepped clock and checks how skipping,
 * hovering, sound sync and error reports behave. The fixture builds a temporary data folder that
 * links to the demo's files but holds its own cutscene list, makes it the current directory, and
 * collects message boxes as text. A test then makes a player, calls Start with a cutscene id, and
 * moves it on by stepping the clock and calling Update, or by sending clicks and pointer moves.
 * The current directory, the file system and the message box handler are process-wide, so they
 * must be set before a player is made and put back afterwards.
 */
#include "tests/game/hud/HudTestSupport.h"
#include "tests/support/RecordingSoundPort.h"

#include "game/play/CutscenePlayer.h"
#include "graphics/video/WebMVideo.h"
#include "gui/desktop/CursorManager.h"
#include "platform/dialog/MessageBox.h"

#include <string>

namespace game {
namespace {

using kt::core::CPoint;
using kt::gui::CCursorManager;

// The demo's one-second pane video, ten frames.
const char* const kPane = "video/quest/pane.webm";

// The extra text goes into the tag as it is, so it must be whole attributes such as sound='ride'.
// Nothing is escaped, and a single quote inside a value would end that value early.
std::string Video(const char* path, bool skip, const char* extra = "")
{
    return std::string("<video path='") + path + "' enable_skip='" + (skip ? "true" : "false") + "' " + extra + "/>";
}

// Cutscenes of the demo's pane video played on the driven clock, with the demo's fonts
// and strings; the definitions written to a folder of the test's own.
class CutscenePlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Old = std::filesystem::current_path();
        test::EnterDemoData();
        // The demo's data seen through links, beside a cutscenes file of the test's own.
        namespace fs = std::filesystem;
        // Read after entering the demo data, as an absolute path. Links made from a relative path
        // would be resolved against the folder they lie in and would point nowhere.
        const fs::path data = fs::current_path();
        // This has to be a real directory, which is why the first loop passes over the name: one
        // link for the whole folder would leave no place for a separate cutscenes file.
        fs::create_directories(m_Folder / "properties");
        for (const fs::directory_entry& entry : fs::directory_iterator(data))
            if (entry.path().filename() != "properties")
                fs::create_symlink(entry.path(), m_Folder / entry.path().filename());
        // Never a link where the test writes its own file: the write would land in the demo's.
        for (const fs::directory_entry& entry : fs::directory_iterator(data / "properties"))
            if (entry.path().filename() != "cutscenes.xml")
                fs::create_symlink(entry.path(), m_Folder / "properties" / entry.path().filename());
        fs::current_path(m_Folder.Path());
        // Dropped after the change of directory, so that nothing it held for the former folder
        // serves the files read from here on.
        kt::core::CFileSystem::Destroy();
        kt::core::SetMessageBoxesSuppressed(false);
        kt::platform::SetMessageBoxHandler(
            [this](const std::string& caption, const std::string& text) { Boxes.push_back(caption + ": " + text); });
        std::string many;
        for (int i = 0; i < 9; ++i)
            many += Video(kPane, true);
        // Each cutscene sets up one case: "two" has a child that is not a video between its
        // videos, "locked" cannot be skipped, "empty" has no video at all, and "broken" names a
        // file that does not exist.
        kt::test::WriteDiskFile(m_Folder / "properties/cutscenes.xml",
                                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<cutscenes>"
                                "<cutscene id='two'>" +
                                    Video(kPane, true, "subtitles='none_such'") + "<note/>" + Video(kPane, true) +
                                    "</cutscene>"
                                    "<cutscene id='locked'>" +
                                    Video(kPane, false) +
                                    "</cutscene>"
                                    "<cutscene id='nine'>" +
                                    many +
                                    "</cutscene>"
                                    "<cutscene id='empty'><note/></cutscene>"
                                    "<cutscene id='sounded'>" +
                                    Video(kPane, true, "sound='ride'") + Video(kPane, true) +
                                    "</cutscene>"
                                    "<cutscene id='broken'>" +
                                    Video("video/missing.webm", true) + "</cutscene></cutscenes>");
    }
    void TearDown() override
    {
        // The handler captures this fixture, so it must be gone before the fixture is destroyed.
        kt::platform::SetMessageBoxHandler(nullptr);
        kt::core::SetMessageBoxesSuppressed(true);
        kt::core::CFileSystem::Destroy();
        // Leaves the temporary folder before the m_Folder member is destroyed, which happens after
        // this body.
        std::filesystem::current_path(m_Old);
    }
    std::unique_ptr<CCutscenePlayer> MakePlayer(const char* font = CCutscenePlayer::kSkipFont)
    {
        return std::make_unique<CCutscenePlayer>("properties/cutscenes.xml", font);
    }
    static CPoint Middle(const kt::core::CRect& rect) { return CPoint(rect.X + rect.Width / 2, rect.Y + rect.Height / 2); }
    // Frames of 40 ms until the player stops or ms have passed.
    void PlayFor(CCutscenePlayer& player, int ms)
    {
        // Time moves in whole steps of 40 ms, so a length that is no multiple of 40 is rounded up:
        // 50 would play 80.
        for (int elapsed = 0; elapsed < ms && player.IsPlaying(); elapsed += 40) {
            Time.Step(40);
            player.Update();
        }
    }

    test::CDrivenGameTime Time;
    std::vector<std::string> Boxes;

private:
    kt::test::CTempFolder m_Folder{"kt_cutscene"};
    std::filesystem::path m_Old;
};

TEST_F(CutscenePlayerTest, SkipTextSitsCentredTwoLinesAboveTheBottom)
{
    const auto player = MakePlayer();
    ASSERT_NE(player->GetSkipFont(), nullptr);
    const kt::graphics::CFont& font = *player->GetSkipFont();
    const int width = font.GetTextWidth(u"Skip");
    const int height = font.GetPixelHeight() + font.GetPaddingTop() + font.GetPaddingBottom();
    EXPECT_GT(width, 0);
    const kt::core::CRect& rect = player->GetSkipRect();
    EXPECT_EQ(rect.X, (1024 - width) / 2);
    // With a text height of 30 the top lies at 708 and the bottom at 738, which leaves one more
    // text height free below.
    EXPECT_EQ(rect.Y, 768 - 2 * height);
    EXPECT_EQ(rect.Width, width);
    EXPECT_EQ(rect.Height, height);
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(CutscenePlayerTest, EachSkipMovesToTheNextVideoAndTheLastEndsIt)
{
    const auto player = MakePlayer();
    player->Start("two");
    ASSERT_TRUE(player->IsPlaying());
    EXPECT_EQ(player->GetVideoCount(), 2); // the note is not a video
    EXPECT_EQ(player->GetCurrentVideo(), 0);
    // Clicks elsewhere are taken and change nothing.
    EXPECT_TRUE(player->OnClick(CPoint(10, 10)));
    EXPECT_EQ(player->GetCurrentVideo(), 0);
    const CPoint skip = Middle(player->GetSkipRect());
    EXPECT_TRUE(player->OnClick(skip));
    EXPECT_EQ(player->GetCurrentVideo(), 1);
    ASSERT_NE(player->GetVideo(), nullptr);
    // The click itself opens the next video at its beginning; no Update is needed in between.
    EXPECT_EQ(player->GetVideo()->GetPosition(), 0u);
    EXPECT_TRUE(player->OnClick(skip));
    EXPECT_FALSE(player->IsPlaying());
    // Stopped, clicks go on to what lies beneath.
    EXPECT_FALSE(player->OnClick(skip));
    EXPECT_FALSE(player->OnPointerMove(skip));
}

TEST_F(CutscenePlayerTest, VideosPlayOneAfterAnotherWithoutAFixedLimit)
{
    const auto player = MakePlayer();
    player->Start("nine");
    EXPECT_EQ(player->GetVideoCount(), 9);
    // 24 frames reach 960 ms, still inside the first one-second video. The two frames after them
    // reach 1040 ms and cross into the second.
    PlayFor(*player, 960);
    EXPECT_EQ(player->GetCurrentVideo(), 0);
    PlayFor(*player, 80);
    EXPECT_EQ(player->GetCurrentVideo(), 1);
    // An upper bound only: the loop ends as soon as the player stops, after about nine seconds of
    // video.
    PlayFor(*player, 20000);
    EXPECT_FALSE(player->IsPlaying());
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
}

TEST_F(CutscenePlayerTest, AVideoWithoutSkipShowsNoSkipButTakesEveryClick)
{
    const auto player = MakePlayer();
    player->Start("locked");
    EXPECT_FALSE(player->IsSkipShown());
    const CPoint skip = Middle(player->GetSkipRect());
    EXPECT_TRUE(player->OnClick(skip));
    EXPECT_TRUE(player->OnPointerMove(skip));
    EXPECT_FALSE(player->IsSkipHovered());
    EXPECT_EQ(player->GetCurrentVideo(), 0);
    // Space in the debug level stops the whole cutscene.
    player->Stop();
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(CutscenePlayerTest, HoverTurnsTheSkipTextOrangeAndTheCursorToAHand)
{
    const auto player = MakePlayer();
    player->Start("two");
    EXPECT_TRUE(player->OnPointerMove(Middle(player->GetSkipRect())));
    EXPECT_TRUE(player->IsSkipHovered());
    EXPECT_EQ(CCursorManager::Instance().GetCursor(), CCursorManager::CursorHand);
    EXPECT_EQ(player->GetSkipColour(), 0xFFE6733Cu);
    EXPECT_TRUE(player->OnPointerMove(CPoint(5, 5)));
    EXPECT_FALSE(player->IsSkipHovered());
    EXPECT_EQ(CCursorManager::Instance().GetCursor(), CCursorManager::CursorPointer);
    EXPECT_EQ(player->GetSkipColour(), 0xFFFFFFFFu);
    // A new cutscene starts unhovered.
    player->OnPointerMove(Middle(player->GetSkipRect()));
    // Started again while the pointer still rests on the text, so the hover can only have been
    // cleared by Start.
    player->Start("two");
    EXPECT_FALSE(player->IsSkipHovered());
}

TEST_F(CutscenePlayerTest, SoundIsMovedOnlyOnceItDriftsATenthOfASecond)
{
    struct SCase {
        double Video;
        double Sound;
        bool Seeks;
    };
    // The limit counts in both directions and includes the tenth itself. In doubles, 5.00 - 4.90
    // and 5.10 - 5.00 both come out slightly below 0.1, so a bare comparison with 0.1 would fail
    // these two rows; the check has to allow for rounding.
    for (const SCase& row : {SCase{5.00, 4.85, true}, SCase{5.00, 4.95, false}, SCase{5.00, 4.90, true},
                             SCase{5.00, 5.10, true}, SCase{5.00, 5.05, false}, SCase{0.0, 0.0, false}}) {
        SCOPED_TRACE(row.Sound);
        EXPECT_EQ(CCutscenePlayer::IsOutOfStep(row.Video, row.Sound), row.Seeks);
    }
}

// Drawn on the null device with the recording sound port: the video's sound is moved to
// the video's time once they are a tenth of a second apart, and left alone under that.
TEST_F(CutscenePlayerTest, DrawingKeepsTheSoundInStepWithTheVideo)
{
    kt::test::CRecordingSoundPort port;
    kt::graphics::CDirect3DDevice::Instance().SetBackend(kt::platform::gpu::EBackend::Null);
    kt::graphics::test::CTestHost host;
    auto renderer = std::make_unique<kt::graphics::CRenderer>();
    renderer->SetHost(&host);
    renderer->SetSourceSize(1024, 768);
    renderer->SetMode(false, true, 1024, 768);
    {
        const auto player = MakePlayer();
        player->Start("sounded");
        const int sound = player->GetSoundHandle();
        ASSERT_NE(sound, 0);
        EXPECT_EQ(port.Names, std::vector<std::string>{"ride"});
        // Twelve frames of 40 ms put the video at 0.48 s, the time the sound positions below are
        // measured against.
        PlayFor(*player, 480);
        ASSERT_EQ(player->GetVideo()->GetPosition(), 480u);
        port.Positions[sound] = 0.43f; // 50 ms behind
        player->Render(*renderer);
        EXPECT_FLOAT_EQ(port.Positions[sound], 0.43f);
        port.Positions[sound] = 0.33f; // 150 ms behind
        player->Render(*renderer);
        // The sound lands on the video's own time, 0.48, not merely within the tolerance.
        EXPECT_FLOAT_EQ(port.Positions[sound], 0.48f);
        // The next video stops the sound of the last.
        EXPECT_TRUE(player->OnClick(Middle(player->GetSkipRect())));
        EXPECT_FALSE(port.IsPlaying(sound));
    }
    // The block above has already destroyed the player, so it is gone before the renderer and the
    // graphics it drew with.
    renderer.reset();
    kt::graphics::test::ReleaseGraphics();
}

TEST_F(CutscenePlayerTest, MissingPiecesAreReportedAndPlayGoesOn)
{
    // No skip font: said once, no skip text, clicks still taken.
    auto player = MakePlayer("no_such_font");
    // The constructor reports the font, before any cutscene is started.
    EXPECT_EQ(Boxes, std::vector<std::string>{"Error: Font 'no_such_font' is not found."});
    player->Start("two");
    EXPECT_FALSE(player->IsSkipShown());
    EXPECT_TRUE(player->OnClick(CPoint(512, 740)));
    EXPECT_EQ(player->GetCurrentVideo(), 0);

    player = MakePlayer();
    Boxes.clear();
    player->Start("nothing");
    player->Start("empty");
    EXPECT_FALSE(player->IsPlaying());
    // Start still counts as playing here although the file is missing; the first Update ends it,
    // as there is no further video to go on to.
    player->Start("broken");
    EXPECT_TRUE(player->IsPlaying());
    player->Update();
    EXPECT_FALSE(player->IsPlaying());
    // The reports come in the order of the three Start calls, one for each.
    EXPECT_EQ(Boxes, (std::vector<std::string>{
                         "Error: Can't find 'nothing' cutscene in properties/cutscenes.xml.",
                         "Error: Cutscene 'empty' contains no video definitions. See properties\\cutscenes.xml.",
                         "Error: Can't load video 'video/missing.webm'."}));
}

} // namespace
} // namespace game
