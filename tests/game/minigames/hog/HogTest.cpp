#include "tests/game/minigames/MinigameTestSupport.h"
#include "tests/game/ShownBoxes.h"

#include "game/hud/Hud.h"
#include "game/hud/TakeItemPopup.h"
#include "game/minigames/RegisterMinigames.h"
#include "game/minigames/hog/Hog.h"
#include "gui/desktop/CursorManager.h"
#include "qe/state/BinaryReader.h"
#include "qe/state/BinaryWriter.h"
#include "qe/objects/GroupObject.h"
#include "tests/graphics/GraphicsTestSupport.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

using qe::CSceneObject;

std::string Square(const char* id, int x, int y, int side = 40, const char* extra = "")
{
    auto point = [](int px, int py) { return "<point offset=\"" + std::to_string(px) + " " + std::to_string(py) + "\"/>"; };
    return std::string("<area id=\"") + id + "\" guid=\"g" + id + "\"" + extra + ">" + point(x, y) +
           point(x + side, y) + point(x + side, y + side) + point(x, y + side) + "</area>";
}

std::string Image(const char* id)
{
    return std::string("<image id=\"") + id + "\" guid=\"g" + id + "\" image_id=\"none\" offset=\"0 0\" size=\"8 8\"/>";
}

// A cup of three parts with two shadows, a key taken through its click area, an item
// whose prefix stands inside its name, an item of another search, the leave area and
// the reward group; the search's block reads index 1.
std::string HogObjects(const std::string& extra = "")
{
    return "<group id=\"hog1_cup\" guid=\"gCup\">" + Square("object_count_1", 100, 100) +
           Square("object_count_2", 200, 100) + Square("object_count_3", 300, 100) + Image("shadow_1") +
           Image("shadow_2") + Square("object", 100, 100) + "</group>" + Square("hog1_key", 100, 300) +
           Square("hog1_key*", 500, 300) + Square("ahog1_x", 100, 400) + Square("hog2_x", 100, 500) +
           Square("leave", 900, 20) + "<group id=\"reward\" guid=\"gReward\">" + Image("__inv") + "</group>" + extra;
}

std::string HogQuest(const std::string& objects, const std::string& arguments)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quest><Structure><level id=\"L\">"
           "<scene id=\"hall\" guid=\"sHall\" flags=\"1\" size=\"1024 768\" work_area=\"0 0 1024 768\"/>"
           "<scene id=\"search\" guid=\"sSearch\" flags=\"0\" size=\"1024 768\" work_area=\"0 0 1024 768\"/>"
           "</level></Structure>"
           "<scene_content guid=\"sSearch\"><objects>" +
           objects + "</objects><scripts>" + ProbeBlock("h", arguments, "hog") +
           "</scripts></scene_content></quest>";
}

std::string HogArguments()
{
    return Argument("index", "1") + Argument("prev_scene", "hall") + Argument("leave_area", "leave") +
           Argument("item1", "reward");
}

class HogTest : public MinigameFixture {
protected:
    void SetUp() override
    {
        MinigameFixture::SetUp();
        RegisterMinigames();
        // The list panel is 150 high: the leave rectangle is (0, 668, 910, 100).
        UseDemoData();
    }
    void TearDown() override
    {
        m_Play.reset();
        kt::gui::CCursorManager::Instance().SetHidden(false);
        kt::gui::CCursorManager::Instance().SetInputBlocked(false);
        MinigameFixture::TearDown();
    }
    // The search shown, as a door to it would show it.
    CHog& Search(const std::string& objects = HogObjects(), const std::string& arguments = HogArguments())
    {
        Play(HogQuest(objects, arguments));
        m_Play->Stack.ShowScene(Scene("search"));
        EXPECT_EQ(m_Play->Host.GetActiveCount(), 1u);
        return *dynamic_cast<CHog*>(m_Play->Host.GetActive(0));
    }
    static int Item(const CHog& hog, const char* name)
    {
        for (int i = 0; i < hog.GetItemCount(); ++i) {
            if (hog.GetItem(i).Object->GetName() == name)
                return i;
        }
        return -1;
    }
    CSceneObject* Object(const char* path) { return m_Play->Level->FindObjectByPath(path); }
    bool Click(int x, int y) { return m_Play->Host.OnMouseDown({x, y}); }
    // Past the flights of the item clicked last, drawn all the way.
    void Land() { DrawnFrames(64); }
};

TEST_F(HogTest, ItemsByTheNamingRules)
{
    CHog& hog = Search();
    ASSERT_EQ(hog.GetItemCount(), 3);
    EXPECT_GE(Item(hog, "hog1_cup"), 0);
    EXPECT_GE(Item(hog, "hog1_key"), 0);
    EXPECT_GE(Item(hog, "ahog1_x"), 0); // the prefix may stand anywhere
    EXPECT_EQ(Item(hog, "hog1_key*"), -1);
    EXPECT_EQ(Item(hog, "hog2_x"), -1);
    const CHog::CItem& cup = hog.GetItem(Item(hog, "hog1_cup"));
    EXPECT_EQ(cup.TotalParts, 3);
    EXPECT_EQ(hog.GetItem(Item(hog, "hog1_key")).TotalParts, 1);
    const std::u16string line = hog.GetLabelLine(Item(hog, "hog1_cup"));
    EXPECT_EQ(line.substr(line.size() - 6), u" (0/3)");
    EXPECT_EQ(hog.GetReward(), Object("search/reward"));
    EXPECT_EQ(hog.GetLeaveArea(), Object("search/leave"));
    EXPECT_EQ(hog.GetLeaveScene(), Scene("hall"));
    EXPECT_EQ(hog.GetLeaveRect(), kt::core::CRect(0, 668, 910, 100));
    EXPECT_EQ(CHog::GetSlotPoint(0), kt::core::CPoint(170, 685));
    EXPECT_EQ(CHog::GetSlotPoint(7), kt::core::CPoint(740, 709));
    EXPECT_EQ(CHog::GetSlotPoint(8), kt::core::CPoint(170, 733));
}

TEST_F(HogTest, CupOfThreePartsTakesThreeClicks)
{
    CHog& hog = Search();
    const int cup = Item(hog, "hog1_cup");
    CSceneObject* group = Object("search/hog1_cup");
    auto* parts = dynamic_cast<qe::CGroupObject*>(group);
    ASSERT_NE(parts, nullptr);
    const int x[3] = {110, 210, 310};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(Click(x[k], 110));
        EXPECT_EQ(hog.GetItem(cup).FoundParts, k + 1);
        EXPECT_TRUE(hog.GetItem(cup).Flying);
        if (k < 2) {
            // The part and its shadow leave the picture at once.
            EXPECT_TRUE(parts->FindChild(("object_count_" + std::to_string(k + 1)).c_str())->HasStateFlags(4));
            EXPECT_EQ(parts->FindChild(("shadow_" + std::to_string(k + 1)).c_str())->GetStateFlags(), 6);
            EXPECT_FALSE(group->HasStateFlags(4));
        } else {
            EXPECT_TRUE(group->HasStateFlags(4));
        }
        // In flight, the item takes no click: a second click on it is a miss.
        EXPECT_FALSE(Click(x[k], 110));
        EXPECT_FALSE(hog.GetItem(cup).Found);
        Land();
        EXPECT_FALSE(hog.GetItem(cup).Flying);
    }
    EXPECT_TRUE(hog.GetItem(cup).Found);
    const std::u16string line = hog.GetLabelLine(cup);
    EXPECT_EQ(line.substr(line.size() - 6), u" (3/3)");
    // A taken part is not taken again.
    EXPECT_FALSE(Click(110, 110));
    EXPECT_EQ(hog.GetItem(cup).FoundParts, 3);
}

TEST_F(HogTest, ClickAreasDecide)
{
    CHog& hog = Search(HogObjects(Square("hog1_jar*", 700, 500) + "<group id=\"hog1_jar\" guid=\"gJar\">" +
                                  Square("object_count_1", 600, 600) + Square("object_count_2", 650, 600) +
                                  "</group>"));
    const int key = Item(hog, "hog1_key");
    EXPECT_FALSE(Click(110, 310)); // on the key itself: its area decides
    EXPECT_EQ(hog.GetItem(key).FoundParts, 0);
    EXPECT_TRUE(Click(510, 310));
    EXPECT_EQ(hog.GetItem(key).FoundParts, 1);
    // An item of several parts with a click area takes its first part not yet taken.
    const int jar = Item(hog, "hog1_jar");
    ASSERT_GE(jar, 0);
    EXPECT_TRUE(Click(710, 510));
    EXPECT_EQ(hog.GetItem(jar).FoundParts, 1);
    EXPECT_TRUE(Object("search/hog1_jar") != nullptr);
    EXPECT_TRUE(dynamic_cast<qe::CGroupObject*>(Object("search/hog1_jar"))->FindChild("object_count_1")->HasStateFlags(4));
    Land();
    EXPECT_TRUE(Click(710, 510));
    EXPECT_EQ(hog.GetItem(jar).FoundParts, 2);
    Land();
    EXPECT_TRUE(hog.GetItem(jar).Found);
}

// An item whose picture cannot be read (the demo's cup, cut short) shows nothing, yet is
// found by a click anywhere on the place it stands; the player is told once which file
// and why.
TEST_F(HogTest, AnItemWhosePictureCannotBeReadIsFoundOnItsPlace)
{
    CShownBoxes boxes;
    CHog& hog = Search(HogObjects("<image id=\"hog1_mug\" guid=\"gMug\" image_id=\"demo_hog_cup\" "
                                  "offset=\"600 300\" size=\"64 64\"/>"));
    LoadCutPicture("demo_hog_cup");
    const int mug = Item(hog, "hog1_mug");
    ASSERT_GE(mug, 0);
    Click(600, 340); // below it
    EXPECT_EQ(hog.GetItem(mug).FoundParts, 0);
    EXPECT_TRUE(Click(570, 270)); // its corner
    EXPECT_EQ(hog.GetItem(mug).FoundParts, 1);
    EXPECT_EQ(boxes.Naming("hog_cup.png"),
              std::vector<std::string>{"Error: A picture cannot be shown: textures/quest/hog_cup.png is cut short."});
}

TEST_F(HogTest, FrantickClickingIsPunished)
{
    CHog& hog = Search();
    kt::gui::CCursorManager& cursor = kt::gui::CCursorManager::Instance();
    // gap before each miss (ms) -> miss count after it, punishing after it
    struct SStep {
        int Gap;
        int Misses;
        bool Punishing;
    };
    const SStep steps[] = {{0, 1, false}, {400, 2, false}, {500, 3, false}, {501, 1, false}, {16, 2, false},
                           {16, 3, false}, {16, 4, false}, {16, 5, true}};
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.Gap);
        if (step.Gap)
            Frame(1, step.Gap);
        const bool handled = Click(600, 200);
        EXPECT_EQ(handled, step.Punishing); // a miss is handled only when it starts the punishment
        EXPECT_EQ(hog.GetPunishment().IsPunishing(), step.Punishing);
        if (!step.Punishing) {
            EXPECT_EQ(hog.GetPunishment().GetMissCount(), step.Misses);
        }
    }
    EXPECT_TRUE(cursor.IsHidden());
    EXPECT_TRUE(cursor.IsInputBlocked());
    // Swallowed while punishing, items included.
    EXPECT_TRUE(Click(510, 310));
    EXPECT_EQ(hog.GetItem(Item(hog, "hog1_key")).FoundParts, 0);
    Frame(1, 5000);
    EXPECT_TRUE(hog.GetPunishment().IsPunishing()); // 5000 ms exactly: not yet
    Frame(1, 1);
    EXPECT_FALSE(hog.GetPunishment().IsPunishing());
    EXPECT_FALSE(cursor.IsHidden());
    EXPECT_FALSE(cursor.IsInputBlocked());

    // A find resets the count.
    Click(600, 200);
    Click(600, 200);
    EXPECT_TRUE(Click(510, 310));
    EXPECT_EQ(hog.GetPunishment().GetMissCount(), 0);
}

TEST_F(HogTest, LeaveRectangle)
{
    CHog& hog = Search();
    EXPECT_FALSE(Click(1024 - 100, 768 - 10)); // the panel's right end is not part of it
    EXPECT_EQ(m_Play->GetTopScene(), Scene("search"));
    EXPECT_EQ(hog.GetPunishment().GetMissCount(), 1);
    EXPECT_TRUE(Click(10, 768 - 150 + 60));
    EXPECT_EQ(m_Play->GetTopScene(), Scene("hall")); // with items left
    EXPECT_EQ(m_Play->Host.GetActiveCount(), 0u);
    EXPECT_EQ(m_Play->Hud.GetTakeItemPopup().GetActiveSearch(), nullptr);
}

TEST_F(HogTest, SolvedSearchPresentsTheRewardThenCompletes)
{
    CHog& hog = Search();
    EXPECT_EQ(m_Play->Hud.GetTakeItemPopup().GetActiveSearch(), &hog);
    Click(110, 110);
    Land();
    Click(210, 110);
    Land();
    Click(310, 110);
    Land();
    Click(510, 310);
    Land();
    Click(110, 410);
    EXPECT_FALSE(hog.IsCompletionPending());
    Land();
    EXPECT_TRUE(hog.IsCompletionPending());
    EXPECT_EQ(m_Play->Hud.GetTakeItemPopup().GetObject(), Object("search/reward"));
    // The popup hands the finishing click to the search once the reward has landed.
    m_Play->Hud.GetTakeItemPopup().GetActiveSearch()->OnMouseDown({0, 0});
    EXPECT_TRUE(hog.IsCompleted());
    EXPECT_EQ(m_Play->GetTopScene(), Scene("hall"));
    Frame();
    EXPECT_EQ(m_Play->Host.GetCreatedCount(), 0u);
}

TEST_F(HogTest, FlightsRunOneSecondIntoTheirLine)
{
    CHog& hog = Search();
    const int key = Item(hog, "hog1_key");
    Click(510, 310);
    ASSERT_EQ(hog.GetFlightCount(), 1u);
    EXPECT_EQ(hog.GetFlight(0).Target, CHog::GetSlotPoint(key));
    DrawnFrames(31); // 496 ms
    EXPECT_FLOAT_EQ(hog.GetFlight(0).Progress, 0.496f);
    DrawnFrames(31); // 992 ms
    ASSERT_EQ(hog.GetFlightCount(), 1u);
    EXPECT_FALSE(hog.GetItem(key).Found);
    DrawnFrames(1); // 1008 ms: landed
    EXPECT_EQ(hog.GetFlightCount(), 0u);
    EXPECT_TRUE(hog.GetItem(key).Found);
    EXPECT_EQ(Object("search/hog1_key")->GetStateFlags(), 6); // an area changes when it lands
}

TEST_F(HogTest, RewardReachesTheInventoryThroughThePopup)
{
    CHog& hog = Search();
    for (const kt::core::CPoint& p : {kt::core::CPoint(110, 110), kt::core::CPoint(210, 110), kt::core::CPoint(310, 110),
                                      kt::core::CPoint(510, 310), kt::core::CPoint(110, 410)}) {
        Click(p.X, p.Y);
        Land();
    }
    ASSERT_TRUE(hog.IsCompletionPending());
    CSceneObject* medal = Object("search/reward");
    EXPECT_TRUE(m_Play->Hud.GetInventory().Contains(medal));
    // The player's click sends the reward flying; once it has landed the popup finishes
    // the search, which goes back to the previous scene.
    EXPECT_TRUE(m_Play->Hud.OnMouseDown({512, 384}));
    for (int i = 0; i < 70 && m_Play->GetTopScene() == Scene("search"); ++i) {
        DrawnFrames(1);
        m_Play->Hud.Render(*m_Renderer);
    }
    EXPECT_EQ(m_Play->GetTopScene(), Scene("hall"));
    EXPECT_TRUE(m_Play->Hud.GetInventory().Contains(medal));
    Frame();
    EXPECT_EQ(m_Play->Host.GetCreatedCount(), 0u);
    EXPECT_EQ(m_Play->Hud.GetMode(), 1);
}

TEST_F(HogTest, StateBlockRoundTrip)
{
    CHog& hog = Search();
    const int key = Item(hog, "hog1_key");
    Click(510, 310); // the key flies while the game saves
    ASSERT_TRUE(hog.GetItem(key).Flying);
    qe::CBinaryWriter writer;
    writer.Allocate(1000);
    hog.SaveState(writer);
    ASSERT_EQ(writer.GetLength(), CHog::StateSize(3));
    ASSERT_EQ(writer.GetLength(), 96u + 4 + 12 * 3);
    const std::vector<uint8_t> saved(writer.GetData(), writer.GetData() + writer.GetLength());
    const auto loads = [](CHog& into, std::vector<uint8_t> bytes) {
        qe::CBinaryReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()));
        return into.LoadState(reader);
    };

    CHog& again = Search();
    ASSERT_TRUE(loads(again, saved));
    EXPECT_TRUE(again.GetItem(key).Found); // the interrupted flight counts as landed
    EXPECT_FALSE(again.GetItem(key).Flying);
    EXPECT_EQ(again.GetFoundCount(), 1);

    // Another tag, another version, more parts found than the item has, or cut short.
    std::vector<uint8_t> bytes = saved;
    bytes[8] = 'x'; // "xog"
    EXPECT_FALSE(loads(again, bytes));
    bytes = saved;
    bytes[96] = 5;
    EXPECT_FALSE(loads(again, bytes));
    bytes = saved;
    bytes[100 + 12 * key + 8] = 2;
    EXPECT_FALSE(loads(again, bytes));
    bytes = saved;
    bytes.resize(bytes.size() - 1);
    EXPECT_FALSE(loads(again, bytes));
}

// An area item keeps its state until its flight lands: one saved in flight is found after
// a Continue and gone from the picture, as it would be once landed.
TEST_F(HogTest, AnItemSavedInFlightIsGoneFromTheContinuedSearch)
{
    CHog& hog = Search();
    const int key = Item(hog, "hog1_key");
    Click(510, 310);
    ASSERT_TRUE(hog.GetItem(key).Flying);
    ASSERT_FALSE(Object("search/hog1_key")->HasStateFlags(CSceneObject::StateHidden));

    ReloadLevel();
    m_Play->Stack.ShowScene(Scene("search"));
    ASSERT_EQ(m_Play->Host.GetActiveCount(), 1u);
    const CHog& again = *dynamic_cast<CHog*>(m_Play->Host.GetActive(0));
    EXPECT_TRUE(again.GetItem(key).Found);
    EXPECT_TRUE(Object("search/hog1_key")->HasStateFlags(CSceneObject::StateHidden));
}

TEST_F(HogTest, EveryItemFoundAfterLoadShowsTheRewardAgain)
{
    CHog& hog = Search();
    qe::CBinaryWriter writer;
    writer.Allocate(1000);
    writer.WriteName(kt::core::CNameString88("Hog"));
    writer.WriteInt32(4);
    for (int i = 0; i < hog.GetItemCount(); ++i) {
        writer.WriteBool32(false);
        writer.WriteBool32(true);
        writer.WriteInt32(hog.GetItem(i).TotalParts);
    }
    qe::CBinaryReader reader(writer.GetData(), writer.GetLength());
    ASSERT_TRUE(hog.LoadState(reader));
    EXPECT_TRUE(hog.IsCompletionPending());
    EXPECT_EQ(m_Play->Hud.GetTakeItemPopup().GetObject(), Object("search/reward"));
}

// The player leaves the search while its last item flies and the game is saved: loaded,
// the reward waits for the search as it would have (nothing over the hall, nothing new
// in the inventory), and is presented once the search is shown again.
TEST_F(HogTest, ASearchLeftWithItsLastItemInFlightPresentsItsRewardWhenShownAgain)
{
    Search();
    for (const kt::core::CPoint& p : {kt::core::CPoint(110, 110), kt::core::CPoint(210, 110), kt::core::CPoint(310, 110),
                                      kt::core::CPoint(510, 310)}) {
        Click(p.X, p.Y);
        Land();
    }
    Click(110, 410);
    ASSERT_TRUE(Click(10, 768 - 150 + 60)); // the leave rectangle, the flight still under way
    ASSERT_EQ(m_Play->GetTopScene(), Scene("hall"));

    ReloadLevel();
    ASSERT_EQ(m_Play->GetTopScene(), Scene("hall"));
    CSceneObject* reward = Object("search/reward");
    EXPECT_EQ(m_Play->Hud.GetTakeItemPopup().GetObject(), nullptr);
    EXPECT_FALSE(m_Play->Hud.GetInventory().Contains(reward));

    m_Play->Stack.ShowScene(Scene("search"));
    ASSERT_EQ(m_Play->Host.GetActiveCount(), 1u);
    CHog& again = *dynamic_cast<CHog*>(m_Play->Host.GetActive(0));
    EXPECT_TRUE(again.IsCompletionPending());
    EXPECT_EQ(m_Play->Hud.GetTakeItemPopup().GetObject(), reward);
    EXPECT_TRUE(m_Play->Hud.GetInventory().Contains(reward));
    // The reward's landing finishes the search, as in a search never saved.
    m_Play->Hud.GetTakeItemPopup().GetActiveSearch()->OnMouseDown({0, 0});
    EXPECT_TRUE(again.IsCompleted());
}

// The last item's picture goes with the click that finds it: while it flies, shown or
// left mid-flight, the hint shows the way out, never that picture, which no hint can show.
TEST_F(HogTest, WhileTheLastItemFliesTheHintShowsTheWayOut)
{
    CHog& hog = Search();
    // The key and the area item, then the cup, whose last part makes it whole.
    for (const kt::core::CPoint& p : {kt::core::CPoint(510, 310), kt::core::CPoint(110, 410), kt::core::CPoint(110, 110),
                                      kt::core::CPoint(210, 110)}) {
        Click(p.X, p.Y);
        Land();
    }
    Click(310, 110);
    ASSERT_TRUE(hog.GetItem(Item(hog, "hog1_cup")).Flying);
    EXPECT_EQ(hog.GetHintTarget(""), Object("search/leave"));
    ASSERT_TRUE(Click(10, 768 - 150 + 60));
    ASSERT_EQ(m_Play->GetTopScene(), Scene("hall"));
    EXPECT_EQ(hog.GetHintTarget(""), Object("search/leave"));
}

TEST_F(HogTest, TwelveItemsAtMost)
{
    kt::graphics::test::CLogCapture log;
    std::string many;
    for (int i = 0; i < 13; ++i) {
        const std::string id = "hog1_i" + std::to_string(i);
        many += Square(id.c_str(), 20 + 60 * i, 600, 30);
    }
    CHog& hog = Search(many + "<group id=\"reward\" guid=\"gReward\">" + Image("__inv") + "</group>");
    EXPECT_EQ(hog.GetItemCount(), CHog::kMaxItems);
    EXPECT_TRUE(log.Contains("is past the 12 the list holds"));
}

TEST_F(HogTest, LeavingThePlayScreenMidSearchFreesThePointer)
{
    Search();
    for (int i = 0; i < 5; ++i)
        Click(600, 200);
    ASSERT_TRUE(kt::gui::CCursorManager::Instance().IsInputBlocked());
    // Back to the main menu: the play screen, its host and the search go.
    m_Play.reset();
    EXPECT_FALSE(kt::gui::CCursorManager::Instance().IsInputBlocked());
    EXPECT_FALSE(kt::gui::CCursorManager::Instance().IsHidden());
}

TEST_F(HogTest, HintPointsAtWhatIsLeft)
{
    CHog& hog = Search();
    SeedMinigameRandom(3);
    for (int i = 0; i < 20; ++i) {
        CSceneObject* target = hog.GetHintTarget("");
        ASSERT_NE(target, nullptr);
        EXPECT_NE(target, Object("search/leave"));
    }
    // The cup's hint goes to its first part not yet taken.
    Click(110, 110);
    Land();
    Click(110, 410);
    Land();
    Click(510, 310);
    Land();
    EXPECT_EQ(hog.GetHintTarget(""),
              dynamic_cast<qe::CGroupObject*>(Object("search/hog1_cup"))->FindChild("object_count_2"));
}

} // namespace
} // namespace game::test
