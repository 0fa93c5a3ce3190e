/*
 * Sends pointer, key and render calls into small widget trees and compares the order and
 * coordinates in which the widgets saw them. Pointer events travel in two passes, chosen by the
 * last argument: the first goes front to back to the widgets under the pointer until one takes it,
 * the second goes to every enabled subscriber wherever it lies. Probes write what they hear to a
 * shared journal in their own local coordinates. The journal outlives a single test, so it must be
 * cleared before each sequence.
 */
#include "graphics/Renderer.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace kt::gui {
namespace {

using testing::CProbePtr;
using testing::CProbeWidget;
using testing::CTestRoot;
using testing::CTestRootPtr;
using testing::Journal;

// The result may be ignored, since the parent keeps its own reference. Layers are passed
// explicitly where the order matters: a higher layer is further in front.
CProbePtr AddProbe(CBaseWidget& parent, const char* id, uint32_t layer, uint32_t mask, float x, float y, float w,
                   float h)
{
    CProbePtr probe(new CProbeWidget(id, layer, mask));
    probe->SetPosition(x, y);
    probe->SetSize(w, h);
    parent.AddChild(probe);
    return probe;
}

// Two overlapping subscribers under the pointer, one subscriber far away and one widget
// that subscribes to moves only; the press is at (40, 40).
class PointerDispatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Lines left by an earlier test would otherwise show up in the first comparison.
        Journal().clear();
        m_Root->SetSize(200, 200);
        m_Root->RemoveAllChildren();
        m_Front = AddProbe(*m_Root, "front", 4, EventMouseDown, 10, 10, 50, 50);
        m_Back = AddProbe(*m_Root, "back", 3, EventMouseDown, 30, 30, 50, 50);
        AddProbe(*m_Root, "far", 2, EventMouseDown, 150, 150, 20, 20);
        AddProbe(*m_Root, "deaf", 1, EventMouseMove, 150, 0, 20, 20);
    }

    CTestRootPtr m_Root{new CTestRoot()};
    // These references keep both probes alive after the root has dropped its children, which the
    // sweeping handler below causes.
    CProbePtr m_Front;
    CProbePtr m_Back;
};

// The digit after p is the pass. Coordinates are the press minus the position of the widget: 40 -
// 10 = 30 for front, 40 - 30 = 10 for back and 40 - 150 = -110 for far, which shows that the
// second pass does no hit test.
const std::vector<std::string> kAllHear = {"front down p1 30,30", "back down p1 10,10", "far down p1 -110,-110"};
const std::vector<std::string> kFrontGone = {"back down p1 10,10", "far down p1 -110,-110"};

// One state of the front probe and the journal expected from each pass.
struct SFrontCase {
    const char* Label;
    uint32_t FrontFlags;
    bool FrontTakes;
    std::vector<std::string> FirstPass;
    std::vector<std::string> SecondPass;
};

// Hiding a widget does not silence it, while disabling or closing it does, in both passes. A
// refusal matters only in the first pass, where the press moves on to the widget behind; the
// second pass reaches everyone whatever the answers are.
const SFrontCase kFrontCases[] = {
    {"plain", 0, true, {"front down p0 30,30"}, kAllHear},
    {"hidden still hears", WidgetHidden, true, {"front down p0 30,30"}, kAllHear},
    {"disabled hears nothing", WidgetDisabled, true, {"back down p0 10,10"}, kFrontGone},
    {"closed hears nothing", WidgetClosed, true, {"back down p0 10,10"}, kFrontGone},
    {"a refusal passes it on", 0, false, {"front down p0 30,30", "back down p0 10,10"}, kAllHear},
};

class PointerDispatchFront : public PointerDispatch, public ::testing::WithParamInterface<SFrontCase> {};

TEST_P(PointerDispatchFront, FirstPassGoesToTheFrontMostTakerSecondToEverySubscriber)
{
    const SFrontCase& c = GetParam();
    m_Front->SetFlags(c.FrontFlags);
    m_Front->Takes = c.FrontTakes;
    // True in every case, because when front is out or refuses, back takes the press.
    EXPECT_TRUE(m_Root->OnMouseDown({40, 40}, 0, 0, false));
    EXPECT_EQ(Journal(), c.FirstPass);
    Journal().clear();
    EXPECT_TRUE(m_Root->OnMouseDown({40, 40}, 0, 0, true));
    EXPECT_EQ(Journal(), c.SecondPass);
}

INSTANTIATE_TEST_SUITE_P(Front, PointerDispatchFront, ::testing::ValuesIn(kFrontCases), kt::test::SLabelName());

TEST_F(PointerDispatch, NothingUnderThePointerTakesNothing)
{
    // The point misses all four rectangles; deaf comes closest but starts at x 150.
    EXPECT_FALSE(m_Root->OnMouseDown({100, 5}, 0, 0, false));
    EXPECT_TRUE(Journal().empty());
}

TEST_F(PointerDispatch, SecondPassReachesSubscribersInsideNonSubscribers)
{
    m_Root->RemoveAllChildren();
    // The mask is 0, so the box subscribes to nothing and is there only to contain the leaf.
    CProbePtr box = AddProbe(*m_Root, "box", 1, 0, 100, 100, 50, 50);
    AddProbe(*box, "leaf", 1, EventMouseDown, 5, 5, 10, 10);

    EXPECT_TRUE(m_Root->OnMouseDown({0, 0}, 0, 0, true));
    // The offsets add up through the box: 0 - 100 - 5 = -105. The box itself is passed through
    // without being told.
    EXPECT_EQ(Journal(), std::vector<std::string>{"leaf down p1 -105,-105"});

    Journal().clear();
    EXPECT_TRUE(m_Root->OnMouseDown({110, 110}, 0, 0, false));
    // In the first pass the box does hear the press, although its mask is 0, and it hears it
    // before its child.
    const std::vector<std::string> firstPass = {"box down p0 10,10", "leaf down p0 5,5"};
    EXPECT_EQ(Journal(), firstPass);

    // A subscriber to another event is not woken.
    Journal().clear();
    EXPECT_FALSE(m_Root->OnMouseMove({0, 0}, 0, true));
    EXPECT_TRUE(Journal().empty());
}

// The walk must carry on over the children it started with, even when a handler empties the list
// underneath it.
TEST_F(PointerDispatch, HandlersMayChangeTheTreeWhileTheEventTravels)
{
    // The front widget's press removes every child of the root, itself included.
    class CSweeper : public CProbeWidget {
    public:
        CSweeper() : CProbeWidget("sweeper", 9, EventMouseDown) {}
        bool OnMouseDown(const core::CPoint& p, int button, int modifiers, bool pass) override
        {
            GetParent()->RemoveAllChildren();
            // The refusal lets the press travel on to the probes behind, which have just been
            // removed.
            return false;
        }
    };
    boost::intrusive_ptr<CSweeper> sweeper(new CSweeper());
    sweeper->SetSize(200, 200);
    m_Root->AddChild(sweeper);
    m_Root->OnMouseDown({40, 40}, 0, 0, false);
    EXPECT_TRUE(m_Root->GetChildren().empty());
    EXPECT_EQ(Journal().size(), 1u); // the front probe behind it still got the press
}

// Both signs are covered: 10 - 2.5 = 7.5 becomes 8, and 0 - 2.5 = -2.5 becomes -3, where plain
// truncation would give 7 and -2.
TEST(PointConversion, RoundsHalvesAwayFromZero)
{
    CProbePtr child(new CProbeWidget("child"));
    child->SetPosition(2.5f, 2.5f);
    EXPECT_EQ(child->ParentToLocal({10, 10}), core::CPoint(8, 8));
    EXPECT_EQ(child->ParentToLocal({0, 0}), core::CPoint(-3, -3));

    child->SetPosition(10, 10);
    child->SetTransform(core::CMatrix3::Scale(2, 2));
    // The position is taken off before the scale is undone: (30 - 10) / 2 = 10 and (31 - 10) / 2 =
    // 10.5.
    EXPECT_EQ(child->ParentToLocal({30, 31}), core::CPoint(10, 11)); // 10.5 rounds up
    EXPECT_EQ(child->LocalToParent({10, 10}), core::CPoint(30, 30));
}

// Sizes of zero do no harm, because keys need no hit test. k2 subscribes to nothing but is told on
// the way to k3, unlike the box in the second pointer pass. k4 is disabled and k5 waits for
// another event, so both stay silent. The answer is false although three widgets heard the key.
TEST(KeyBroadcast, EverySubscriberHearsAndTheBaseAnswersFalse)
{
    Journal().clear();
    CTestRootPtr root(new CTestRoot());
    AddProbe(*root, "k1", 3, EventKeyDown, 0, 0, 0, 0);
    CProbePtr k2 = AddProbe(*root, "k2", 2, 0, 0, 0, 0, 0);
    AddProbe(*k2, "k3", 1, EventKeyDown, 0, 0, 0, 0);
    CProbePtr k4 = AddProbe(*root, "k4", 1, EventKeyDown, 0, 0, 0, 0);
    k4->AddFlags(WidgetDisabled);
    AddProbe(*root, "k5", 1, EventKeyUp, 0, 0, 0, 0);

    EXPECT_FALSE(root->OnKeyDown(65, 0, 0, false));
    const std::vector<std::string> expected = {"k1 key 65", "k2 key 65", "k3 key 65"};
    EXPECT_EQ(Journal(), expected);
}

// Writes down the render state it is drawn in.
class CRenderProbe : public CWidget {
public:
    explicit CRenderProbe(const char* id, std::vector<std::string>& seen) : CWidget(id, 0, 0), m_Seen(seen) {}
    void Render(graphics::CRenderer& renderer) override
    {
        const core::CMatrix3& m = renderer.GetTransform();
        const core::CColor& c = renderer.GetColor();
        char line[128];
        std::snprintf(line, sizeof(line), "%s %.1f,%.1f a%d", GetId().GetText(), m.m20, m.m21, c.A);
        // The state is recorded before the base class draws, so it is what the widget was handed.
        m_Seen.push_back(line);
        CWidget::Render(renderer);
    }

private:
    std::vector<std::string>& m_Seen;
};

TEST(WidgetRendering, ChildrenDrawBackToFrontAtSnappedPositions)
{
    std::vector<std::string> seen;
    graphics::CRenderer renderer;
    CTestRootPtr root(new CTestRoot());
    boost::intrusive_ptr<CRenderProbe> snapped(new CRenderProbe("snapped", seen));
    boost::intrusive_ptr<CRenderProbe> unsnapped(new CRenderProbe("unsnapped", seen));
    boost::intrusive_ptr<CRenderProbe> hidden(new CRenderProbe("hidden", seen));
    boost::intrusive_ptr<CRenderProbe> inner(new CRenderProbe("inner", seen));
    // Snapping cuts 2.9 and 3.9 down to 2 and 3, and inner adds its 1,1 to the snapped position,
    // giving 3,4. The alpha of 128 carries over to inner as well.
    snapped->SetPosition(2.9f, 3.9f);
    snapped->SetColor(core::CColor(128, 255, 255, 255));
    snapped->AddChild(inner);
    inner->SetPosition(1, 1);
    unsnapped->SetPosition(2.5f, 0);
    unsnapped->AddFlags(WidgetUnsnapped);
    hidden->AddFlags(WidgetHidden);
    // The children share a layer and a later one lands in front, so snapped lies at the back and
    // is drawn first.
    root->AddChild(snapped);
    root->AddChild(unsnapped);
    root->AddChild(hidden);

    root->RenderWidget(renderer);
    const std::vector<std::string> expected = {"snapped 2.0,3.0 a128", "inner 3.0,4.0 a128", "unsnapped 2.5,0.0 a255"};
    EXPECT_EQ(seen, expected);
    // Every widget restored the state it changed.
    EXPECT_EQ(renderer.GetTransform().m20, 0.0f);
    // A leftover alpha of 128 would tint whatever is drawn next.
    EXPECT_EQ(renderer.GetColor().A, 255);
}

} // namespace
} // namespace kt::gui
