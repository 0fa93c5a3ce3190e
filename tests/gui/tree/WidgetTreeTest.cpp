/*
 * Checks the widget tree itself: who owns whom, how children are ordered and how changes spread. A
 * parent holds counted references to its children, sorted front first by layer, while a child only
 * points back, and that pointer is cleared when the parent goes. Closing a child and changing its
 * layer both wait for the next UpdateTree. Sizes move down from parent to child through the
 * anchors, and events and focus requests climb up to the window.
 */
#include "gui/tree/RefCountedObj.h"
#include "gui/widgets/ToolTipHelperWidget.h"
#include "gui/tree/WidgetEvent.h"
#include "tests/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kt::gui {
namespace {

using testing::CProbePtr;
using testing::CProbeWidget;
using testing::CTestRoot;
using testing::CTestRootPtr;

// The flag lives outside the object, so it can still be read after the object has been destroyed.
struct CCounted : misc::CRefCountedObj {
    explicit CCounted(bool& destroyed) : Destroyed(destroyed) {}
    ~CCounted() override { Destroyed = true; }
    bool& Destroyed;
};

TEST(RefCountedObj, SurvivesManyHoldersAndDiesWithTheLast)
{
    bool destroyed = false;
    std::vector<boost::intrusive_ptr<CCounted>> holders;
    holders.emplace_back(new CCounted(destroyed));
    // Starts at 1 because one holder exists already. The total of 300 is more than 8 bits can
    // count.
    for (int i = 1; i < 300; ++i)
        holders.push_back(holders.front());
    EXPECT_EQ(holders.front()->GetRefCount(), 300u);
    // With an 8-bit count the 256th holder wrapped it, and these releases freed the
    // object while holders remained.
    holders.resize(1);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(holders.front()->GetRefCount(), 1u);
    holders.clear();
    EXPECT_TRUE(destroyed);
}

TEST(WidgetTree, LayersOrderTheChildrenFrontFirst)
{
    CTestRootPtr root(new CTestRoot());
    CProbePtr first(new CProbeWidget("first"));
    CProbePtr second(new CProbeWidget("second"));
    root->AddChild(first);
    root->AddChild(second);
    // A probe built without a layer is given layer 1 when it is added.
    EXPECT_EQ(first->GetLayer(), 1u);
    EXPECT_EQ(second->GetLayer(), 1u);
    ASSERT_EQ(root->GetChildren().size(), 2u);
    EXPECT_EQ(root->GetChildren()[0], second); // the later one lands in front of its equals
    EXPECT_EQ(first->GetParent(), root.get());

    // The front layer is never handed out as a default.
    CProbePtr front(new CProbeWidget("front", LayerFront));
    root->AddChild(front);
    CProbePtr third(new CProbeWidget("third"));
    root->AddChild(third);
    EXPECT_EQ(third->GetLayer(), 1u);
    EXPECT_EQ(root->GetChildren()[0], front);
    EXPECT_EQ(root->GetChildren()[1], third);

    // Adding twice changes nothing.
    root->AddChild(third);
    EXPECT_EQ(root->GetChildren().size(), 4u);

    // A layer change takes effect at the next update.
    first->SetLayer(5);
    // The list still reads front, third, second, first, although the layer has changed. After the
    // update, first moves up to sit right behind front.
    EXPECT_EQ(root->GetChildren()[3], first);
    root->UpdateTree();
    EXPECT_EQ(root->GetChildren()[1], first);
}

// Moving c in front of b raises its layer from 1 to 2. Without that, the next sort by layer would
// put it behind b again.
TEST(WidgetTree, PlaceChildInFrontTakesTheReferenceLayer)
{
    CTestRootPtr root(new CTestRoot());
    CProbePtr a(new CProbeWidget("a", 3));
    CProbePtr b(new CProbeWidget("b", 2));
    CProbePtr c(new CProbeWidget("c", 1));
    root->AddChild(a);
    root->AddChild(b);
    root->AddChild(c);
    root->PlaceChildInFront(c.get(), b.get());
    EXPECT_EQ(c->GetLayer(), 2u);
    const std::vector<CWidgetPtr> expected = {a, c, b};
    EXPECT_EQ(root->GetChildren(), expected);
    // A stranger as either argument changes nothing.
    CProbePtr stranger(new CProbeWidget("stranger", 9));
    root->PlaceChildInFront(stranger.get(), a.get());
    root->PlaceChildInFront(a.get(), stranger.get());
    EXPECT_EQ(root->GetChildren(), expected);
}

TEST(WidgetTree, FindChildSearchesDirectChildrenFirst)
{
    CTestRootPtr root(new CTestRoot());
    CProbePtr outer(new CProbeWidget("outer"));
    CProbePtr deep(new CProbeWidget("name"));
    CProbePtr shallow(new CProbeWidget("name"));
    outer->AddChild(deep);
    root->AddChild(outer);
    // The flag decides whether the search goes below the direct children; the match is one level
    // down here.
    EXPECT_EQ(root->FindChild("name", false), nullptr);
    EXPECT_EQ(root->FindChild("name", true), deep);
    root->AddChild(shallow);
    EXPECT_EQ(root->FindChild("name", true), shallow);
    EXPECT_EQ(root->FindChild("nam", true), nullptr);
    const CBaseWidget& constRoot = *root;
    EXPECT_EQ(constRoot.FindChild("outer", false), outer.get());
}

// Closing happens in two steps. DetachChild only marks the child and takes its size away; the list
// and the parent pointer stay as they are until UpdateTree, so a handler can close a widget while
// the tree is being walked.
TEST(WidgetTree, ClosedChildLeavesAtTheNextUpdate)
{
    CTestRootPtr root(new CTestRoot());
    CProbePtr child(new CProbeWidget("child"));
    child->SetSize(30, 20);
    root->AddChild(child);
    CProbePtr stranger(new CProbeWidget("stranger"));
    EXPECT_FALSE(root->DetachChild(stranger));
    EXPECT_FALSE(root->DetachChild(static_cast<CWidget*>(nullptr)));

    EXPECT_TRUE(root->DetachChild(child));
    EXPECT_EQ(child->GetSize().X, 0.0f); // takes no room from the moment it closes
    EXPECT_EQ(root->GetChildren().size(), 1u);
    EXPECT_EQ(child->GetParent(), root.get());
    root->UpdateTree();
    EXPECT_TRUE(root->GetChildren().empty());
    EXPECT_EQ(child->GetParent(), nullptr);
    // The closed child was removed without getting a last update.
    EXPECT_EQ(child->Updates, 0);
}

TEST(WidgetTree, ChildrenOutlivingTheirParentForgetIt)
{
    CProbePtr child(new CProbeWidget("child"));
    CProbePtr grandchild(new CProbeWidget("grandchild"));
    child->SetPosition(5, 6);
    child->AddChild(grandchild);
    {
        // The root dies with this scope, while child lives on through the pointer held outside.
        CTestRootPtr root(new CTestRoot());
        root->AddChild(child);
        EXPECT_EQ(child->GetParent(), root.get());
    }
    EXPECT_EQ(child->GetParent(), nullptr);
    // Nothing reaches back to the freed parent.
    const core::CVector2 global = grandchild->GetGlobalPosition(true);
    EXPECT_EQ(global.X, 5.0f);
    EXPECT_EQ(global.Y, 6.0f);
    grandchild->OnEvent("pressed", grandchild.get());

    child->RemoveAllChildren();
    EXPECT_EQ(grandchild->GetParent(), nullptr);
    EXPECT_TRUE(child->GetChildren().empty());
}

// Only real changes are reported. The second AddFlags changes nothing, and SetFlags replaces the
// whole set, so it ends hidden and starts disabled in one call. Clipping is never reported and is
// the one flag left.
TEST(WidgetTree, FlagsReportHiddenAndDisabledChanges)
{
    CProbePtr w(new CProbeWidget("w"));
    w->AddFlags(WidgetHidden | WidgetClipped);
    w->AddFlags(WidgetHidden);
    w->SetFlags(WidgetDisabled | WidgetClipped);
    w->ClearFlags(WidgetDisabled);
    const std::vector<std::string> expected = {"hidden", "shown", "disabled", "enabled"};
    EXPECT_EQ(w->FlagChanges, expected);
    EXPECT_EQ(w->GetFlags(), uint32_t{WidgetClipped});
}

// Being disabled is not passed on to the children during updates, unlike the pointer events, which
// a disabled widget does not hear.
TEST(WidgetTree, DisabledWidgetSkipsOnlyItsOwnUpdate)
{
    CTestRootPtr root(new CTestRoot());
    CProbePtr parent(new CProbeWidget("parent"));
    CProbePtr child(new CProbeWidget("child"));
    parent->AddChild(child);
    root->AddChild(parent);
    parent->AddFlags(WidgetDisabled);
    root->UpdateTree();
    EXPECT_EQ(parent->Updates, 0);
    EXPECT_EQ(child->Updates, 1);
}

class CCountingModifier : public CWidgetModifier {
public:
    int Attached = 0;
    int Updates = 0;
    void Attach(CBaseWidget&) override { ++Attached; }
    void Update(CBaseWidget&) override
    {
        // Marks itself finished during its second update and leaves the removal to the widget.
        if (++Updates == 2)
            SetFinished();
    }
    void BeginRender(CBaseWidget&) override {}
    void EndRender(CBaseWidget&) override {}
};

TEST(WidgetTree, FinishedModifierIsDroppedAtTheNextUpdate)
{
    CProbePtr w(new CProbeWidget("w"));
    boost::intrusive_ptr<CCountingModifier> modifier(new CCountingModifier());
    w->AddModifier(modifier);
    EXPECT_EQ(modifier->Attached, 1);
    // Four rounds go past the finish, so a modifier that was not dropped would count more than two
    // updates.
    for (int frame = 0; frame < 4; ++frame)
        w->UpdateTree();
    EXPECT_EQ(modifier->Updates, 2);
    // The local pointer is the only holder left, so the widget has let go of its reference.
    EXPECT_EQ(modifier->GetRefCount(), 1u);
}

TEST(WidgetTree, EventsClimbToTheWindowWithTheirSender)
{
    CTestRootPtr root(new CTestRoot());
    CProbePtr panel(new CProbeWidget("panel"));
    CProbePtr button(new CProbeWidget("ok_button"));
    panel->AddChild(button);
    root->AddChild(panel);

    // The event passes through panel, yet the sender stays the button and does not become the
    // widget that handed it on.
    button->OnEvent("Pressed", button.get());
    ASSERT_EQ(root->Events.size(), 1u);
    EXPECT_EQ(root->Events[0].Sender, button.get());
    // Names match whatever their case but only in full, and a null name matches nothing.
    EXPECT_TRUE(IsEvent(root->Events[0].Name.c_str(), "pressed"));
    EXPECT_TRUE(IsEvent("VALUE_CHANGED", "value_changed"));
    EXPECT_FALSE(IsEvent("pressed", "press"));
    EXPECT_FALSE(IsEvent("press", "pressed"));
    EXPECT_FALSE(IsEvent(nullptr, "pressed"));

    button->SetFocusedWidget(button.get());
    EXPECT_EQ(root->FocusRequest, button.get());
}

// Parent 100 x 100 grows to 200 x 100; the child starts at x 10, 20 wide.
TEST(WidgetTree, AnchorsFollowTheParentEdges)
{
    // With all anchors the gaps of 10 on the left and 70 on the right are kept, so the width
    // becomes 200 - 10 - 70 = 120. With right alone the child moves by the 100 the parent gained.
    // With no anchors position and width scale by 200 / 100, giving 20 and 40.
    const struct {
        uint32_t anchors;
        float x, w;
    } cases[] = {
        {AnchorAll, 10, 120},
        {AnchorRight | AnchorTop, 110, 20},
        {0, 20, 40},
        {AnchorLeft | AnchorTop, 10, 20},
    };
    for (const auto& c : cases) {
        CTestRootPtr root(new CTestRoot());
        root->SetSize(100, 100);
        CProbePtr child(new CProbeWidget("child"));
        child->SetPosition(10, 10);
        child->SetSize(20, 20);
        child->SetAnchors(c.anchors);
        // The child must be attached before the root grows, since the change in size is what moves
        // it.
        root->AddChild(child);
        root->SetSize(200, 100);
        EXPECT_EQ(child->GetPosition().X, c.x) << c.anchors;
        EXPECT_EQ(child->GetSize().X, c.w) << c.anchors;
        // The height of the parent stays at 100, so no anchor set may change this axis.
        EXPECT_EQ(child->GetSize().Y, 20.0f) << c.anchors;
    }
}

// Scaling divides by the old extent, and a width of 0 offers no ratio. That axis is left alone,
// while the other still doubles from 100 to 200.
TEST(WidgetTree, ScalingAnchorsLeaveAnAxisThatHadNoExtent)
{
    CTestRootPtr root(new CTestRoot());
    root->SetSize(0, 100);
    CProbePtr child(new CProbeWidget("child"));
    child->SetPosition(10, 10);
    child->SetSize(20, 20);
    child->SetAnchors(0);
    root->AddChild(child);
    root->SetSize(200, 200);
    EXPECT_EQ(child->GetPosition().X, 10.0f);
    EXPECT_EQ(child->GetSize().X, 20.0f);
    EXPECT_EQ(child->GetPosition().Y, 20.0f);
    EXPECT_EQ(child->GetSize().Y, 40.0f);
    EXPECT_TRUE(std::isfinite(child->GetSize().X));
}

// Setting the size the parent already has must leave even a scaling child untouched.
TEST(WidgetTree, SameSizeTellsNoChild)
{
    CTestRootPtr root(new CTestRoot());
    root->SetSize(100, 100);
    CProbePtr child(new CProbeWidget("child"));
    child->SetSize(20, 20);
    child->SetAnchors(0);
    root->AddChild(child);
    root->SetSize(100, 100);
    EXPECT_EQ(child->GetSize().X, 20.0f);
}

// The carrier takes the size of its widget when it is added and follows later changes because it
// is anchored on all sides.
TEST(WidgetTree, ToolTipCarrierCoversItsWidget)
{
    CProbePtr w(new CProbeWidget("w"));
    w->SetSize(40, 30);
    w->AddToolTip(u"Hello");
    ASSERT_EQ(w->GetChildren().size(), 1u);
    auto* carrier = dynamic_cast<CToolTipHelperWidget*>(w->GetChildren()[0].get());
    ASSERT_NE(carrier, nullptr);
    EXPECT_EQ(carrier->GetText(), u"Hello");
    EXPECT_EQ(carrier->GetSize().X, 40.0f);
    EXPECT_EQ(carrier->GetAnchors(), uint32_t{AnchorAll});
    EXPECT_TRUE(carrier->GetFlags() & WidgetHidden);
    w->SetSize(80, 60);
    EXPECT_EQ(carrier->GetSize().Y, 60.0f);
}

} // namespace
} // namespace kt::gui
