// The button's state machine over the two pointer passes, its sounds and events, the
// tile-step size and loading from a template.
#include "gui/widgets/ButtonWidget.h"
#include "gui/desktop/CursorManager.h"
#include "gui/widgets/ImageWidget.h"
#include "gui/widgets/LabelWidget.h"
#include "gui/layout/WidgetTemplate.h"
#include "tests/graphics/TextureTestSupport.h"
#include "tests/gui/WindowTestSupport.h"
#include "tests/support/CaseName.h"
#include "tests/support/RecordingSoundPort.h"

#include <gtest/gtest.h>

#include <memory>

namespace kt::gui {
namespace {

using testing::Text;
using Lines = std::vector<std::string>;

// A 100 x 40 button at (50, 50) in a root, with a sound for each case.
class ButtonStates : public ::testing::Test {
protected:
    // Loads the button from a window description and a template, so the three sounds under test
    // come in through the template attributes. Each ASSERT ends the set-up early, before a failed
    // load could leave a null button to be used.
    void SetUp() override
    {
        m_Root = new testing::CTestRoot();
        const core::CSettingsGroupPtr settings = testing::ParseSettings(
            {R"(<GUI><window id="w"><button_widget id="b" button_template="plain" x="50" y="50" width="100"
                 height="40" abs_pos="true"/></window></GUI>)",
             R"(<GUITemplates><button_template id="plain" sound_on_press="press" sound_on_over="over"
                 sound_on_disabled_press="refused"/></GUITemplates>)"});
        // The widget types are registered before the description is loaded, so that the loader can
        // build a button from the button_widget tag.
        RegisterStandardWidgets();
        ASSERT_TRUE(LoadWindowDescription(*m_Root, *settings, "w"));
        // The cast is unchecked and relies on the id "b" naming a button_widget in the description
        // above.
        m_Button = static_cast<CButtonWidget*>(m_Root->FindChild("b", false).get());
        ASSERT_NE(m_Button, nullptr);
        // The pointer cases depend on this rectangle: it spans 50 to 150 across and 50 to 90 down,
        // so (60, 60), (61, 61) and (70, 70) are inside and (10, 10) is outside.
        ASSERT_EQ(Text(m_Button->GetSize()), "100,40");
    }

    // As the desktop delivers: the hit-tested pass, then the pass to subscribers.
    void Move(int x, int y)
    {
        m_Root->OnMouseMove({x, y}, 0, false);
        m_Root->OnMouseMove({x, y}, 0, true);
    }
    // Sends no move of its own, so a case can press a button that the pointer has never entered.
    void Down(int x, int y)
    {
        m_Root->OnMouseDown({x, y}, 0, 0, false);
        m_Root->OnMouseDown({x, y}, 0, 0, true);
    }
    // The second pass matters for a release outside the button: the hit test does not lead there,
    // yet a held button still has to drop its pressed state.
    void Up(int x, int y)
    {
        m_Root->OnMouseUp({x, y}, 0, 0, false);
        m_Root->OnMouseUp({x, y}, 0, 0, true);
    }

    // Declared before the root, so it is destroyed after it: members go in reverse order of
    // declaration.
    kt::test::CRecordingSoundPort m_Sounds;
    testing::CTestRootPtr m_Root;
    // Not an owner. The pointer is good as long as the root keeps the child.
    CButtonWidget* m_Button = nullptr;
};

// M, D and U take the coordinates of their step. Disable and Enable act on the button directly and
// ignore them, which is why the tables give them 0, 0.
enum EPointerStep { M, D, U, Disable, Enable };

// One sequence of steps and what it must leave behind. State is the state after the last step,
// while Events and Sounds hold everything gathered over all the steps, in order.
struct SPointerCase {
    const char* Label;
    std::vector<std::tuple<EPointerStep, int, int>> Steps;
    int State;
    Lines Events;
    Lines Sounds;
};

// The "pressed" event and the "press" sound belong to the release inside the button, not to the
// button going down: the cases that press and never release inside expect neither. Leaving while
// pressed also gives no "lost_over", and coming back gives no second "overed" or "over". A
// disabled button sends no events, and a full click on it gives "refused" once.
const SPointerCase kPointerCases[] = {
    {"enter", {{M, 60, 60}}, CButtonWidget::StateOver, {"overed"}, {"over"}},
    {"enter and move inside", {{M, 60, 60}, {M, 70, 70}}, CButtonWidget::StateOver, {"overed"}, {"over"}},
    {"enter and leave", {{M, 60, 60}, {M, 10, 10}}, CButtonWidget::StateNormal, {"overed", "lost_over"}, {"over"}},
    {"click", {{M, 60, 60}, {D, 60, 60}, {U, 60, 60}}, CButtonWidget::StateOver, {"overed", "pressed"},
     {"over", "press"}},
    {"press, release outside",
     {{M, 60, 60}, {D, 60, 60}, {M, 10, 10}, {U, 10, 10}},
     CButtonWidget::StateNormal,
     {"overed"},
     {"over"}},
    {"pressed, moving inside", {{M, 60, 60}, {D, 60, 60}, {M, 61, 61}, {M, 62, 62}}, CButtonWidget::StatePressed,
     {"overed"}, {"over"}},
    {"pressed, out and back in, released",
     {{M, 60, 60}, {D, 60, 60}, {M, 10, 10}, {M, 60, 60}, {U, 60, 60}},
     CButtonWidget::StateOver,
     {"overed", "pressed"},
     {"over", "press"}},
    {"press without a move first", {{D, 60, 60}, {U, 60, 60}}, CButtonWidget::StateOver, {"pressed"}, {"press"}},
    {"release elsewhere does nothing", {{U, 60, 60}}, CButtonWidget::StateOver, {}, {}},
    {"disabled", {{Disable, 0, 0}, {M, 60, 60}, {D, 60, 60}, {U, 60, 60}}, CButtonWidget::StateDisabled, {},
     {"refused"}},
    {"disabled, released outside", {{Disable, 0, 0}, {U, 10, 10}}, CButtonWidget::StateDisabled, {}, {}},
    {"enabled again", {{Disable, 0, 0}, {Enable, 0, 0}, {M, 60, 60}}, CButtonWidget::StateOver, {"overed"},
     {"over"}},
};

// ButtonStates already derives from testing::Test, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second Test base.
class ButtonPointerSequence : public ButtonStates, public ::testing::WithParamInterface<SPointerCase> {};

// Replays the steps through the fixture's two-pass helpers and then compares the totals. A
// missing, repeated or misplaced event therefore fails the list comparison, even when the final
// state is right.
TEST_P(ButtonPointerSequence, GivesStatesEventsAndSounds)
{
    const SPointerCase& c = GetParam();
    // Both records are emptied so that anything noted while the window was loading does not count
    // towards the case.
    m_Root->Events.clear();
    m_Sounds.Names.clear();
    for (const auto& [step, x, y] : c.Steps) {
        switch (step) {
        case M:
            Move(x, y);
            break;
        case D:
            Down(x, y);
            break;
        case U:
            Up(x, y);
            break;
        case Disable:
            m_Button->SetDisabled(true);
            break;
        case Enable:
            m_Button->SetDisabled(false);
            break;
        }
    }
    EXPECT_EQ(m_Button->GetState(), c.State);
    EXPECT_EQ(m_Root->Names(), c.Events);
    EXPECT_EQ(m_Sounds.Names, c.Sounds);
    // Names alone would not show who sent an event, so the sender is checked for each one.
    for (const auto& heard : m_Root->Events)
        EXPECT_EQ(heard.Sender, m_Button);
}

// The test names are built from the case labels, so a failure names its sequence. Googletest needs
// these names to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Pointer, ButtonPointerSequence, ::testing::ValuesIn(kPointerCases), kt::test::SLabelName());

// A 4-frame strip of 30 x 30 frames and the pictures the templates name.
class ButtonPictures : public ::testing::Test {
protected:
    // The image is 120 x 30 on a 128 x 32 surface, so four frames of 30 fill the image exactly and
    // the last 8 columns of the surface lie outside it.
    void SetUp() override
    {
        m_Textures = std::make_unique<graphics::test::CDeclaredTextures>();
        ASSERT_TRUE(m_Textures->Declare("<surfaces>" + graphics::test::SurfaceXml("s.png", 128, 32) +
                                        "</surfaces><group id=\"g\">" +
                                        graphics::test::ImageXml("strip", "s.png", 120, 30) + "</group>"));
        RegisterStandardWidgets();
    }
    void TearDown() override { m_Textures.reset(); }

    // Puts look into the template and attributes into the widget's own tag, so a test can choose
    // where a setting comes from. Returns null when the description does not load. The returned
    // pointer holds its own reference to the button.
    boost::intrusive_ptr<CButtonWidget> Load(const std::string& look, const std::string& attributes = "")
    {
        const core::CSettingsGroupPtr settings = testing::ParseSettings(
            {"<GUI><window id=\"w\"><button_widget id=\"b\" button_template=\"t\" abs_pos=\"true\" " + attributes +
                 "/></window></GUI>",
             "<GUITemplates><button_template id=\"t\" image=\"strip\" " + look + "/></GUITemplates>"});
        if (!LoadWindowDescription(*m_Root, *settings, "w"))
            return nullptr;
        return boost::intrusive_ptr<CButtonWidget>(static_cast<CButtonWidget*>(m_Root->FindChild("b", false).get()));
    }

    std::unique_ptr<graphics::test::CDeclaredTextures> m_Textures;
    testing::CTestRootPtr m_Root{new testing::CTestRoot()};
};

// The number of letters in the mask divides the strip, and a letter's place in the mask is its
// frame. With "nod" the 120 pixels give three frames of 40: over is at 40 and disabled at 80,
// while pressed has no letter and falls back to the normal frame at 0.
TEST_F(ButtonPictures, StatesMaskPicksTheFrames)
{
    const struct {
        const char* mask;
        int frameWidth;
        int x[4]; // normal, over, pressed, disabled
    } cases[] = {
        {"nopd", 30, {0, 30, 60, 90}},
        {"nod", 40, {0, 40, 0, 80}},
        {"n", 120, {0, 0, 0, 0}},
        {"", 120, {0, 0, 0, 0}}, // no letters: one picture, never a division by 0
    };
    for (const auto& c : cases) {
        // Only the mask differs between cases. The description gives no size, so the button's size
        // comes from one frame of the picture.
        const auto button = Load(std::string("states_mask=\"") + c.mask + "\"");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(Text(button->GetSize()), std::to_string(c.frameWidth) + ",30") << c.mask;
        for (int state = 0; state < 4; ++state) {
            const CImageWidget* image = button->GetStateImage(state);
            ASSERT_NE(image, nullptr);
            const core::CShortRect source = image->GetSprite().GetSourceRect();
            EXPECT_EQ(source.X, c.x[state]) << c.mask << " state " << state;
            EXPECT_EQ(source.Width, c.frameWidth) << c.mask;
            EXPECT_EQ(image->GetSprite().GetFlags(), 3u);
        }
        // Normal and over show; the cross-fade decides which one is seen.
        EXPECT_FALSE(button->GetStateImage(0)->GetFlags() & WidgetHidden);
        // The two checks below hold for every mask, so a state picture that borrows the normal
        // frame is still hidden or shown by its own state.
        EXPECT_FALSE(button->GetStateImage(1)->GetFlags() & WidgetHidden);
        EXPECT_TRUE(button->GetStateImage(2)->GetFlags() & WidgetHidden);
        EXPECT_TRUE(button->GetStateImage(3)->GetFlags() & WidgetHidden);
    }
}

// Only the middle, which is the size less the 20 of border, is rounded, and it goes up to a whole
// step: 41 leaves 21, which becomes 30 and gives 50 again. Downwards, 30 leaves 10, which becomes
// two steps of 7 and gives 34.
TEST_F(ButtonPictures, TileStepsRoundTheMiddleOnceInsideAFixedBorder)
{
    // Frames 30 wide: a border of 10 on each side.
    const auto button = Load("tile_step_x=\"10\" tile_step_y=\"7\"");
    ASSERT_NE(button, nullptr);
    const struct {
        float w, h;
        const char* size;
    } cases[] = {
        {45, 30, "50,34"},  // middle 25 -> 30, 10 -> 14
        {50, 34, "50,34"},  // already whole steps
        {41, 30, "50,34"},  // middle 21 -> 30
        {300, 30, "300,34"},
        {10, 10, "10,10"}, // no middle left: as asked
    };
    // One button takes the sizes in turn, so each result must follow from the size asked for and
    // not from the size before.
    for (const auto& c : cases) {
        button->SetSize(c.w, c.h);
        EXPECT_EQ(Text(button->GetSize()), c.size) << c.w << "x" << c.h;
    }
    // Without tile_step_y the height stays as asked. Across, 45 leaves a middle of 25, which
    // becomes one step of 100, and the border brings it to 120.
    const auto stepped = Load("tile_step_x=\"100\"");
    stepped->SetSize(45, 30);
    EXPECT_EQ(Text(stepped->GetSize()), "120,30"); // not near 300
}

// Here the disabled state comes from the widget's tag and no SetDisabled call or update follows,
// so loading alone must switch the pictures. Unlike a button at rest, the normal and over pictures
// are both hidden.
TEST_F(ButtonPictures, DisabledFromTheDescriptionShowsTheDisabledPicture)
{
    const auto button = Load("", "disabled=\"true\"");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetState(), CButtonWidget::StateDisabled);
    for (int state = 0; state < 3; ++state)
        EXPECT_TRUE(button->GetStateImage(state)->GetFlags() & WidgetHidden) << state;
    EXPECT_FALSE(button->GetStateImage(3)->GetFlags() & WidgetHidden);
}

// The look a player sees settles with the state: a button enabled again, or released
// outside, looks normal without waiting for a move of the pointer.
TEST_F(ButtonPictures, TheLookSettlesOnTheStateWithoutAMove)
{
    // Seen is the index of the picture on top after one update. The point (10, 10) lies on the
    // button and (100, 100) outside it.
    const struct {
        const char* Label;
        std::vector<std::tuple<EPointerStep, int, int>> Steps;
        int Seen;
    } cases[] = {
        {"at rest", {}, CButtonWidget::StateNormal},
        {"hovered", {{M, 10, 10}}, CButtonWidget::StateOver},
        {"clicked", {{M, 10, 10}, {D, 10, 10}, {U, 10, 10}}, CButtonWidget::StateOver},
        {"held", {{M, 10, 10}, {D, 10, 10}}, CButtonWidget::StatePressed},
        {"released outside", {{M, 10, 10}, {D, 10, 10}, {U, 100, 100}}, CButtonWidget::StateNormal},
        {"disabled", {{Disable, 0, 0}}, CButtonWidget::StateDisabled},
        {"enabled again", {{Disable, 0, 0}, {Enable, 0, 0}}, CButtonWidget::StateNormal},
        {"enabled again under the pointer", {{Disable, 0, 0}, {Enable, 0, 0}, {M, 10, 10}},
         CButtonWidget::StateOver},
    };
    for (const auto& c : cases) {
        const auto button = Load("");
        ASSERT_NE(button, nullptr);
        for (const auto& [step, x, y] : c.Steps) {
            const core::CPoint point{x, y};
            // Both passes are sent for each pointer step, the hit-tested one first, as the helpers
            // of ButtonStates do.
            for (const bool pass : {false, true}) {
                if (step == M)
                    m_Root->OnMouseMove(point, 0, pass);
                else if (step == D)
                    m_Root->OnMouseDown(point, 0, 0, pass);
                else if (step == U)
                    m_Root->OnMouseUp(point, 0, 0, pass);
            }
            // Kept outside the pass loop so that the call is made once for each step.
            if (step == Disable || step == Enable)
                button->SetDisabled(step == Disable);
        }
        // A single update has to be enough to bring the pictures in line with the state.
        button->OnUpdate();
        // The state pictures draw in index order, the lowest on top.
        int seen = -1;
        // Going down from 3 to 0 lets the lowest visible index overwrite the others, which matches
        // the drawing order. The alpha test is needed because the normal and over pictures can
        // both be unhidden: for "hovered" to give 1, picture 0 must have faded to alpha 0 or be
        // hidden. If nothing is visible, seen stays -1.
        for (int state = 3; state >= 0; --state) {
            const CImageWidget* image = button->GetStateImage(state);
            if (!(image->GetFlags() & WidgetHidden) && image->GetColor().A > 0)
                seen = state;
        }
        EXPECT_EQ(seen, c.Seen) << c.Label;
    }
}

// The window system's cursor as the cursor manager sets it.
class CFakeCursorShell : public ICursorShell {
public:
    std::vector<int> Shown; // system cursor ids; -1 for hidden
    bool Active = true;
    core::CPoint Pointer{-1, -1};

    // Only hiding is recorded. A call that shows the cursor leaves no entry, so the expected list
    // holds shapes and -1 marks alone.
    void ShowCursor(bool show) override
    {
        if (!show)
            Shown.push_back(-1);
    }
    // A description passed without apply is not recorded, as it does not change the shape on
    // screen.
    void SetCursorDescription(const CSystemCursor& cursor, bool apply) override
    {
        if (apply)
            Shown.push_back(cursor.Id);
    }
    // A negative X stands for a pointer position that cannot be had, and the default of -1 makes
    // the call fail.
    bool GetClientCursorPosition(core::CPoint& point) override
    {
        point = Pointer;
        return Pointer.X >= 0;
    }
    bool GetClickMapping(SClientMapping&) override { return false; }
    bool IsApplicationActive() override { return Active; }
};

// The seven moves give the seven expected entries, one for each Apply, even when the shape is the
// same as before: the second arrow comes from moving over the button with switching off. The last
// Apply, with an unknown id, adds none.
TEST_F(ButtonStates, HoveredButtonShowsTheHandAndEveryMoveResetsToThePointer)
{
    CFakeCursorShell shell;
    CCursorManager::SetShell(&shell);
    CCursorManager& cursor = CCursorManager::Instance();
    // As the desktop does for each move.
    const auto move = [&](int x, int y) {
        // The manager gets the position before the widgets see the move, so a hovered button can
        // still replace the cursor that the move has reset. Apply comes last and shows the
        // outcome.
        cursor.SetMousePosition({x, y});
        Move(x, y);
        cursor.Apply();
    };
    move(60, 60);
    move(10, 10);
    m_Button->SetCursorSwitching(false);
    move(70, 70);
    m_Button->SetCursorSwitching(true);
    cursor.SetCursor(CCursorManager::CursorHourglass);
    move(60, 60); // the hourglass is not reset by moves, but a hovered widget may replace it
    move(10, 10);
    cursor.SetCursor(CCursorManager::CursorHourglass);
    move(20, 20);
    cursor.SetHidden(true);
    move(30, 30);
    cursor.SetHidden(false);
    cursor.SetCursor(12345); // no record: the shape shown stays
    cursor.Apply();
    // The shell is a local object while the manager is shared, so it is taken out before the test
    // returns.
    CCursorManager::SetShell(nullptr);
    EXPECT_EQ(shell.Shown, (std::vector<int>{CSystemCursor::IdcHand, CSystemCursor::IdcArrow, CSystemCursor::IdcArrow,
                                             CSystemCursor::IdcHand, CSystemCursor::IdcArrow, CSystemCursor::IdcWait,
                                             -1}));
    // The chosen cursor outlives the test in the shared manager, so the pointer is put back for
    // the tests that follow.
    cursor.SetCursor(CCursorManager::CursorPointer);
}

TEST(CursorManager, TableKeepsTheFirstRecordOfAnIdAndRefusesMoreThan32)
{
    CCursorManager& cursor = CCursorManager::Instance();
    ASSERT_GE(cursor.GetTable().GetCount(), 4);
    EXPECT_STREQ(cursor.GetTable().GetRecord(0).ImageName.GetText(), "gui_cursors_pointer");
    EXPECT_EQ(cursor.GetTable().GetRecord(1).SystemCursor.Id, CSystemCursor::IdcHand);

    // A full table whose first record reuses the id of the pointer, already held by the manager,
    // under another image name. The merge below thus meets a duplicate and a lack of room at once.
    CCursorTable extra;
    CCursorRecord record;
    record.Id = CCursorManager::CursorPointer;
    record.ImageName = "game_pointer";
    EXPECT_TRUE(extra.Add(record));
    // One record is already in, so ids 200 to 230 fill the remaining 31 places.
    for (int id = 200; extra.GetCount() < CCursorTable::kCapacity; ++id) {
        record.Id = id;
        EXPECT_TRUE(extra.Add(record));
    }
    record.Id = 999;
    EXPECT_FALSE(extra.Add(record)); // a 33rd record has no place
    EXPECT_EQ(extra.GetCount(), CCursorTable::kCapacity);

    const int before = cursor.GetTable().GetCount();
    // The duplicate pointer is passed over and the new ids are added until the table is full. Had
    // it held 4 records, 28 of the 31 new ones would fit and the rest would be left out.
    cursor.AddCursors(extra);
    EXPECT_EQ(cursor.GetTable().GetCount(), CCursorTable::kCapacity);
    // Shows that there was room before the merge, so the full count comes from the records just
    // added.
    EXPECT_GT(CCursorTable::kCapacity, before);
    EXPECT_STREQ(cursor.Find(CCursorManager::CursorPointer)->ImageName.GetText(), "gui_cursors_pointer");
    // The id 999 was refused by the extra table, so it cannot have reached the manager.
    EXPECT_EQ(cursor.Find(999), nullptr);
    for (int i = 0; i < cursor.GetTable().GetCount(); ++i)
        EXPECT_TRUE(cursor.GetTable().GetRecord(i).Loaded);
}

} // namespace
} // namespace kt::gui
