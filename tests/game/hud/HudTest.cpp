#include "tests/game/hud/HudTestSupport.h"

#include "qe/state/BinaryReader.h"
#include "qe/state/BinaryWriter.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace game {
namespace {

using test::HudFixture;
using Bytes = std::vector<uint8_t>;

class HudTest : public HudFixture {
protected:
    Bytes Save()
    {
        qe::CBinaryWriter writer;
        writer.Allocate(CHud::kStateSize + 200);
        m_Hud->SaveState(writer);
        EXPECT_FALSE(writer.HasFailed());
        return {writer.GetData(), writer.GetData() + writer.GetLength()};
    }
    static void Append32(Bytes& bytes, int32_t value)
    {
        const auto* p = reinterpret_cast<const uint8_t*>(&value);
        bytes.insert(bytes.end(), p, p + 4);
    }
    static void AppendName(Bytes& bytes, const char* text)
    {
        const kt::core::CNameString88 name(text);
        const auto* p = reinterpret_cast<const uint8_t*>(&name);
        bytes.insert(bytes.end(), p, p + sizeof name);
    }
};

TEST_F(HudTest, BlockOfAnEmptyHudByteForByte)
{
    EXPECT_EQ(m_Hud->GetStateSize(), 11054u);
    Bytes expected;
    Append32(expected, 0);       // no items
    Append32(expected, 0);       // hint button ready
    Append32(expected, 0);       // after 0 ms
    expected.push_back(1);       // one notepad tab
    expected.push_back(1);       // one bookmark
    AppendName(expected, "notes");
    AppendName(expected, "notes"); // the tab: no notes, none shown
    Append32(expected, 0);
    Append32(expected, -1);
    Append32(expected, 0);       // notepad button: read
    Append32(expected, 1);       // its first look
    AppendName(expected, "");    // nothing held
    AppendName(expected, "");
    ASSERT_EQ(expected.size(), 414u);
    EXPECT_EQ(Save(), expected);
}

TEST_F(HudTest, FullBlockRoundTrips)
{
    CInventory& inventory = m_Hud->GetInventory();
    for (int i = 0; i < 19; ++i)
        inventory.AddItem(Group(i), false);
    inventory.AddComposite(Object("part"), false);
    inventory.AddComposite(Object("part"), false);
    m_Hud->GetHintButton().SetAvailability(true, false);
    m_Hud->GetNotepad().AddNote("n1", "notes");
    m_Hud->GetCursorItem().TakeObject(Object("img"), true);
    const Bytes saved = Save();
    EXPECT_EQ(saved.size(), 4 + 20 * 100 + 8 + (2 + 96 + 96 + 4 + 96 + 4) + 8 + 192u);

    m_Hud->GetCursorItem().Release();
    m_Hud->Reset();
    ASSERT_EQ(inventory.GetCount(), 0u);
    qe::CBinaryReader reader(saved.data(), static_cast<uint32_t>(saved.size()));
    ASSERT_TRUE(m_Hud->LoadState(reader, Level()));
    EXPECT_EQ(reader.GetPosition(), saved.size());
    EXPECT_EQ(inventory.GetCount(), 20u);
    EXPECT_EQ(inventory.GetItem(19), Object("part"));
    EXPECT_EQ(inventory.GetCell(19).CompositeCount, 2);
    EXPECT_TRUE(m_Hud->GetHintButton().IsRecharging());
    EXPECT_EQ(m_Hud->GetNotepad().GetNotes().size(), 1u);
    EXPECT_TRUE(m_Hud->GetCursorItem().IsEmpty());
    EXPECT_FALSE(Object("img")->HasStateFlags(qe::CSceneObject::StateHidden));
    EXPECT_EQ(Save(), saved.size() == 0 ? Bytes() : [&] {
        // Loaded, the held item is let go: its two names are now empty.
        Bytes expected(saved.begin(), saved.end() - 192);
        AppendName(expected, "");
        AppendName(expected, "");
        return expected;
    }());

    // A block cut anywhere fails without reading past its end.
    for (size_t size = 0; size < saved.size(); size += 7) {
        m_Hud->Reset();
        qe::CBinaryReader cut(saved.data(), static_cast<uint32_t>(size));
        EXPECT_FALSE(m_Hud->LoadState(cut, Level())) << size;
    }
}

TEST_F(HudTest, ModesArePushedAndPoppedInPairs)
{
    CInventory& inventory = m_Hud->GetInventory();
    EXPECT_EQ(m_Hud->GetMode(), CHud::ModeScene);
    m_Hud->PushMode(CHud::ModeNotepad);
    m_Hud->PushMode(CHud::ModeNotepad); // already on top: nothing
    m_Hud->PushMode(CHud::ModeMinigame);
    EXPECT_EQ(inventory.GetShowState(), CInventory::Showing);
    EXPECT_TRUE(inventory.IsPinned());
    m_Hud->PopMode();
    EXPECT_EQ(m_Hud->GetMode(), CHud::ModeNotepad);
    EXPECT_EQ(inventory.GetShowState(), CInventory::Hiding);
    m_Hud->PopMode();
    EXPECT_EQ(m_Hud->GetMode(), CHud::ModeScene);
    // A pop without its push leaves the scene mode.
    m_Hud->PopMode();
    EXPECT_EQ(m_Hud->GetMode(), CHud::ModeScene);
}

// Which modes let a click or a move reach the inventory and the hint button, and when
// the HUD answers for everything. A mini-game's caption stands where the hint button
// is, so the button takes no click in mode 2.
TEST_F(HudTest, RoutingPerMode)
{
    CInventory& inventory = m_Hud->GetInventory();
    CHintButton& hint = m_Hud->GetHintButton();
    inventory.AddItem(Group(0), false);
    inventory.Show(false);
    Run(500);
    const kt::core::CPoint cell{inventory.GetOrigin().X + 150, inventory.GetOrigin().Y + 40};
    const kt::core::CPoint scene{500, 300};
    const kt::core::CPoint hintButton{hint.GetHitRect().X + 40, hint.GetHitRect().Y + 60};
    const struct {
        int32_t mode;
        bool cellTakes;  // the click on the cell holds its item
        bool sceneTaken; // a click and a move on empty scene are the HUD's
        bool hintTakes;  // the click on the hint button asks for a hint
    } cases[] = {
        {CHud::ModeScene, true, false, true},
        {CHud::ModeMinigame, false, false, false},
        {CHud::ModeHiddenObject, false, false, true},
        {CHud::ModeNotepad, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        if (c.mode != CHud::ModeScene)
            m_Hud->PushMode(c.mode);
        m_Hud->GetReplicaWindow().SayTextRaw(u"Hello");
        EXPECT_EQ(m_Hud->OnMouseDown(cell), c.cellTakes || c.sceneTaken);
        EXPECT_EQ(m_Hud->GetCursorItem().GetObject() == Group(0), c.cellTakes);
        EXPECT_FALSE(m_Hud->GetReplicaWindow().IsShown()); // every click hides it
        m_Hud->GetCursorItem().Release();
        EXPECT_EQ(m_Hud->OnMouseDown(scene), c.sceneTaken);
        EXPECT_EQ(m_Hud->OnMouseMove(scene), c.sceneTaken);
        // Nothing here to hint at: a hint asked for says so where the hero speaks.
        EXPECT_EQ(m_Hud->OnMouseDown(hintButton), c.hintTakes || c.sceneTaken);
        EXPECT_EQ(m_Hud->GetReplicaWindow().IsShown(), c.hintTakes);
        EXPECT_EQ(hint.GetState(), CHintButton::StateReady);
        m_Hud->GetReplicaWindow().Hide();
        if (c.mode != CHud::ModeScene)
            m_Hud->PopMode();
    }

    // An open popup takes every click before the rest.
    m_Hud->GetTakeItemPopup().Show(Object("reward"), false);
    EXPECT_TRUE(m_Hud->OnMouseMove(scene));
    EXPECT_TRUE(m_Hud->OnMouseDown(cell));
    EXPECT_TRUE(m_Hud->GetCursorItem().IsEmpty());
}

TEST_F(HudTest, TutorialTextAndArea)
{
    EXPECT_FALSE(m_Hud->IsTutorialShown());
    m_Hud->ShowTutorial(26, {100, 200});
    m_Hud->SetTutorialArea("spot");
    EXPECT_TRUE(m_Hud->IsTutorialShown());
    ASSERT_TRUE(m_Hud->GetTutorialArea());
    EXPECT_STREQ(m_Hud->GetTutorialArea(), "spot");
    m_Hud->HideTutorial();
    EXPECT_FALSE(m_Hud->IsTutorialShown());
    EXPECT_FALSE(m_Hud->GetTutorialArea());
}

TEST_F(HudTest, ReplicaLayout)
{
    CReplicaWindow& replica = m_Hud->GetReplicaWindow();
    replica.SayTextRaw(u"Short.");
    const int window = 120; // the demo's text box picture is 120 high
    EXPECT_EQ(replica.GetTextRect().X, 162);
    EXPECT_EQ(replica.GetTextRect().Width, 700);
    EXPECT_EQ(replica.GetFrameRect().Y + replica.GetFrameRect().Height,
              replica.GetTextRect().Y + replica.GetTextRect().Height + 37);
    EXPECT_EQ(replica.GetFrameRect().Height, window);

    std::u16string tall;
    for (int i = 0; i < 60; ++i)
        tall += u"many words ";
    replica.SayTextRaw(tall.c_str());
    EXPECT_EQ(replica.GetTextRect().Width, 900);
    EXPECT_EQ(replica.GetTextRect().X, 62);

    // A bubble sits 7 pixels above its arrow, whatever the bubble before it.
    for (const char16_t* text : {tall.c_str(), u"Hi"}) {
        replica.SayBubbleRaw(text, 400, 300);
        EXPECT_TRUE(replica.IsBubble());
        const kt::core::CRect& arrow = replica.GetArrowRect();
        EXPECT_EQ(arrow.X, 400);
        EXPECT_EQ(arrow.Y + arrow.Height, 300);
        EXPECT_EQ(replica.GetTextRect().Y + replica.GetTextRect().Height + 7, arrow.Y);
        EXPECT_EQ(replica.GetFrameRect().Y + replica.GetFrameRect().Height, arrow.Y);
    }
    // A script's bubble at the ends of the int range is laid out without overflow, still
    // on its side of the screen.
    for (const int at : {INT_MAX, INT_MIN}) {
        replica.SayBubbleRaw(u"Hi", at, at);
        EXPECT_EQ(replica.GetArrowRect().X > 0, at > 0) << at;
        EXPECT_EQ(replica.GetFrameRect().Y > 0, at > 0) << at;
    }
    EXPECT_FALSE(replica.OnMouseDown(0, 0));
    EXPECT_FALSE(replica.IsShown());
}

// A hero line said while a mini-game's skip panel stands at the top left keeps the box's
// right edge and gives up its left part, so that the panel's button stays in sight.
TEST_F(HudTest, ReplicaBesideASkipPanelLeavesThePanelInSight)
{
    CReplicaWindow& replica = m_Hud->GetReplicaWindow();
    const kt::core::CRect panel(-52, -8, 320, 96); // the demo's full-screen panel
    Play->SkipPanelFrame = panel;
    replica.SayTextRaw(u"The river is in the way. Lay the two boards across it as a bridge.");
    const kt::core::CRect& frame = replica.GetFrameRect();
    EXPECT_GT(frame.X, panel.X + panel.Width);
    EXPECT_EQ(frame.X + frame.Width, 907);
    EXPECT_EQ(replica.GetTextRect().X + replica.GetTextRect().Width, 862);
    EXPECT_EQ(frame.Y + frame.Height, replica.GetTextRect().Y + replica.GetTextRect().Height + 37);

    // Without a panel the box is centred again.
    Play->SkipPanelFrame.reset();
    replica.SayTextRaw(u"Short.");
    EXPECT_EQ(replica.GetTextRect().X, 162);
    EXPECT_EQ(replica.GetTextRect().Width, 700);
}

TEST_F(HudTest, MenuButtonSlidesInStaysAndLeadsToTheMenuOnce)
{
    CSlideOutButton& button = m_Hud->GetMenuButton();
    EXPECT_FALSE(button.OnMouseMove(100, 30));
    EXPECT_EQ(button.GetState(), CSlideOutButton::SlidingIn);
    for (int frame = 0; frame < 19; ++frame)
        Run(16);
    EXPECT_EQ(button.GetState(), CSlideOutButton::SlidingIn);
    EXPECT_EQ(button.GetButtonRect().Y, -2);
    Run(16);
    EXPECT_TRUE(button.IsShown());
    EXPECT_EQ(button.GetButtonRect().Y, 0);
    const kt::core::CRect rect = button.GetButtonRect();
    EXPECT_TRUE(button.OnMouseMove(rect.X + 1, rect.Y + 1));
    EXPECT_EQ(button.GetFrame(), CSlideOutButton::FrameHover);
    EXPECT_TRUE(m_Hud->OnMouseDown({rect.X + 1, rect.Y + 1}));
    EXPECT_EQ(Play->Sounds, std::vector<std::string>{"button_pressed"});
    EXPECT_EQ(Play->MenuReturns, 0);
    Run(16);
    Run(16);
    EXPECT_EQ(Play->MenuReturns, 1);

    // Unpressed, it leaves after 3.5 s and 20 more frames.
    Run(3500 - 32);
    EXPECT_EQ(button.GetState(), CSlideOutButton::SlidingOut);
    Run(20 * 16);
    EXPECT_EQ(button.GetState(), CSlideOutButton::Hidden);
    EXPECT_EQ(button.GetButtonRect().Y, CSlideOutButton::kHiddenY);

    // While a skippable mini-game is shown it neither moves nor answers.
    Play->Skippable = true;
    EXPECT_FALSE(button.OnMouseMove(100, 30));
    EXPECT_EQ(button.GetState(), CSlideOutButton::Hidden);
}


// The spot wants the item g1: a click there with nothing or another item held makes the
// hero say one of his four remarks, kept over the HUD's second look at that click; with
// g1 held, or on nothing that wants an item, he says nothing.
class RemarkTest : public HudFixture {
protected:
    std::string Scripts() const override
    {
        return "<action_block guid='bUse' id='use' object='spot' active_object='s/g1'>"
               "<correct_commands><hide object='img'/></correct_commands></action_block>";
    }
    // What the scene stack does with a pointer that moves to a point, then clicks there.
    void ClickAt(const kt::core::CPoint& point, const char* held)
    {
        Play->Stack.OnHover(point, held);
        Play->Stack.OnClick(point, held);
    }
};

TEST_F(RemarkTest, AClickWhereAnotherItemIsWantedSaysARemark)
{
    Level().UpdateScripts();
    const kt::core::CStringTable& strings = kt::core::CStringTable::Instance();
    std::vector<std::u16string> remarks;
    for (int id : {303, 899, 900, 901}) {
        ASSERT_NE(strings.GetString(id), nullptr) << id;
        remarks.emplace_back(strings.GetString(id));
    }
    const kt::core::CPoint spot(8, 2);
    const struct {
        const char* name;
        kt::core::CPoint point;
        const char* held;
        bool remark;
    } cases[] = {
        {"nothing held, on the spot", spot, "", true},
        {"another item held, on the spot", spot, "s/g2", true},
        {"nothing held, on nothing", {500, 500}, "", false},
        {"the wanted item held, on the spot", spot, "s/g1", false}, // last: it uses the spot
    };
    CReplicaWindow& replica = m_Hud->GetReplicaWindow();
    for (const auto& c : cases) {
        replica.Hide();
        ClickAt(c.point, c.held);
        ASSERT_EQ(replica.IsShown(), c.remark) << c.name;
        if (!c.remark)
            continue;
        EXPECT_FALSE(replica.IsBubble()) << c.name;
        const std::u16string said = replica.GetText().GetText();
        EXPECT_NE(std::find(remarks.begin(), remarks.end(), said), remarks.end()) << c.name;
        // The HUD's second look at the same click keeps it; the next click hides it.
        EXPECT_FALSE(m_Hud->OnMouseDown(c.point)) << c.name;
        EXPECT_TRUE(replica.IsShown()) << c.name;
        m_Hud->OnMouseDown(c.point);
        EXPECT_FALSE(replica.IsShown()) << c.name;
    }
    EXPECT_TRUE(Object("img")->HasStateFlags(qe::CSceneObject::StateHidden));
}

} // namespace
} // namespace game
