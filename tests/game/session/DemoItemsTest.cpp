#include "tests/game/session/DemoWindowFixture.h"

#include "core/strings/StringTable.h"
#include "game/hud/CursorItem.h"
#include "game/hud/HintButton.h"
#include "game/hud/HudDrawing.h"
#include "game/hud/ReplicaWindow.h"
#include "game/minigames/MinigameHost.h"
#include "game/minigames/puzzles/ForcersMinigame.h"
#include "game/profiles/ProfileManager.h"
#include "qe/objects/GroupObject.h"
#include "qe/world/Level.h"
#include "tests/support/RecordingSoundPort.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

// The demo's levels, each begun as a new game.
class DemoItemsTest : public test::DemoWindowFixture {
protected:
    void TearDown() override
    {
        DemoWindowFixture::TearDown();
        CProfileManager::Destroy();
    }
    // Every object of the scene, groups' children too, with its path for the messages.
    static void Collect(qe::CSceneObject* object, const std::string& path,
                        std::vector<std::pair<std::string, qe::CSceneObject*>>& found)
    {
        const std::string here = path + "/" + object->GetName().GetText();
        found.emplace_back(here, object);
        if (auto* group = dynamic_cast<qe::CGroupObject*>(object)) {
            for (qe::CSceneObject* child : group->GetChildren())
                Collect(child, here, found);
        }
    }

    // The hint pressed where a player presses it.
    const CHintButton& PressTheHint()
    {
        const CHintButton& hint = m_Window->GetHud().GetHintButton();
        const kt::core::CRect button = hint.GetHitRect();
        Click(button.X + button.Width / 2, button.Y + button.Height / 2);
        return hint;
    }

    // The item taken into the inventory and held (null: the hand emptied).
    void Hold(const char* path)
    {
        CCursorItem& hand = m_Window->GetHud().GetCursorItem();
        hand.Release();
        if (!path)
            return;
        qe::CSceneObject* item = m_Window->GetLevel()->FindObjectByPath(path);
        ASSERT_NE(item, nullptr) << path;
        if (!m_Window->GetInventory().Contains(item))
            m_Window->GetInventory().AddItem(item, false);
        hand.TakeObject(item, false);
    }
    // What the hero's box at the top of the screen shows.
    std::u16string Said() const
    {
        const CReplicaWindow& replica = m_Window->GetHud().GetReplicaWindow();
        return replica.IsShown() ? replica.GetText().GetText() : u"";
    }
    static std::u16string Text(int id) { return kt::core::CStringTable::Instance().GetString(id); }

    kt::test::CTempFolder m_Folder{"kt_demo_items"};
};

// Where a thing is clicked, with the item held, and the line the hero says there.
struct SRemarkCase {
    const char* Name;
    enum EPlace { Garden, GardenSearched, DarkGroove } Place;
    const char* Held; // the item's path; null: an empty hand
    int X, Y;         // in the place's scene
    int Says;         // string id
};

void PrintTo(const SRemarkCase& c, std::ostream* os)
{
    *os << c.Name;
}

class DemoRemarksTest : public DemoItemsTest, public ::testing::WithParamInterface<SRemarkCase> {
protected:
    void Reach(SRemarkCase::EPlace place)
    {
        if (place == SRemarkCase::Garden) {
            ASSERT_TRUE(m_Window->InitLevel("level_02", nullptr));
            Run(500);
            ASSERT_EQ(Top(), "garden");
            return;
        }
        if (place == SRemarkCase::GardenSearched) {
            ASSERT_NO_FATAL_FAILURE(SearchTheShelf());
            ASSERT_EQ(Top(), "garden");
            return;
        }
        // The steam engine put in step by its first valve, as the demo is solved: turned
        // just after the forcers it does not drive start up again (6 s after opening), it
        // starts the two late ones with them; the groove stays dark for the forcers' up
        // move and most of their down move.
        ASSERT_TRUE(m_Window->InitLevel("level_01", nullptr));
        for (int i = 0; i < 600 && (i < 30 || m_Window->IsScriptBusy()); ++i)
            Run(16);
        ASSERT_FALSE(m_Window->IsScriptBusy());
        m_Window->GetHud().HideTutorial();
        m_Window->GetSceneStack().ShowScene(m_Window->GetLevel()->FindScene("workshop_a"));
        m_Window->GetSceneStack().ShowScene(m_Window->GetLevel()->FindScene("forces_closeup"));
        Run(16);
        ASSERT_EQ(Top(), "forces_closeup");
        Run(6300);
        ClickScene(212, 540);
        CMinigameHost& host = m_Window->GetMinigameHost();
        ASSERT_EQ(host.GetActiveCount(), 1u);
        auto* engine = dynamic_cast<CForcersMinigame*>(host.GetActive(0));
        ASSERT_NE(engine, nullptr);
        ASSERT_EQ(engine->GetState(), CForcersMinigame::StateInStep);
        ASSERT_FALSE(engine->IsGrooveGlowing());
    }
};

// Each thing of the demo answers with its own line: the gate clicked with an empty hand
// says where its opener lies (the shelf, then the medal in the inventory), never a generic
// "not with that"; the well points at the
// shelf until its search is done and at the gate after it; the medal used on the well
// and the spanner used on the engine's keyhole while its groove is dark each earn a
// remark, and the held item stays in hand.
TEST_P(DemoRemarksTest, TheHeroSaysTheThingsOwnLine)
{
    const SRemarkCase& c = GetParam();
    test::MakeCurrentPlayer(m_Folder.Path());
    ASSERT_NO_FATAL_FAILURE(Reach(c.Place));
    ASSERT_NO_FATAL_FAILURE(Hold(c.Held));
    m_Window->GetHud().GetReplicaWindow().Hide();
    ClickScene(c.X, c.Y);
    EXPECT_EQ(Said(), Text(c.Says));
    const qe::CSceneObject* held = m_Window->GetHud().GetCursorItem().GetObject();
    if (c.Place == SRemarkCase::DarkGroove) {
        EXPECT_EQ(held, m_Window->GetLevel()->FindObjectByPath(c.Held));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Things, DemoRemarksTest,
    ::testing::Values(SRemarkCase{"gate_empty_hand", SRemarkCase::Garden, nullptr, 500, 400, 102},
                      SRemarkCase{"gate_empty_hand_searched", SRemarkCase::GardenSearched, nullptr, 500, 400, 103},
                      SRemarkCase{"well_empty_hand", SRemarkCase::Garden, nullptr, 175, 575, 120},
                      SRemarkCase{"well_empty_hand_searched", SRemarkCase::GardenSearched, nullptr, 175, 575, 122},
                      SRemarkCase{"well_medal", SRemarkCase::GardenSearched, "shelf/medal", 175, 575, 121},
                      SRemarkCase{"keyhole_spanner_groove_dark", SRemarkCase::DarkGroove, "workshop_a/spanner", 950,
                                  300, CForcersMinigame::kDarkGrooveText}),
    [](const ::testing::TestParamInfo<SRemarkCase>& info) { return std::string(info.param.Name); });

// Without a sound device the game's notice does not take the hero's line at the level's
// start: the hall's opening remark shows first, and the notice once a click has hidden
// it.
TEST_F(DemoItemsTest, WithoutSoundTheHallsRemarkShowsAndThenTheNotice)
{
    kt::test::CRecordingSoundPort sounds;
    sounds.Available = false;
    test::MakeCurrentPlayer(m_Folder.Path());
    ASSERT_TRUE(m_Window->InitLevel("level_01", nullptr));
    Run(1000);
    EXPECT_EQ(Said(), Text(100));
    // The desk, as the tutorial asks.
    Click(250, 550);
    EXPECT_EQ(Said(), u"Audio is not available!");
}

// What the inventory shows of an item is its group's "__inv" picture, and hovering its
// cell shows the item's label: every such group of the demo has a label the string table
// holds, never the placeholder a missing one shows.
TEST_F(DemoItemsTest, EveryItemTheInventoryCanHoldIsNamedWhenHovered)
{
    test::MakeCurrentPlayer(m_Folder.Path());
    std::vector<std::string> items;
    for (const char* level : {"level_01", "level_02"}) {
        NewWindow();
        ASSERT_TRUE(m_Window->InitLevel(level, nullptr)) << level;
        const qe::CLevel* loaded = m_Window->GetLevel();
        for (uint32_t i = 0; i < loaded->GetSceneCount(); ++i) {
            const qe::CScene* scene = loaded->GetScene(i);
            std::vector<std::pair<std::string, qe::CSceneObject*>> objects;
            for (qe::CSceneObject* object : scene->GetObjects())
                Collect(object, scene->GetName().GetText(), objects);
            for (const auto& [path, object] : objects) {
                auto* group = dynamic_cast<qe::CGroupObject*>(object);
                if (!group || !group->FindChild("__inv"))
                    continue;
                items.push_back(path);
                EXPECT_NE(std::u16string(GetLabelText(object->GetLabelId())), u"<empty_label>") << path;
            }
        }
    }
    EXPECT_EQ(items, (std::vector<std::string>{"desk_closeup/key", "workshop_a/spanner", "shelf/medal"}));
}

// The shelf's search, once done, is not opened again: its scene has no way back but the
// search's own, and a player let in again would find nothing to do and no door, nor
// would the hint. Back in the garden the shelf stays shut and the hint leads to the gate
// with the medal.
TEST_F(DemoItemsTest, TheSearchedShelfStaysShutAndTheHintLeadsToTheGate)
{
    test::MakeCurrentPlayer(m_Folder.Path());
    ASSERT_NO_FATAL_FAILURE(SearchTheShelf());
    ASSERT_EQ(Top(), "garden");
    qe::CSceneObject* medal = m_Window->GetLevel()->FindObjectByPath("shelf/medal");
    ASSERT_TRUE(m_Window->GetInventory().Contains(medal));

    Click(800, 175);
    Run(1000);
    EXPECT_EQ(Top(), "garden");
    const CHintButton& hint = PressTheHint();
    ASSERT_NE(hint.GetTargetGlowObject(), nullptr);
    EXPECT_STREQ(hint.GetTargetGlowObject()->GetName().GetText(), "gate");
    EXPECT_EQ(hint.GetInventoryGlowObject(), medal);
}

// A player who leaves the search while its last item still flies finds the search not
// done: the hint leads back to the shelf, where the item lands and the medal is handed
// over.
TEST_F(DemoItemsTest, ASearchLeftWithItsLastItemInFlightIsWhereTheHintLeads)
{
    test::MakeCurrentPlayer(m_Folder.Path());
    ASSERT_NO_FATAL_FAILURE(OpenTheShelf());
    FindShelfItems(3);
    // The coin, found and left at once.
    m_Window->OnMouseMove({820, 560}, 0, false);
    m_Window->OnMouseDown({820, 560}, 0, 0, false);
    m_Window->OnMouseUp({820, 560}, 0, 0, false);
    Run(48);
    Click(58, 734);
    Run(1000);
    ASSERT_EQ(Top(), "garden");
    const CHintButton& hint = PressTheHint();
    ASSERT_NE(hint.GetTargetGlowObject(), nullptr);
    EXPECT_STREQ(hint.GetTargetGlowObject()->GetName().GetText(), "shelf_hog");

    // There the item lands and the medal's card shows; its click ends the search.
    Click(800, 175);
    Run(1000);
    ASSERT_EQ(Top(), "shelf");
    qe::CSceneObject* medal = m_Window->GetLevel()->FindObjectByPath("shelf/medal");
    ASSERT_EQ(m_Window->GetHud().GetTakeItemPopup().GetObject(), medal);
    Click(512, 400);
    Run(1500);
    ASSERT_EQ(Top(), "garden");
    EXPECT_TRUE(m_Window->GetInventory().Contains(medal));
}

} // namespace
} // namespace game
