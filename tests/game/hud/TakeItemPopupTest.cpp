#include "tests/game/hud/HudTestSupport.h"

#include "qe/objects/GroupObject.h"

namespace game {
namespace {

using test::HudFixture;

// A search that counts the popup's call once the reward has landed.
class CCountingSearch : public IActiveSearch {
public:
    bool OnMouseDown(const kt::core::CPoint& point) override
    {
        Calls.push_back(point);
        return true;
    }
    std::vector<kt::core::CPoint> Calls;
};

class TakeItemPopupTest : public HudFixture {
protected:
    void TearDown() override
    {
        Popup().SetActiveSearch(nullptr);
        HudFixture::TearDown();
    }
    CTakeItemPopup& Popup() { return m_Hud->GetTakeItemPopup(); }
    // One frame of ms: the time moves, the popup draws (and flies).
    void Frame(int ms)
    {
        Time.Step(ms);
        Popup().Render(*Renderer);
    }
};

TEST_F(TakeItemPopupTest, FlightTimeline)
{
    qe::CSceneObject* reward = Object("reward");
    Popup().Show(reward, false);
    CInventory& inventory = m_Hud->GetInventory();
    // In the inventory at once, without flying.
    ASSERT_EQ(inventory.GetItem(0), reward);
    EXPECT_FALSE(inventory.GetCell(0).Hidden);
    EXPECT_EQ(inventory.GetFlyingObject(0), nullptr);
    EXPECT_TRUE(Popup().OnMouseMove({1, 1}));

    Frame(16);
    EXPECT_EQ(Popup().GetAlpha(), 255);
    EXPECT_TRUE(Popup().OnMouseDown({5, 5}));
    EXPECT_EQ(Play->Sounds, std::vector<std::string>{"take_item"});
    EXPECT_EQ(inventory.GetShowState(), CInventory::Showing);
    // A click during the flight goes on to the rest of the HUD.
    EXPECT_FALSE(Popup().OnMouseDown({5, 5}));

    for (int t = 0; t < 500; t += 20)
        Frame(20);
    EXPECT_EQ(Popup().GetFlightTime(), 500);
    EXPECT_EQ(Popup().GetAlpha(), 127);
    const kt::core::CVector2 middle = (Popup().GetStartPoint() + Popup().GetEndPoint()) / 2.0f;
    EXPECT_NEAR(Popup().GetPicturePosition().X, middle.X, 0.01f);
    EXPECT_NEAR(Popup().GetPicturePosition().Y, middle.Y, 0.01f);
    EXPECT_TRUE(Popup().IsOpen());

    for (int t = 500; t < 1000; t += 20)
        Frame(20);
    EXPECT_FALSE(Popup().IsOpen());
    EXPECT_EQ(Popup().GetAlpha(), 0);
    EXPECT_NEAR(Popup().GetPicturePosition().X, Popup().GetEndPoint().X, 0.01f);
    EXPECT_FALSE(Popup().OnMouseMove({1, 1}));
}

TEST_F(TakeItemPopupTest, ACompositeRewardLandsAndTellsTheActiveSearch)
{
    CCountingSearch search;
    Popup().SetActiveSearch(&search);
    qe::CSceneObject* part = Object("part");
    m_Hud->GetInventory().AddComposite(part, false);
    Popup().Show(part, true);
    EXPECT_EQ(m_Hud->GetInventory().GetCell(0).CompositeCount, 2);
    EXPECT_TRUE(Popup().OnMouseDown({0, 0}));
    // While a search runs, the strip stays where it is.
    EXPECT_EQ(m_Hud->GetInventory().GetShowState(), CInventory::Hidden);
    for (int t = 0; t < 1000; t += 25)
        Frame(25);
    EXPECT_FALSE(Popup().IsOpen());
    EXPECT_EQ(m_Hud->GetInventory().GetCell(0).Picture, static_cast<qe::CGroupObject*>(part)->FindChild("part_2"));
    ASSERT_EQ(search.Calls.size(), 1u);
    EXPECT_EQ(search.Calls[0].X, 0);
}

// Anything but a group goes into the inventory without the popup: the reward is kept.
TEST_F(TakeItemPopupTest, ANonGroupRewardIsKeptWithoutThePopup)
{
    Popup().Show(Object("img"), false);
    EXPECT_FALSE(Popup().IsOpen());
    EXPECT_TRUE(Log.Contains("is not a group"));
    EXPECT_EQ(m_Hud->GetInventory().GetItem(0), Object("img"));
    EXPECT_FALSE(Popup().OnMouseDown({1, 1}));
}

} // namespace
} // namespace game
