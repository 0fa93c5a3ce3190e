/*
 * Loads window descriptions from inline XML and checks the widget tree and the geometry that come
 * out. The settings hold a GUI part with the window and a GUITemplates part beside it;
 * LoadWindowDescription finds the window by id, fills the root widget and lays out its children.
 * Boxes only arrange: the widgets inside them become children of the window itself. Later changes
 * to the tree need UpdateTree first, which drops closed children, and then UpdateLayout, which
 * moves the rest.
 */
#include "gui/widgets/ToolTipHelperWidget.h"
#include "gui/layout/WidgetTemplate.h"
#include "tests/core/fs/FsFixtures.h"
#include "tests/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace kt::gui {
namespace {

using testing::CTestRoot;
using testing::CTestRootPtr;
using testing::Probe;

// The template deep sits one level down inside a group, so that the lookup test can show that
// nested templates are not found.
const char* const kTemplates = R"(<GUITemplates>
  <probe_template id="plain"/>
  <probe_template id="fancy" color="#128 255 0 0"/>
  <group><probe_template id="deep"/></group>
</GUITemplates>)";

// Builds the window "w" of a GUI description whose window element is given whole.
class WidgetLayout : public ::testing::Test {
protected:
    // The kind has to be registered before a window is loaded, because an element of an unknown
    // kind produces no widget.
    void SetUp() override { testing::RegisterProbeKind(); }

    CTestRootPtr LoadWindow(const std::string& window)
    {
        // The templates are parsed along with the window, so both parts are children of one
        // settings group. The group is kept in the fixture and replaced at the next load.
        m_Settings = testing::ParseSettings({"<GUI>" + window + "</GUI>", kTemplates});
        CTestRootPtr root(new CTestRoot());
        // A failed load is reported but does not stop the test; the caller still gets a root, just
        // without the expected children.
        EXPECT_TRUE(LoadWindowDescription(*root, *m_Settings, "w"));
        return root;
    }

    core::CSettingsGroupPtr m_Settings;
};

// Expected rectangle of one widget, in the coordinates of the window.
struct CPlace {
    const char* id;
    float x, y, w, h;
};

TEST_F(WidgetLayout, BoxesPlaceTheirWidgets)
{
    // In the flex case a takes 50 of 300, and the remaining 250 is split 1 to 2 into 83.333 and
    // 166.667, so c starts at 133.333. Pack center has 150 left over and puts half of it, 75, in
    // front. With insets of 5 the window becomes 80 + 10 wide and 20 + 30 + 10 high, and b is
    // stretched from 60 to the 80 of its wider neighbour.
    const struct {
        const char* label;
        const char* window;
        std::vector<CPlace> places;
    } cases[] = {
        {"flex shares the rest",
         R"(<window id="w" width="300" height="40"><probe_widget id="a" width="50"/>
            <probe_widget id="b" flex="1"/><probe_widget id="c" flex="2"/></window>)",
         {{"a", 0, 0, 50, 40}, {"b", 50, 0, 83.333f, 40}, {"c", 133.333f, 0, 166.667f, 40}}},
        {"pack center",
         R"(<window id="w" width="300" height="40" pack="center"><probe_widget id="a" width="50"/>
            <probe_widget id="b" width="50"/><probe_widget id="c" width="50"/></window>)",
         {{"a", 75, 0, 50, 40}, {"b", 125, 0, 50, 40}, {"c", 175, 0, 50, 40}}},
        {"pack end",
         R"(<window id="w" width="300" height="40" pack="end"><probe_widget id="a" width="50"/></window>)",
         {{"a", 250, 0, 50, 40}}},
        {"align center",
         R"(<window id="w" width="200" orient="vertical" align="center">
            <probe_widget id="a" width="50" height="10"/></window>)",
         {{"a", 75, 0, 50, 10}}},
        {"align stretch",
         R"(<window id="w" width="200" orient="vertical" align="stretch">
            <probe_widget id="a" width="50" height="10"/></window>)",
         {{"a", 0, 0, 200, 10}}},
        {"align start",
         R"(<window id="w" width="200" orient="vertical" align="start">
            <probe_widget id="a" width="50" height="10"/></window>)",
         {{"a", 0, 0, 50, 10}}},
        {"align end",
         R"(<window id="w" width="200" orient="vertical" align="end">
            <probe_widget id="a" width="50" height="10"/></window>)",
         {{"a", 150, 0, 50, 10}}},
        {"nested boxes place in the window's coordinates",
         R"(<window id="w" orient="vertical"><hbox><probe_widget id="a" width="20" height="10"/>
            <probe_widget id="b" width="30" height="10"/></hbox>
            <probe_widget id="c" width="40" height="5"/></window>)",
         {{"w", 0, 0, 50, 15}, {"a", 0, 0, 20, 10}, {"b", 20, 0, 30, 10}, {"c", 0, 10, 50, 5}}},
        {"a spacer takes room",
         R"(<window id="w" width="100" height="10"><probe_widget id="a" width="10"/>
            <spacer flex="1"/><probe_widget id="b" width="10"/></window>)",
         {{"a", 0, 0, 10, 10}, {"b", 90, 0, 10, 10}}},
        {"absolute widgets keep their place and size",
         R"(<window id="w" width="100" height="100"><probe_widget id="a" width="30" height="10"/>
            <probe_widget id="abs" abs_pos="true" x="60" y="70" width="5" height="5"/>
            <probe_widget id="b" width="30" height="10"/></window>)",
         {{"a", 0, 0, 30, 100}, {"abs", 60, 70, 5, 5}, {"b", 30, 0, 30, 100}}},
        {"insets and fitting to preferred sizes",
         R"(<window id="w" orient="vertical">
              <named_object name="insets"><insets left="5" top="5" right="5" bottom="5"/></named_object>
              <probe_widget id="a" pref_w="80" pref_h="20"/><probe_widget id="b" pref_w="60" pref_h="30"/>
            </window>)",
         {{"w", 0, 0, 90, 60}, {"a", 5, 5, 80, 20}, {"b", 5, 25, 80, 30}}},
        {"a minimum size holds against smaller content",
         R"(<window id="w" width="100" orient="vertical" align="start">
            <probe_widget id="a" pref_w="20" pref_h="20"/></window>)",
         {{"w", 0, 0, 100, 20}, {"a", 0, 0, 20, 20}}},
    };
    for (const auto& c : cases) {
        CTestRootPtr root = LoadWindow(c.window);
        for (const CPlace& p : c.places) {
            // The id w means the window itself, which is the root and not one of its probes.
            const CBaseWidget* w =
                std::string(p.id) == "w" ? static_cast<CBaseWidget*>(root.get()) : Probe(*root, p.id);
            // Stops the whole test, since the checks below dereference the widget.
            ASSERT_NE(w, nullptr) << c.label << ": " << p.id;
            // Even a probe written inside an hbox must have the window as its parent; otherwise
            // its position would be relative to something else.
            EXPECT_EQ(w == root.get() || w->GetParent() == root.get(), true) << c.label << ": " << p.id;
            // The tolerance covers the thirds, which the table gives to three decimals.
            EXPECT_NEAR(w->GetPosition().X, p.x, 0.01) << c.label << ": " << p.id;
            EXPECT_NEAR(w->GetPosition().Y, p.y, 0.01) << c.label << ": " << p.id;
            EXPECT_NEAR(w->GetSize().X, p.w, 0.01) << c.label << ": " << p.id;
            EXPECT_NEAR(w->GetSize().Y, p.h, 0.01) << c.label << ": " << p.id;
        }
    }
}

// Each axis keeps its larger value: 100 by 0 and then 50 by 20 give 100 by 20. The minimum also
// raises the current size at once and holds against a smaller SetSize.
TEST_F(WidgetLayout, MinimumSizeOnlyGrows)
{
    CLayoutBox box(nullptr);
    box.SetMinSize(100, 0);
    box.SetMinSize(50, 20);
    EXPECT_EQ(box.GetMinSize().X, 100.0f);
    EXPECT_EQ(box.GetSize().X, 100.0f);
    EXPECT_EQ(box.GetSize().Y, 20.0f);
    box.SetSize(10, 10);
    EXPECT_EQ(box.GetSize().X, 100.0f);
}

// Kind names respect case. Elements whose kind is not known are skipped without failing the load,
// so one child remains of three.
TEST_F(WidgetLayout, ElementsNeedTheExactKindName)
{
    CTestRootPtr root = LoadWindow(R"(<window id="w"><Probe_Widget id="capital"/><probe_widget id="exact"/>
        <unknown_widget id="other"/></window>)");
    ASSERT_EQ(root->GetChildren().size(), 1u);
    EXPECT_STREQ(root->GetChildren()[0]->GetId().GetText(), "exact");
}

TEST_F(WidgetLayout, ClosedChildLeavesTheLayout)
{
    CTestRootPtr root = LoadWindow(R"(<window id="w" height="10"><probe_widget id="a" width="30"/>
        <probe_widget id="b" width="30"/></window>)");
    // These are bare pointers. The test holds no reference of its own to the first probe, so that
    // pointer must not be used once UpdateTree has dropped the child.
    CWidget* a = Probe(*root, "a");
    CWidget* b = Probe(*root, "b");
    EXPECT_EQ(b->GetPosition().X, 30.0f);
    root->DetachChild(a);
    root->UpdateTree();
    EXPECT_EQ(root->GetLayoutBox()->GetChildren().size(), 1u);
    // UpdateTree has taken the closed child out of the box, but b moves from 30 to 0 only when the
    // layout runs again.
    root->UpdateLayout();
    EXPECT_EQ(b->GetPosition().X, 0.0f);
}

// With abs_pos set, the box leaves x and y as written. The tool tip text does not stay on the
// probe: it becomes a hidden helper child that carries the text.
TEST_F(WidgetLayout, BaseKeysOfTheElement)
{
    CTestRootPtr root = LoadWindow(R"(<window id="w">
        <probe_widget id="a" x="3" y="4" layer="7" abs_pos="true" tool_tip_text="Tip"/>
        <probe_widget id="b" layer="1" abs_pos="true"/></window>)");
    CWidget* a = Probe(*root, "a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetPosition().X, 3.0f);
    EXPECT_EQ(a->GetPosition().Y, 4.0f);
    EXPECT_EQ(a->GetLayer(), 7u);
    EXPECT_EQ(root->GetChildren()[0].get(), a); // the higher layer is in front
    ASSERT_EQ(a->GetChildren().size(), 1u);
    auto* tip = dynamic_cast<CToolTipHelperWidget*>(a->GetChildren()[0].get());
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->GetText(), u"Tip");
}

TEST_F(WidgetLayout, ColourKey)
{
    // Values with a hash list alpha, red, green and blue in decimal, and missing parts become 255,
    // so #10 is a white with alpha 10. Values without a hash are one packed number: 4278190335 is
    // 0xFF0000FF, which is opaque blue, and -1 sets every bit.
    const struct {
        std::optional<const char*> value;
        core::CColor expected;
    } cases[] = {
        {"#128 255 0 0", core::CColor(128, 255, 0, 0)},
        {"#10", core::CColor(10, 255, 255, 255)},
        {"", core::CColor(0, 0, 0, 0)},
        {"-1", core::CColor(255, 255, 255, 255)},
        {"4278190335", core::CColor(255, 0, 0, 255)},
        {std::nullopt, core::CColor()},
    };
    for (const auto& c : cases) {
        // A missing value leaves the attribute out altogether, which is a different case from an
        // attribute that is present but empty.
        const std::string attribute = c.value ? std::string(" color=\"") + *c.value + "\"" : std::string();
        CTestRootPtr root = LoadWindow("<window id=\"w\"><probe_widget id=\"a\"" + attribute + "/></window>");
        EXPECT_EQ(Probe(*root, "a")->GetColor(), c.expected) << c.value.value_or("absent");
    }
}

TEST_F(WidgetLayout, TemplatesAreFoundByKindKeyAndId)
{
    core::testing::CLogCapture log;
    m_Settings = testing::ParseSettings({kTemplates});
    const core::CSettingsGroup& templates = *m_Settings->GetChild("GUITemplates");
    const core::CSettingsGroupPtr instances = testing::ParseSettings(
        {R"(<i><a probe_template="fancy"/><b probe_template="missing"/><c probe_template="deep"/><d/></i>)"});
    const core::CSettingsGroup& group = *instances->GetChild("i");

    core::CColor colour;
    // The result is used without a null check, since a failed lookup gives the shared empty group
    // and not null.
    FindTemplate(*group.GetChild("a"), templates, "probe_template")->ReadColor("color", colour);
    EXPECT_EQ(colour, core::CColor(128, 255, 0, 0));
    // Three ways to find nothing: an id that does not exist, a template nested in a group, and an
    // element without the key.
    for (const char* other : {"b", "c", "d"}) {
        const core::CSettingsGroupPtr found = FindTemplate(*group.GetChild(other), templates, "probe_template");
        EXPECT_EQ(found, core::CSettingsGroup::EmptyGroup()) << other;
    }
    // A failed lookup stays silent; the caller has to notice the empty group.
    EXPECT_EQ(log.Count("[gui]"), 0u);
}

// Unlike templates, windows are searched for below the top level too. An unknown id returns false
// and is logged.
TEST_F(WidgetLayout, WindowsAreFoundAnywhereInTheDescription)
{
    core::testing::CLogCapture log;
    m_Settings = testing::ParseSettings(
        {R"(<GUI><screens><window id="w" width="64"/></screens></GUI>)", kTemplates});
    CTestRootPtr root(new CTestRoot());
    EXPECT_TRUE(LoadWindowDescription(*root, *m_Settings, "w"));
    EXPECT_EQ(root->GetSize().X, 64.0f);
    EXPECT_STREQ(root->GetId().GetText(), "w");
    EXPECT_FALSE(LoadWindowDescription(*root, *m_Settings, "nope"));
    EXPECT_EQ(log.Count("window \"nope\" not found"), 1u);
}

} // namespace
} // namespace kt::gui
