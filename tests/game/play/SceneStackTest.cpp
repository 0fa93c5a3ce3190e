#include "tests/game/play/PlayTestSupport.h"

#include "qe/objects/AreaObject.h"
#include "qe/objects/ImageObject.h"
#include "qe/world/Scene.h"
#include "sound/Sound.h"
#include "tests/support/RecordingSoundPort.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

using test::AreaXml;
using test::CFakePlay;

class SceneStackTest : public test::QuestFolderFixture {
protected:
    void Start(const std::string& xml = test::StackQuestXml())
    {
        LoadQuest(xml);
        m_Play.Start("L");
    }
    CSceneStack& Stack() { return m_Play.Stack; }
    // The scenes of the open close-ups, bottom first.
    std::vector<std::string> Open()
    {
        std::vector<std::string> names;
        for (int i = 0; i < Stack().GetMinisceneCount(); ++i)
            names.push_back(Stack().GetMiniscene(i).GetScene()->GetName().GetText());
        return names;
    }
    std::string Top() { return Stack().GetTopScene()->GetName().GetText(); }

    CFakePlay m_Play;
};

using Names = std::vector<std::string>;

TEST_F(SceneStackTest, OpeningAndClosingCloseups)
{
    Start();
    EXPECT_EQ(Top(), "hall");
    EXPECT_FALSE(Stack().HasMiniscene());

    for (const char* name : {"c1", "c2", "c3"})
        ASSERT_TRUE(Stack().OpenMiniscene(name));
    EXPECT_EQ(m_Play.Changes, 3);
    EXPECT_EQ(Open(), (Names{"c1", "c2", "c3"}));
    EXPECT_TRUE(Stack().IsMinisceneOpened());
    EXPECT_TRUE(Stack().IsMinisceneJustOpened());

    // A close-up below the top goes without a report; the ones above move down.
    ASSERT_TRUE(Stack().CloseMiniscene("c2"));
    EXPECT_EQ(m_Play.Changes, 3);
    EXPECT_EQ(Open(), (Names{"c1", "c3"}));
    EXPECT_FALSE(Stack().IsMinisceneJustOpened());
    EXPECT_EQ(Top(), "c3");

    // A close-up that no view shows changes nothing; the top one is reported.
    EXPECT_TRUE(Stack().CloseMiniscene("c5"));
    EXPECT_EQ(m_Play.Changes, 3);
    Stack().CloseMiniscene("c3");
    EXPECT_EQ(m_Play.Changes, 4);
    EXPECT_EQ(Top(), "c1");
    Stack().CloseMiniscene("c1");
    EXPECT_FALSE(Stack().IsMinisceneOpened());
    EXPECT_EQ(Top(), "hall");
    EXPECT_TRUE(m_Boxes.empty());
}

TEST_F(SceneStackTest, ALocationClosesEveryCloseupInOneReport)
{
    Start();
    for (const char* name : {"c1", "c2", "c3"})
        Stack().OpenMiniscene(name);
    m_Play.Changes = 0;
    ASSERT_TRUE(Stack().OpenMiniscene("street"));
    EXPECT_EQ(m_Play.Changes, 1);
    EXPECT_TRUE(Open().empty());
    EXPECT_EQ(Top(), "street");
    EXPECT_EQ(Stack().GetMiniscene(0).GetScene(), nullptr);
    EXPECT_EQ(Stack().GetMiniscene(0).GetFrameRect(), kt::core::CRect());
}

TEST_F(SceneStackTest, ASixthCloseupIsIgnoredSilently)
{
    Start();
    for (const char* name : {"c1", "c2", "c3", "c4", "c5"})
        Stack().OpenMiniscene(name);
    m_Play.Changes = 0;
    EXPECT_TRUE(Stack().OpenMiniscene("c6"));
    EXPECT_EQ(m_Play.Changes, 0);
    EXPECT_EQ(Open(), (Names{"c1", "c2", "c3", "c4", "c5"}));
    EXPECT_TRUE(m_Boxes.empty());
}

TEST_F(SceneStackTest, NamesTheLevelLacksAndMainScenesAreReported)
{
    Start();
    Stack().OpenMiniscene("c1");
    m_Play.Changes = 0;
    EXPECT_FALSE(Stack().OpenMiniscene("cellar"));
    EXPECT_FALSE(Stack().CloseMiniscene("attic"));
    EXPECT_FALSE(Stack().CloseMiniscene("hall"));
    EXPECT_EQ(m_Boxes, (Names{"Error: Scene not found: 'cellar'.", "Error: Scene not found: 'attic'.",
                              "Error: Can't close main scene: 'hall'."}));
    EXPECT_EQ(m_Play.Changes, 0);
    EXPECT_EQ(Open(), (Names{"c1"}));
}

// 200 x 100 on 1024 x 768: centred above the bottom 150 pixels, 50 lower.
TEST_F(SceneStackTest, CloseupLayoutAndMapping)
{
    Start();
    Stack().OpenMiniscene("c1");
    CMinisceneView& view = Stack().GetTopMiniscene();
    EXPECT_EQ(view.GetViewRect(), kt::core::CRect(412, 309, 200, 100));
    EXPECT_EQ(view.GetFrameRect(), kt::core::CRect(395, 291, 258, 151));
    const kt::core::CVector2 onScreen = view.SceneToView({10.0f, 20.0f});
    EXPECT_FLOAT_EQ(onScreen.X, 422.0f);
    EXPECT_FLOAT_EQ(onScreen.Y, 329.0f);
    const kt::core::CVector2 back = view.ViewToScene(onScreen);
    EXPECT_FLOAT_EQ(back.X, 10.0f);
    EXPECT_FLOAT_EQ(back.Y, 20.0f);
    // Clicks land on the close-up's scene only inside its rectangle on the screen.
    const kt::core::CPoint screen(1024, 768);
    EXPECT_TRUE(view.ShowsSceneAt({412, 309}, screen));
    EXPECT_TRUE(view.ShowsSceneAt({611, 408}, screen));
    EXPECT_FALSE(view.ShowsSceneAt({411, 309}, screen));
    EXPECT_FALSE(view.ShowsSceneAt({612, 350}, screen));
    EXPECT_FALSE(view.ShowsSceneAt({500, 409}, screen));
}

// A close-up as large as the screen is laid out 25 pixels above it and its frame further
// up; its close button still lies wholly on the screen. A smaller one has the button on
// its frame's top right.
TEST_F(SceneStackTest, TheCloseButtonLiesOnTheScreen)
{
    Start("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quest><Structure><level id=\"L\">"
          "<scene id=\"hall\" guid=\"sHall\" flags=\"1\" size=\"1024 768\" work_area=\"0 0 1024 768\"/>"
          "<scene id=\"puzzle\" guid=\"sPuzzle\" flags=\"2\" size=\"1024 768\" work_area=\"0 0 1024 768\"/>"
          "</level></Structure></quest>");
    ASSERT_TRUE(Stack().OpenMiniscene("puzzle"));
    const CMinisceneView& view = Stack().GetTopMiniscene();
    EXPECT_EQ(view.GetViewRect(), kt::core::CRect(0, -25, 1024, 768));
    const kt::core::CRect button = CMinisceneView::PlaceCloseButton(view.GetFrameRect(), 32, 32);
    EXPECT_EQ(button, kt::core::CRect(990, 3, 32, 32));

    EXPECT_EQ(CMinisceneView::PlaceCloseButton(kt::core::CRect(395, 291, 258, 151), 32, 32),
              kt::core::CRect(578, 312, 32, 32));
}

// Drawing starts at the top-most framed close-up: the frameless ones above it show
// what lies under them.
TEST_F(SceneStackTest, FramelessCloseupsLeaveTheOneBelowVisible)
{
    Start();
    EXPECT_EQ(Stack().GetFirstDrawnMiniscene(), -1);
    struct Case {
        Names open;
        int first;
    };
    const std::vector<Case> cases = {
        {{"c1"}, 0},
        {{"c1", "c2"}, 1},
        {{"c1", "glass"}, 0},
        {{"glass"}, 0},
        {{"c1", "c2", "glass"}, 1},
    };
    for (const Case& c : cases) {
        Stack().OpenMiniscene("hall");
        for (const std::string& name : c.open)
            Stack().OpenMiniscene(name.c_str());
        EXPECT_EQ(Stack().GetFirstDrawnMiniscene(), c.first) << c.open.back();
    }
}

// A click outside the frame closes the top close-up; inside it the scene has it.
TEST_F(SceneStackTest, ClicksOutsideTheFrameClose)
{
    Start();
    Stack().OpenMiniscene("c1");
    Stack().OpenMiniscene("c2");
    m_Play.Changes = 0;
    EXPECT_FALSE(Stack().OnClick({500, 350}, ""));
    EXPECT_EQ(Open(), (Names{"c1", "c2"}));
    EXPECT_TRUE(Stack().OnClick({20, 20}, ""));
    EXPECT_EQ(Open(), (Names{"c1"}));
    EXPECT_EQ(m_Play.Changes, 1);
    EXPECT_EQ(Stack().GetTopMiniscene().GetButtonState(), CMinisceneView::ButtonNormal);
    Stack().OnClick({20, 20}, "");
    EXPECT_FALSE(Stack().IsMinisceneOpened());
    EXPECT_EQ(Top(), "hall");
}

// Blocked areas are tested at the point of the scene the click lands on, through the
// view that shows them; an area of a scene not on screen blocks nothing.
TEST_F(SceneStackTest, BlockedAreasSwallowClicksWhereTheyAreShown)
{
    Start(test::StackQuestXml(AreaXml("door", "oDoor", 100, 100, 50), AreaXml("lid", "oLid", 10, 10, 30) +
                                  "<image id=\"lid_light\" guid=\"oLidL\" object_flags=\"2\" image_id=\"x\" "
                                  "color=\"#\" offset=\"25 25\" size=\"30 30\"/>"));
    qe::CLevel& level = *m_Play.Level;
    auto* door = static_cast<qe::CAreaObject*>(level.FindObjectByPath("hall/door"));
    auto* lid = static_cast<qe::CAreaObject*>(level.FindObjectByPath("c1/lid"));
    Stack().SetAreaAvailable(door, false);
    Stack().SetAreaAvailable(lid, false);
    Stack().SetAreaAvailable(lid, false);
    EXPECT_TRUE(Stack().IsAreaBlocked(lid));

    // The hall at 1:1: screen and scene points are the same.
    EXPECT_TRUE(Stack().HitsArea(*door, {120, 120}));
    // The lid's scene is not on screen yet.
    EXPECT_FALSE(Stack().HitsArea(*lid, {20, 20}));
    Stack().OpenMiniscene("c1");
    // On screen the lid lies at the close-up's corner (412, 309) plus (10..40).
    EXPECT_FALSE(Stack().HitsArea(*lid, {20, 20}));
    EXPECT_TRUE(Stack().HitsArea(*lid, {430, 330}));

    // A click on the blocked lid does nothing at all, not even the highlight.
    auto* light = static_cast<qe::CImageObject*>(level.FindObjectByPath("c1/lid_light"));
    Stack().OnHover({430, 330}, "");
    Stack().UpdateHighlight({430, 330});
    EXPECT_FALSE(light->HasStateFlags(qe::CSceneObject::StateHidden));
    EXPECT_FALSE(Stack().OnClick({430, 330}, ""));
    EXPECT_FALSE(light->HasStateFlags(qe::CSceneObject::StateDisabled));

    Stack().SetAreaAvailable(lid, true);
    EXPECT_FALSE(Stack().IsAreaBlocked(lid));
    Stack().UpdateHighlight({600, 400});
    EXPECT_TRUE(light->HasStateFlags(qe::CSceneObject::StateHidden));
}

// A sound bound to a location pauses while a close-up covers it and starts again from
// the beginning when the location is back on top.
TEST_F(SceneStackTest, SceneSoundsFollowTheTopScene)
{
    Start();
    DeclareSounds({"drip", "wind"});
    kt::sound::CAudioManager& audio = kt::sound::CAudioManager::Instance();
    ASSERT_TRUE(audio.IsAvailable());
    const auto playing = [&](const char* id) {
        const kt::sound::CSound* sound = audio.FindInstance(Stack().GetSceneSoundHandle(id));
        return sound && !sound->IsPaused() && !sound->IsStopped();
    };
    Stack().PlaySceneSound("drip", "");
    Stack().PlaySceneSound("wind", "c1");
    const int drip = Stack().GetSceneSoundHandle("drip");
    ASSERT_GT(drip, 0);
    EXPECT_TRUE(playing("drip"));
    // Bound to a scene not on top: paused at once.
    EXPECT_FALSE(playing("wind"));

    Stack().OpenMiniscene("c1");
    EXPECT_FALSE(playing("drip"));
    EXPECT_TRUE(playing("wind"));

    Stack().CloseMiniscene("c1");
    const int again = Stack().GetSceneSoundHandle("drip");
    EXPECT_NE(again, drip);
    EXPECT_TRUE(playing("drip"));
    EXPECT_EQ(audio.FindInstance(again)->GetPosition(), 0.0);
    EXPECT_FALSE(playing("wind"));

    // Playing one that plays changes nothing; stopping one that does not is reported.
    Stack().PlaySceneSound("drip", "");
    EXPECT_EQ(Stack().GetSceneSoundHandle("drip"), again);
    Stack().StopSceneSound("drip");
    EXPECT_FALSE(Stack().HasSceneSound("drip"));
    Stack().StopSceneSound("drip");
    Stack().PlaySceneSound("thunder", "");
    EXPECT_EQ(m_Boxes, (Names{"Error!: Sound with id='drip' isn't playing!",
                              "Error: Sound with id='thunder' is not declared!"}));
}

// The stack plays through the sound port: without sound nothing starts and the player is
// told; a scene sound that ended by itself cannot be paused when a close-up covers it.
TEST_F(SceneStackTest, SceneSoundsGoThroughTheSoundPort)
{
    Start();
    kt::test::CRecordingSoundPort sounds;
    sounds.Available = false;
    Stack().PlaySceneSound("drip", "");
    EXPECT_FALSE(Stack().HasSceneSound("drip"));
    EXPECT_TRUE(sounds.Calls.empty());
    // Told on the screen once, as the hero's line; the log has it each time.
    CReplicaWindow& replica = m_Play.Hud.GetReplicaWindow();
    EXPECT_TRUE(replica.IsShown());
    replica.Hide();
    Stack().PlaySceneSound("drip", "");
    EXPECT_FALSE(replica.IsShown());

    sounds.Available = true;
    Stack().PlaySceneSound("drip", "");
    ASSERT_EQ(sounds.Names, (Names{"drip"}));
    sounds.Live.clear();
    Stack().OpenMiniscene("c1");
    EXPECT_EQ(m_Boxes, (Names{"Error: Audio is not available!", "Error: Audio is not available!",
                              "Error!: Sound with id = 'drip' can not be paused!"}));

    Stack().AddMusic(7, "theme");
    Stack().AddMusic(8, "rain");
    sounds.Calls.clear();
    Stack().StopAllMusic(100.0f);
    EXPECT_EQ(sounds.Calls, (Names{"Stop 7 fade 100", "Stop 8 fade 100"}));
}

// The notice without sound never takes the place of the hero's line, said before it or
// after it: the line shows first, the notice once a click has hidden the line.
class SceneStackNoticeTest : public SceneStackTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SceneStackNoticeTest, TheNoticeWithoutSoundWaitsForTheHerosLine)
{
    Start();
    kt::test::CRecordingSoundPort sounds;
    sounds.Available = false;
    CReplicaWindow& replica = m_Play.Hud.GetReplicaWindow();
    const std::u16string line = u"A quiet old hall.";
    const bool noticeFirst = GetParam();
    if (noticeFirst)
        Stack().PlaySceneSound("drip", "");
    replica.SayTextRaw(line.c_str());
    if (!noticeFirst)
        Stack().PlaySceneSound("drip", "");
    const auto shown = [&] {
        replica.Update();
        return std::u16string(replica.IsShown() ? replica.GetText().GetText() : u"");
    };
    EXPECT_EQ(shown(), line);
    replica.OnMouseDown(0, 0);
    EXPECT_EQ(shown(), u"Audio is not available!");
    replica.OnMouseDown(0, 0);
    EXPECT_EQ(shown(), u"");
}

INSTANTIATE_TEST_SUITE_P(Order, SceneStackNoticeTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "notice_first" : "line_first";
                         });

TEST_F(SceneStackTest, MusicList)
{
    Start();
    Stack().AddMusic(7, "theme");
    Stack().AddMusic(8, "rain");
    EXPECT_TRUE(Stack().HasMusic("theme"));
    EXPECT_FALSE(Stack().HasMusic("wind"));
    Stack().StopAllMusic(100.0f);
    EXPECT_FALSE(Stack().HasMusic("theme"));
}

} // namespace
} // namespace game
