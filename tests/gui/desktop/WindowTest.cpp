// Windows: modal children taking all input, owners, focus, template loading, tile
// rounding, dragging, tool tips, and the show and hide hooks.
#include "gui/desktop/EffectRegistry.h"
#include "gui/widgets/ButtonWidget.h"
#include "gui/widgets/ImageWidget.h"
#include "gui/widgets/LabelWidget.h"
#include "gui/layout/WidgetTemplate.h"
#include "tests/graphics/TextureTestSupport.h"
#include "tests/gui/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kt::gui {
namespace {

using testing::CJournalWindow;
using testing::CJournalWindowPtr;
using testing::CProbePtr;
using testing::CProbeWidget;
using testing::Journal;
using testing::Text;
using Lines = std::vector<std::string>;

CProbePtr AddProbe(CBaseWidget& parent, const char* id, uint32_t mask, float x, float y, float w, float h)
{
    CProbePtr probe(new CProbeWidget(id, 0, mask));
    probe->SetPosition(x, y);
    probe->SetSize(w, h);
    parent.AddChild(probe);
    return probe;
}

// A screen with a button, and a dialog at (100, 50) holding an "ok" widget.
class WindowTree : public ::testing::Test {
public:
    void SetUp() override
    {
        Journal().clear();
        m_Root->SetSize(1024, 768);
        m_Button = AddProbe(*m_Root, "button", EventMouseDown, 0, 0, 200, 100);
        m_Dialog->SetPosition(100, 50);
        m_Dialog->SetSize(400, 300);
        m_Ok = AddProbe(*m_Dialog, "ok", EventMouseDown, 10, 200, 50, 20);
    }

    // Both passes, as the desktop sends every pointer event.
    void Press(const core::CPoint& p)
    {
        m_Root->OnMouseDown(p, 0, 0, false);
        m_Root->OnMouseDown(p, 0, 0, true);
    }
    void Move(const core::CPoint& p)
    {
        m_Root->OnMouseMove(p, 0, false);
        m_Root->OnMouseMove(p, 0, true);
    }

    CJournalWindowPtr m_Root{new CJournalWindow("root")};
    CJournalWindowPtr m_Dialog{new CJournalWindow("dialog")};
    CProbePtr m_Button;
    CProbePtr m_Ok;
};

TEST_F(WindowTree, ModalWindowTakesAllInputInItsOwnCoordinates)
{
    m_Root->ShowModal(m_Dialog);
    EXPECT_EQ(m_Dialog->GetOwner(), m_Root.get());
    EXPECT_EQ(m_Dialog->Shows, 1);

    // A press on the owner's button goes to the dialog, in both passes, without hit test.
    EXPECT_TRUE(m_Root->OnMouseDown({10, 10}, 0, 0, false));
    EXPECT_EQ(Journal(), (Lines{"root down p0 10,10 b0 m0", "dialog down p0 -90,-40 b0 m0"}));
    Journal().clear();
    EXPECT_TRUE(m_Root->OnMouseDown({10, 10}, 0, 0, true));
    EXPECT_EQ(Journal(), (Lines{"root down p1 10,10 b0 m0", "dialog down p1 -90,-40 b0 m0", "ok down p1 -100,-240"}));

    // Keys too, even for the owner's focused widget.
    m_Button->SetFocusedWidget(m_Button.get());
    Journal().clear();
    EXPECT_TRUE(m_Root->OnKeyDown(65, 0, 0, false));
    EXPECT_EQ(Journal(), (Lines{"root keydown 65 m0 p0", "dialog keydown 65 m0 p0"}));
}

// A dialog opened from a button under the pointer: the pointer's moves go to the dialog,
// so the button is told at once that the pointer left and shows normal when the dialog
// closes; the dialog's own button that was under the pointer is normal when it opens again.
TEST_F(WindowTree, OpeningAModalWindowTakesTheHoverOffTheOwnersButtons)
{
    boost::intrusive_ptr<CButtonWidget> hovered(new CButtonWidget());
    hovered->SetPosition(600, 400);
    hovered->SetSize(100, 40);
    m_Root->AddChild(hovered);
    Move({650, 420});
    ASSERT_EQ(hovered->GetState(), CButtonWidget::StateOver);

    boost::intrusive_ptr<CButtonWidget> close(new CButtonWidget());
    close->SetPosition(10, 10);
    close->SetSize(100, 40);
    m_Dialog->AddChild(close);
    m_Root->ShowModal(m_Dialog);
    EXPECT_EQ(hovered->GetState(), CButtonWidget::StateNormal);
    // The dialog's button lies at (110, 60) to (210, 100) on the screen.
    Move({150, 80});
    ASSERT_EQ(close->GetState(), CButtonWidget::StateOver);
    m_Dialog->AddFlags(WidgetClosed);
    m_Root->UpdateTree();
    ASSERT_EQ(m_Root->GetModalWindow(), nullptr);
    EXPECT_EQ(hovered->GetState(), CButtonWidget::StateNormal);
    EXPECT_EQ(close->GetState(), CButtonWidget::StateNormal);
    // The next move finds it under the pointer again.
    Move({650, 420});
    EXPECT_EQ(hovered->GetState(), CButtonWidget::StateOver);
}

TEST_F(WindowTree, ClosedModalWindowSwallowsInputUntilTheOwnerUpdates)
{
    m_Root->ShowModal(m_Dialog);
    m_Dialog->AddFlags(WidgetClosed);
    EXPECT_TRUE(m_Root->OnMouseDown({10, 10}, 0, 0, false));
    EXPECT_TRUE(m_Root->OnKeyDown(65, 0, 0, false));
    EXPECT_EQ(Journal(), (Lines{"root down p0 10,10 b0 m0", "root keydown 65 m0 p0"}));

    m_Root->UpdateTree();
    EXPECT_EQ(m_Root->GetModalWindow(), nullptr);
    EXPECT_EQ(m_Dialog->Hides, 1);
    Journal().clear();
    EXPECT_TRUE(m_Root->OnMouseDown({10, 10}, 0, 0, false));
    EXPECT_EQ(Journal(), (Lines{"root down p0 10,10 b0 m0", "button down p0 10,10"}));
}

TEST_F(WindowTree, ModalWindowForgetsItsOwnerWhenItLeaves)
{
    const struct {
        const char* label;
        std::function<void(WindowTree&)> leave;
    } ways[] = {
        {"closed by the owner", [](WindowTree& t) { t.m_Root->CloseModal(); }},
        {"closed flag at the owner's update",
         [](WindowTree& t) {
             t.m_Dialog->AddFlags(WidgetClosed);
             t.m_Root->UpdateTree();
         }},
        {"replaced by another", [](WindowTree& t) { t.m_Root->ShowModal(new CJournalWindow("other")); }},
        {"owner destroyed", [](WindowTree& t) { t.m_Root.reset(); }},
    };
    for (const auto& way : ways) {
        m_Root = new CJournalWindow("root");
        m_Dialog = new CJournalWindow("dialog");
        m_Root->SetPosition(5, 5);
        m_Dialog->SetPosition(100, 50);
        m_Root->ShowModal(m_Dialog);
        EXPECT_EQ(Text(m_Dialog->GetGlobalPosition(true)), "105,55") << way.label;
        way.leave(*this);
        // The owner may be gone: the dialog must not reach back to it.
        EXPECT_EQ(m_Dialog->GetOwner(), nullptr) << way.label;
        EXPECT_EQ(m_Dialog->GetParent(), nullptr) << way.label;
        EXPECT_EQ(Text(m_Dialog->GetGlobalPosition(true)), "100,50") << way.label;
        EXPECT_EQ(Text(m_Dialog->GetGlobalPosition(false)), "0,0") << way.label;
    }
}

TEST_F(WindowTree, ModalWindowThatRefusesToHideStaysOpen)
{
    m_Root->ShowModal(m_Dialog);
    m_Dialog->AgreesToHide = false;
    m_Root->CloseModal();
    EXPECT_EQ(m_Dialog->Hides, 1);
    EXPECT_EQ(m_Root->GetModalWindow(), m_Dialog);
    EXPECT_EQ(m_Dialog->GetOwner(), m_Root.get());
    // A replacement hides it whatever it answers.
    CJournalWindowPtr other(new CJournalWindow("other"));
    m_Root->ShowModal(other);
    EXPECT_EQ(m_Dialog->Hides, 2);
    EXPECT_EQ(m_Root->GetModalWindow(), other);
    EXPECT_EQ(other->Shows, 1);

    // Opening an owner over its own modal window would send input round in a circle.
    other->ShowModal(m_Root);
    other->ShowModal(other);
    EXPECT_EQ(other->GetModalWindow(), nullptr);
    EXPECT_TRUE(m_Root->OnMouseDown({1, 1}, 0, 0, false));
}

TEST_F(WindowTree, FocusMovesAndOnlyWidgetsTakingInputAreTold)
{
    CProbePtr a = AddProbe(*m_Root, "a", 0, 0, 0, 10, 10);
    CProbePtr b = AddProbe(*m_Root, "b", 0, 0, 0, 10, 10);
    CProbePtr c = AddProbe(*m_Root, "c", 0, 0, 0, 10, 10);

    a->SetFocusedWidget(a.get()); // a widget asks its parent, which passes it to the window
    EXPECT_EQ(m_Root->GetFocusedWidget(), a.get());
    EXPECT_TRUE(a->IsFocused());
    b->SetFocusedWidget(b.get());
    EXPECT_FALSE(a->IsFocused());
    EXPECT_TRUE(b->IsFocused());

    c->AddFlags(WidgetDisabled);
    c->SetFocusedWidget(c.get());
    EXPECT_EQ(m_Root->GetFocusedWidget(), c.get());
    EXPECT_FALSE(b->IsFocused());
    EXPECT_FALSE(c->IsFocused());

    // A focused widget that became disabled is not told that it lost the focus.
    a->SetFocusedWidget(a.get());
    a->AddFlags(WidgetDisabled);
    b->SetFocusedWidget(b.get());
    EXPECT_TRUE(a->IsFocused());
    EXPECT_TRUE(b->IsFocused());
}

TEST_F(WindowTree, KeysReachTheFocusedWidgetFirstThenEverySubscriber)
{
    CProbePtr a = AddProbe(*m_Root, "a", EventKeyDown, 0, 0, 10, 10);
    AddProbe(*m_Root, "b", EventKeyDown, 0, 0, 10, 10);
    a->SetFocusedWidget(a.get());
    Journal().clear();
    EXPECT_TRUE(m_Root->OnKeyDown(65, 0, 0, false));
    // The focused subscriber hears it twice: as the focused widget and as a subscriber.
    EXPECT_EQ(Journal(), (Lines{"root keydown 65 m0 p0", "a key 65", "b key 65", "a key 65"}));
    a->Takes = false;
    EXPECT_FALSE(m_Root->OnKeyDown(65, 0, 0, false));

    // Dropped from the tree and let go by everyone else, it never hears a key again.
    m_Root->DetachChild(a);
    m_Root->UpdateTree();
    a.reset();
    Journal().clear();
    EXPECT_FALSE(m_Root->OnKeyDown(66, 0, 0, false));
    EXPECT_EQ(Journal(), (Lines{"root keydown 66 m0 p0", "b key 66"}));
}

TEST_F(WindowTree, DraggingKeepsTheWindowOnTheScreen)
{
    m_Root->ShowModal(m_Dialog);
    Press({110, 60}); // (10, 10) in the dialog: free area
    EXPECT_TRUE(m_Dialog->IsDragging());
    Move({3000, 60});
    EXPECT_EQ(Text(m_Dialog->GetPosition()), "624,50"); // 1024 - 400
    Move({-3000, 5000});
    EXPECT_EQ(Text(m_Dialog->GetPosition()), "0,468"); // 768 - 300
    m_Root->OnMouseUp({0, 0}, 0, 0, false);
    EXPECT_FALSE(m_Dialog->IsDragging());
    Move({500, 500});
    EXPECT_EQ(Text(m_Dialog->GetPosition()), "0,468");

    // A window wider than the screen moves between the two ends the other way round.
    m_Dialog->SetPosition(0, 0);
    m_Dialog->SetSize(1200, 300);
    Press({10, 10});
    Move({100, 10});
    EXPECT_EQ(m_Dialog->GetPosition().X, 0.0f);
    Move({-1000, 10});
    EXPECT_EQ(m_Dialog->GetPosition().X, -176.0f);
}

TEST_F(WindowTree, OnlyAPressOnTheFreeAreaOfAMoveableWindowStartsADrag)
{
    const struct {
        const char* label;
        bool moveable;
        core::CPoint press; // in the root
        bool drags;
    } cases[] = {
        {"free area", true, {110, 60}, true},
        {"a widget that takes the press", true, {120, 260}, false},
        {"outside the dialog", true, {90, 60}, false},
        {"not moveable", false, {110, 60}, false},
    };
    m_Root->ShowModal(m_Dialog);
    for (const auto& c : cases) {
        m_Dialog->SetMoveable(c.moveable);
        Press(c.press);
        EXPECT_EQ(m_Dialog->IsDragging(), c.drags) << c.label;
        m_Root->OnMouseUp(c.press, 0, 0, false);
    }
    // The subscribers' pass never starts one.
    m_Dialog->SetMoveable(true);
    m_Root->OnMouseDown({110, 60}, 0, 0, true);
    EXPECT_FALSE(m_Dialog->IsDragging());
}

// Windows built from a GUI description with declared pictures: "frame" is 100 x 90.
class WindowLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        Journal().clear();
        m_Textures = std::make_unique<graphics::test::CDeclaredTextures>();
        ASSERT_TRUE(m_Textures->Declare("<surfaces>" + graphics::test::SurfaceXml("gui.png", 128, 128) +
                                        "</surfaces><group id=\"gui\">" +
                                        graphics::test::ImageXml("frame", "gui.png", 100, 90) + "</group>"));
        m_Settings = testing::ParseSettings({R"(<GUITemplates>
  <window_template id="dialog" background="frame" open_sound="door_open" close_sound="door_close">
    <named_object name="insets"><insets left="4" top="6" right="8" bottom="10"/></named_object>
  </window_template>
  <window_template id="tiled" background="frame" tile_step_x="16" tile_step_y="16"/>
  <window_template id="tips" label_template="tip"/>
  <window_template id="framed_tips" label_template="tip" tool_tip_background="frame">
    <named_object name="tool_tip_background_insets">
      <insets left="-4.7" top="-2" right="-6" bottom="-8"/>
    </named_object>
  </window_template>
  <window_template id="effects" show_effect="test_grow" hide_effect="test_shrink"/>
  <window_template id="unknown_effect" show_effect="test_nothing"/>
  <label_template id="tip"/>
</GUITemplates>)",
                                             R"(<GUI>
  <window id="dialog" window_template="dialog" moveable="false" x="10" y="20"/>
  <window id="plain" window_template="no_such_template"/>
  <window id="tiled" window_template="tiled"/>
  <window id="tips" window_template="tips" width="400" height="300"/>
  <window id="framed_tips" window_template="framed_tips" width="400" height="300"/>
  <window id="effects" window_template="effects"/>
  <window id="unknown_effect" window_template="unknown_effect"/>
</GUI>)"});
    }
    void TearDown() override { m_Textures.reset(); }

    boost::intrusive_ptr<CJournalWindow> Load(const char* name)
    {
        boost::intrusive_ptr<CJournalWindow> window(new CJournalWindow(name));
        EXPECT_TRUE(LoadWindowDescription(*window, *m_Settings, name));
        return window;
    }

    std::unique_ptr<graphics::test::CDeclaredTextures> m_Textures;
    core::CSettingsGroupPtr m_Settings;
};

TEST_F(WindowLoad, TemplateGivesPictureSoundsAndInsets)
{
    const auto window = Load("dialog");
    EXPECT_EQ(Text(window->GetSize()), "100,90");
    EXPECT_EQ(Text(window->GetPosition()), "10,20");
    EXPECT_FALSE(window->IsMoveable());
    EXPECT_STREQ(window->GetOpenSound().GetText(), "door_open");
    EXPECT_STREQ(window->GetCloseSound().GetText(), "door_close");
    const CInsets& insets = window->GetInsets();
    EXPECT_EQ((std::vector<float>{insets.Left, insets.Top, insets.Right, insets.Bottom}),
              (std::vector<float>{4, 6, 8, 10}));

    // The background covers the window on every side, as a nine-grid in whole pixels.
    CImageWidget* background = window->GetBackground();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->GetParent(), window.get());
    EXPECT_EQ(background->GetAnchors(), AnchorAll);
    EXPECT_EQ(background->GetSprite().GetFlags(), 3u);
    EXPECT_TRUE(background->GetFlags() & WidgetDisabled);
    window->SetSize(300, 200);
    EXPECT_EQ(Text(background->GetSize()), "300,200");

    // A template that is not there leaves every default, and no picture.
    const auto plain = Load("plain");
    EXPECT_TRUE(plain->IsMoveable());
    EXPECT_EQ(Text(plain->GetSize()), "0,0");
    EXPECT_EQ(plain->GetBackground()->GetSprite().GetImage(), nullptr);
    EXPECT_EQ(plain->GetInsets().Left, 0.0f);
}

TEST_F(WindowLoad, BackgroundCentreKeepsWholeTileSteps)
{
    // Cell 33 by 30, so border 66 by 60; centre 34 by 30 rounds up to 48 by 32.
    const auto window = Load("tiled");
    EXPECT_EQ(Text(window->GetSize()), "114,92");
    // The background has followed the window: the rounding works from its new size.
    window->SetSize(200, 92);
    EXPECT_EQ(Text(window->GetSize()), "236,92");

    // The constructor's picture gives the window its size, without rounding.
    const graphics::CSprite frame("frame");
    CWindowPtr made(new CWindow(frame, "made"));
    EXPECT_EQ(Text(made->GetSize()), "100,90");
    EXPECT_EQ(Text(made->GetPreferredSize()), "100,90");
    EXPECT_EQ(made->GetBackground()->GetParent(), made.get());
}

TEST_F(WindowLoad, ToolTipIsCentredBelowThePointAndKeptInTheWindow)
{
    const auto window = Load("tips");
    CLabelWidget* label = window->GetToolTipLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->GetFlags() & WidgetHidden);
    EXPECT_EQ(label->GetParent(), nullptr);
    label->SetInsets(50, 50, 0, 0); // no font here: the insets make it 100 wide

    const struct {
        core::CPoint at;
        const char* placed;
    } cases[] = {
        {{200, 20}, "150,20"},
        {{10, 20}, "0,20"},    // not at -40
        {{390, 20}, "300,20"}, // 400 - 100
        {{200, -5}, "150,0"},
    };
    for (const auto& c : cases) {
        window->ShowToolTip(c.at, u"tip");
        EXPECT_EQ(Text(label->GetPosition()), c.placed) << c.at.X << "," << c.at.Y;
        EXPECT_EQ(label->GetText(), u"tip");
        EXPECT_EQ(label->GetFlags(), 0u);
    }
    window->HideToolTip();
    EXPECT_EQ(label->GetFlags(), uint32_t{WidgetHidden});
}

TEST_F(WindowLoad, ToolTipFrameFollowsTheLabelOutsideItsInsets)
{
    const auto window = Load("framed_tips");
    CLabelWidget* label = window->GetToolTipLabel();
    CImageWidget* frame = window->GetToolTipBackground();
    ASSERT_NE(label, nullptr);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetSprite().GetFlags(), 1u);
    label->SetInsets(50, 50, 0, 0);
    // The frame (4 wider on the left, truncated from 4.7) is what stays inside the window.
    window->ShowToolTip({10, 20}, u"tip");
    EXPECT_EQ(Text(label->GetPosition()), "4,20");
    window->UpdateTree();
    EXPECT_EQ(Text(frame->GetPosition()), "0,18");
    EXPECT_EQ(Text(frame->GetSize()), "110,10");
}

// Counts how often an effect is attached.
class CCountingEffect : public CWidgetModifier {
public:
    static int& Attached()
    {
        static int count = 0;
        return count;
    }
    void Attach(CBaseWidget&) override { ++Attached(); }
    void Update(CBaseWidget&) override {}
    void BeginRender(CBaseWidget&) override {}
    void EndRender(CBaseWidget&) override {}
};

CWidgetModifierPtr MakeCountingEffect()
{
    return new CCountingEffect();
}

TEST_F(WindowLoad, ShowEffectRunsOnTheFirstShowingOnly)
{
    CEffectRegistry& effects = CEffectRegistry::Instance();
    effects.Register(u"test_grow", &MakeCountingEffect);
    EXPECT_FALSE(effects.Register(u"test_grow", &MakeCountingEffect));
    EXPECT_EQ(effects.Find(u"test_missing"), nullptr);
    CCountingEffect::Attached() = 0;

    const auto window = Load("effects");
    window->OnShow();
    EXPECT_EQ(CCountingEffect::Attached(), 1);
    EXPECT_TRUE(window->GetShowEffect().empty());
    window->OnShow();
    EXPECT_EQ(CCountingEffect::Attached(), 1);

    // A hide effect that is not registered waits for one that is.
    EXPECT_TRUE(window->OnHide());
    EXPECT_EQ(window->GetHideEffect(), u"test_shrink");
    effects.Register(u"test_shrink", &MakeCountingEffect);
    EXPECT_TRUE(window->OnHide());
    EXPECT_EQ(CCountingEffect::Attached(), 2);
    EXPECT_TRUE(window->GetHideEffect().empty());

    // A show effect that is not registered is forgotten all the same.
    const auto unknown = Load("unknown_effect");
    unknown->OnShow();
    EXPECT_TRUE(unknown->GetShowEffect().empty());
}

} // namespace
} // namespace kt::gui
