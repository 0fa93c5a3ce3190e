#include "tests/game/hud/HudTestSupport.h"
#include "tests/qe/ScriptTestSupport.h"

#include "anim/ClipObject.h"
#include "game/hud/HintSearch.h"
#include "qe/state/BinaryReader.h"
#include "qe/state/BinaryWriter.h"

#include <cstring>

namespace game {
namespace {

using qe::test::Rect;
using qe::test::SceneElement;
using qe::test::DoorBlock;
using qe::test::ActionBlock;

std::string Content(const char* guid, const std::string& objects, const std::string& scripts)
{
    return std::string("<scene_content guid='") + guid + "'><objects>" + objects + "</objects><scripts>" + scripts +
           "</scripts></scene_content>";
}

// hall (start) -> study -> yard -> garden, and the close-up "drawer" from the hall.
// The hall's chest wants the key (a takeable group of the hall), its lamp is never
// hinted; the drawer holds a coin, and closing it keeps the scripts busy for a while;
// the garden holds a rose.
class HintButtonTest : public test::HudFixture {
protected:
    std::string LevelXml() const override
    {
        const std::string key = "<group id='key' guid='K'><image id='__inv' guid='K1' offset='100 100' size='20 20'/></group>";
        return qe::test::QuestXml(
            SceneElement("hall", "H", 1) + SceneElement("study", "S", 0) + SceneElement("yard", "Y", 0) +
                SceneElement("garden", "G", 0) + SceneElement("drawer", "D", 2),
            Content("H",
                    key + Rect("chest", 300, 300, 40, 40) + Rect("lamp_nohint", 400, 300, 10, 10) +
                        Rect("door_r", 900, 300, 40, 40) + Rect("peek", 500, 500, 20, 20) +
                        "<group id='area_typewriter' guid='T'/>",
                    ActionBlock("chest", "hall/key") + ActionBlock("lamp_nohint") + DoorBlock("door_r", "study") +
                        DoorBlock("peek", "drawer")) +
                Content("D", Rect("coin", 10, 10, 10, 10),
                        ActionBlock("coin") + "<scene_event_block guid='DShut' id='drawer_shut' event='close'>"
                                              "<commands><sleep time='500'/></commands></scene_event_block>") +
                Content("S", Rect("back_l", 0, 300, 20, 20) + Rect("gate_r", 900, 300, 20, 20),
                        DoorBlock("back_l", "hall") + DoorBlock("gate_r", "yard")) +
                Content("Y", Rect("far_r", 900, 300, 20, 20), DoorBlock("far_r", "garden")) +
                Content("G", Rect("rose", 10, 10, 10, 10), ActionBlock("rose")));
    }
    void SetUp() override
    {
        // The demo's clips, loaded before the quest's folder becomes the current one, so
        // the test passes alone as well as after others.
        test::EnterDemoData();
        test::HudFixture::SetUp();
        Level().UpdateScripts(); // the blocks become available
        Button().SetLinks(Play.get());
        Button().Layout();
    }
    CHintButton& Button() { return m_Hud->GetHintButton(); }
    qe::CScene* Scene(const char* name) { return Level().FindScene(name); }
    qe::CSceneObject* In(const char* scene, const char* object) { return Scene(scene)->FindObject(object); }
    void Press()
    {
        const kt::core::CRect& r = Button().GetHitRect();
        EXPECT_TRUE(m_Hud->OnMouseDown({r.X + 5, r.Y + 5}));
    }
    void Disable(const char* scene, const char* object)
    {
        In(scene, object)->AddStateFlags(qe::CSceneObject::StateDisabled);
    }
    int RefreshingTime()
    {
        // The demo's refreshing clip: a still disc and the charge that fills it.
        const kt::misc::anim::CClipObject* charge = Button().GetClip(3).FindElement("charge");
        return charge ? charge->GetTime() : -1;
    }
};

TEST_F(HintButtonTest, TheHeldItemMarksItsTargetAndTheRechargeStarts)
{
    m_Hud->GetCursorItem().TakeObject(In("hall", "key"), true);
    Press();
    EXPECT_EQ(Button().GetTargetGlowObject(), In("hall", "chest"));
    EXPECT_EQ(Button().GetInventoryGlowObject(), nullptr);
    EXPECT_EQ(Play->Sounds, std::vector<std::string>{"hint"});
    EXPECT_EQ(Button().GetState(), CHintButton::StateApplying);
    // The glow sits on the target's centre, mapped to the screen.
    const kt::core::CVector2 glow = Button().GetTargetGlowPosition();
    const kt::core::CVector2 expected =
        Play->Stack.GetTopView().SceneToView(In("hall", "chest")->GetPosition());
    EXPECT_FLOAT_EQ(glow.X, expected.X);
    EXPECT_FLOAT_EQ(glow.Y, expected.Y);
    Run(992);
    EXPECT_EQ(Button().GetState(), CHintButton::StateApplying);
    Run(16);
    EXPECT_TRUE(Button().IsRecharging());
    // A second press while recharging is taken and does nothing.
    Press();
    EXPECT_EQ(Play->Sounds.size(), 1u);
}

TEST_F(HintButtonTest, AnInventoryItemIsMarkedWithItsTargetAndUsingItEndsBothGlows)
{
    m_Hud->GetInventory().AddItem(In("hall", "key"), false);
    Press();
    EXPECT_EQ(Button().GetTargetGlowObject(), In("hall", "chest"));
    EXPECT_EQ(Button().GetInventoryGlowObject(), In("hall", "key"));
    EXPECT_EQ(Button().GetHintedCell(), 0);
    const int shown = m_Hud->GetInventory().GetShowState();
    EXPECT_TRUE(shown == CInventory::Showing || shown == CInventory::Shown) << shown;
    Run(16);
    const kt::core::CVector2 cell = m_Hud->GetInventory().GetCellScreenPosition(0);
    EXPECT_FLOAT_EQ(Button().GetInventoryGlowPosition().X, cell.X);
    m_Hud->GetInventory().RemoveItem(In("hall", "key"));
    Run(16);
    EXPECT_EQ(Button().GetTargetGlowObject(), nullptr);
    EXPECT_EQ(Button().GetInventoryGlowObject(), nullptr);
}

TEST_F(HintButtonTest, SearchOrderDoorsCostNoRecharge)
{
    // Nothing to do in the hall (the lamp is never hinted, the key is nowhere): the
    // drawer's coin is behind the close-up door.
    Press();
    EXPECT_EQ(Button().GetTargetGlowObject(), In("hall", "peek"));
    EXPECT_EQ(Button().GetState(), CHintButton::StateReady);
    EXPECT_EQ(Play->Sounds, std::vector<std::string>{"hint"});
    // With the coin disabled for hints, the garden's rose is two scenes past the hall's
    // door: the walk answers that door.
    Disable("drawer", "coin");
    Press();
    EXPECT_EQ(Button().GetTargetGlowObject(), In("hall", "door_r"));
    EXPECT_EQ(Button().GetState(), CHintButton::StateReady);
    // Nothing anywhere: told, still ready, nothing marked.
    Disable("garden", "rose");
    Button().DropGlows();
    ASSERT_FALSE(m_Hud->GetReplicaWindow().IsShown());
    Press();
    EXPECT_EQ(Button().GetTargetGlowObject(), nullptr);
    EXPECT_EQ(Button().GetState(), CHintButton::StateReady);
    EXPECT_TRUE(Log.Contains("Can't find hint object!"));
    // Where the player sees it, as the hero's line.
    EXPECT_TRUE(m_Hud->GetReplicaWindow().IsShown());
    // During a tutorial the typewriter is the last resort, and costs a recharge.
    m_Hud->ShowTutorial(26, {0, 0});
    Press();
    EXPECT_EQ(Button().GetTargetGlowObject(), In("hall", "area_typewriter"));
    EXPECT_EQ(Button().GetState(), CHintButton::StateApplying);
}

// The search below a close-up with nothing to do is made before the close-up closes:
// the scripts its closing starts would hide what lies below, and the press would find
// nothing.
TEST_F(HintButtonTest, ACloseupWithNothingToDoIsClosedAndTheSearchGoesOnBelow)
{
    Disable("drawer", "coin");
    ASSERT_TRUE(Play->Stack.OpenMiniscene("drawer"));
    Press();
    EXPECT_FALSE(Play->Stack.HasMiniscene());
    EXPECT_TRUE(Level().IsScriptBusy()) << "the drawer's closing runs";
    EXPECT_EQ(Button().GetTargetGlowObject(), In("hall", "door_r"));
    EXPECT_FALSE(Log.Contains("Can't find hint object!"));
}

TEST_F(HintButtonTest, ExcludedTargetsAreNeverMarked)
{
    const struct {
        const char* object;
        bool eligible;
    } cases[] = {{"chest", true}, {"lamp_nohint", false}, {"coin", true}};
    for (const auto& c : cases) {
        qe::CSceneObject* object = In(std::strcmp(c.object, "coin") == 0 ? "drawer" : "hall", c.object);
        EXPECT_EQ(CHintSearch::IsEligible(object), c.eligible) << c.object;
    }
    // The key's target disabled: the inventory item finds nothing in the hall either.
    Disable("hall", "chest");
    m_Hud->GetInventory().AddItem(In("hall", "key"), false);
    CHintSearch search("", {In("hall", "key")});
    EXPECT_EQ(search.SearchScene(*Scene("hall")).Target, nullptr);
    EXPECT_FALSE(CHintSearch::IsEligible(In("hall", "chest")));
}

TEST_F(HintButtonTest, RechargePerDifficultyStretchesTheRefreshingClip)
{
    const struct {
        int difficulty;
        int recharge;
    } cases[] = {{DifficultyNotChosen, 10000}, {DifficultyNormal, 10000}, {DifficultyHard, 40000}};
    for (const auto& c : cases) {
        Play->Difficulty = c.difficulty;
        Button().SetLinks(Play.get());
        EXPECT_EQ(Button().GetRechargeTime(), c.recharge);
        Button().SetAvailability(true, false);
        ASSERT_TRUE(Button().IsRecharging());
        Run(c.recharge / 2);
        // Half the recharge shows half the 3400 ms animation.
        EXPECT_EQ(RefreshingTime(), 1700) << c.difficulty;
        Run(c.recharge / 2 - 16);
        EXPECT_TRUE(Button().IsRecharging());
        Run(16);
        EXPECT_EQ(Button().GetState(), CHintButton::StateReady) << c.difficulty;
    }
}

TEST_F(HintButtonTest, HiddenButtonTakesNothingAndItsBlockLoadsSafely)
{
    Button().SetAvailability(false, false);
    const kt::core::CRect& r = Button().GetHitRect();
    EXPECT_FALSE(Button().OnMouseDown(r.X + 5, r.Y + 5));
    EXPECT_FALSE(Button().OnMouseMove(r.X + 5, r.Y + 5));
    Button().SetAvailability(true, true);
    EXPECT_TRUE(Button().OnMouseMove(r.X + 5, r.Y + 5));
    EXPECT_EQ(Button().GetShownClip(), 1);

    // state, elapsed -> state, elapsed loaded
    const struct {
        int32_t state, elapsed, loadedState, loadedElapsed;
    } cases[] = {{2, 500, 2, 500}, {3, 0, 3, 0}, {7, 100, 0, 100}, {-1, 5, 0, 5}, {1, -40, 1, 0}};
    for (const auto& c : cases) {
        const int32_t bytes[2] = {c.state, c.elapsed}; // little-endian, as the save holds them
        qe::CBinaryReader reader(bytes, sizeof bytes);
        ASSERT_TRUE(Button().LoadState(reader)) << c.state;
        EXPECT_EQ(Button().GetState(), c.loadedState);
        EXPECT_EQ(Button().GetElapsed(), c.loadedElapsed);
    }
    // A block cut short fails.
    std::vector<uint8_t> bytes(6);
    qe::CBinaryReader reader(bytes.data(), bytes.size());
    EXPECT_FALSE(Button().LoadState(reader));
}

} // namespace
} // namespace game
