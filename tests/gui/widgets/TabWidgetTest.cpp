// The tab widget: buttons along the top or the left, one page showing, the selection
// by button press, and loading.
#include "gui/widgets/ButtonWidget.h"
#include "gui/widgets/TabWidget.h"
#include "gui/layout/WidgetTemplate.h"
#include "tests/graphics/TextureTestSupport.h"
#include "tests/gui/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace kt::gui {
namespace {

using testing::Text;

// Tab buttons from a strip of four 100 x 30 state pictures; a 50 x 50 page background.
class TabWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The declared pictures must exist before Load, since the templates there name "tab" and
        // "back" as images.
        m_Textures = std::make_unique<graphics::test::CDeclaredTextures>();
        // A fatal failure here makes GoogleTest skip the test body, so no test runs on missing
        // pictures; TearDown still runs.
        ASSERT_TRUE(m_Textures->Declare("<surfaces>" + graphics::test::SurfaceXml("tab.png", 400, 30) +
                                        graphics::test::SurfaceXml("back.png", 50, 50) +
                                        "</surfaces><group id=\"g\">" +
                                        graphics::test::ImageXml("tab", "tab.png", 400, 30) +
                                        graphics::test::ImageXml("back", "back.png", 50, 50) + "</group>"));
        // Both kinds are registered ahead of each Load, whose XML names tab_widget as well as
        // probe_widget.
        RegisterStandardWidgets();
        testing::RegisterProbeKind();
    }
    void TearDown() override
    {
        // The widgets were loaded with the declared pictures, so the tree is let go before the
        // textures.
        m_Root.reset();
        m_Textures.reset();
    }

    // Builds the window "w" around the given widget XML, beside a fixed set of templates, and
    // returns the child whose id is "tabs". The pointer is borrowed from m_Root: the next Load
    // replaces that root and TearDown drops it. The cast is unchecked, so the id must sit on a tab
    // widget.
    CTabWidget* Load(const std::string& widget)
    {
        const core::CSettingsGroupPtr settings = testing::ParseSettings(
            {"<GUI><window id=\"w\">" + widget + "</window></GUI>",
             R"(<GUITemplates>
                  <tab_template id="top" button_template="b" back_image="back" tab_offset_left="10" tab_space="4"
                                tab_offset_right="6" tab_offset_bottom="3">
                    <named_object name="tab_insets"><insets left="5" top="6" right="7" bottom="8"/></named_object>
                  </tab_template>
                  <tab_template id="left" button_template="b" back_image="back" tab_offset_left="10"
                                alignment_left="true"/>
                  <button_template id="b" image="tab"/>
                </GUITemplates>)"});
        m_Root = new testing::CTestRoot();
        // ASSERT cannot be used in a function that returns a value, so a failed load is only
        // recorded here and each test stops at its own null check.
        EXPECT_TRUE(LoadWindowDescription(*m_Root, *settings, "w"));
        return static_cast<CTabWidget*>(m_Root->FindChild("tabs", false).get());
    }
    // The extra text lands among the attributes of tab_widget, so it must be whole attributes such
    // as selected="2". Only p1 has content, a 120 x 90 probe; p2 and p3 are empty, so their size
    // can only come from the one all pages share.
    static std::string ThreePages(const char* templateId, const char* extra = "")
    {
        return std::string("<tab_widget id=\"tabs\" tab_template=\"") + templateId + "\" abs_pos=\"true\" " + extra +
               R"(><tabs>
                    <tab caption="One" id="p1"><probe_widget id="inside" pref_w="120" pref_h="90"/></tab>
                    <tab caption="Two" id="p2"/>
                    <tab caption="Three" id="p3"/>
                  </tabs></tab_widget>)";
    }

    std::unique_ptr<graphics::test::CDeclaredTextures> m_Textures;
    testing::CTestRootPtr m_Root;
};

TEST_F(TabWidgetTest, TopTabsStepByTheirWidthLessTheSpaceAndThePagesShareOneSize)
{
    CTabWidget* tabs = Load(ThreePages("top"));
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->GetTabCount(), 3);
    // Each tab steps by 100 - 4 = 96 from the left offset of 10, giving 10, 106 and 202;
    // neighbours therefore overlap by 4 pixels.
    const char* positions[] = {"10,0", "106,0", "202,0"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Text(tabs->GetTabButton(i)->GetPosition()), positions[i]) << i;
        EXPECT_EQ(Text(tabs->GetTabButton(i)->GetSize()), "100,30");
        EXPECT_EQ(Text(tabs->GetPanel(i)->GetPosition()), "0,30");
        EXPECT_EQ(tabs->GetPanel(i)->GetInsets().Left, 5.0f);
        EXPECT_EQ(tabs->GetPanel(i)->GetInsets().Bottom, 8.0f);
    }
    // The row of tabs (202 + 100 + 6) is wider than the first page's content; every page
    // takes the largest size.
    const core::CVector2 page = tabs->GetPanel(0)->GetSize();
    EXPECT_EQ(page.X, 308.0f);
    EXPECT_GE(page.Y, 90.0f);
    EXPECT_EQ(Text(tabs->GetPanel(2)->GetSize()), Text(page));
    // The pages start right below the 30 pixel buttons, so the widget is as wide as a page and 30
    // higher.
    EXPECT_EQ(Text(tabs->GetSize()), Text(core::CVector2(page.X, page.Y + 30)));
    // Indexes past either end give null, and an id that no page has gives -1.
    EXPECT_EQ(tabs->GetPanel(4), nullptr);
    EXPECT_EQ(tabs->GetTabButton(-1), nullptr);
    EXPECT_EQ(tabs->FindPanelIndex("p2"), 1);
    EXPECT_EQ(tabs->FindPanel("p3"), tabs->GetPanel(2));
    EXPECT_EQ(tabs->FindPanelIndex("nope"), -1);

    // No "selected": the first page, its button disabled and in front.
    EXPECT_EQ(tabs->GetSelectedTab(), 0);
    EXPECT_EQ(tabs->GetPanel(0)->GetFlags() & (WidgetHidden | WidgetDisabled), 0u);
    EXPECT_EQ(tabs->GetPanel(1)->GetFlags() & (WidgetHidden | WidgetDisabled), WidgetHidden | WidgetDisabled);
    EXPECT_EQ(tabs->GetTabButton(0)->GetState(), CButtonWidget::StateDisabled);
    EXPECT_EQ(tabs->GetTabButton(0)->GetLayer(), LayerFront);
    // With n = 3 tabs, an unselected button i sits on layer n + 2 - i: 4 for button 1 and 3 for
    // button 2. Earlier tabs thus keep the higher layer where two overlap, and every button stays
    // above the hidden page on layer 2.
    EXPECT_EQ(tabs->GetTabButton(1)->GetLayer(), 4u);
    EXPECT_EQ(tabs->GetTabButton(2)->GetLayer(), 3u);
    EXPECT_EQ(tabs->GetPanel(1)->GetLayer(), 2u);
}

TEST_F(TabWidgetTest, PressingAnotherTabSwapsThePageOnce)
{
    CTabWidget* tabs = Load(ThreePages("top"));
    ASSERT_NE(tabs, nullptr);
    // The root takes each mouse event twice, with the pass flag false and then true, so a whole
    // click is both passes of the press followed by both of the release.
    const auto click = [&](int x, int y) {
        for (bool pass : {false, true})
            m_Root->OnMouseDown({x, y}, 0, 0, pass);
        for (bool pass : {false, true})
            m_Root->OnMouseUp({x, y}, 0, 0, pass);
    };
    // The second button spans x 106 to 206, while the first ends at 110 and the third starts at
    // 202, so x = 150 hits the second alone.
    click(150, 15); // the second tab, clear of the first
    EXPECT_EQ(tabs->GetSelectedTab(), 1);
    EXPECT_EQ(m_Root->Count("panel_selected"), 1u);
    EXPECT_EQ(tabs->GetPanel(0)->GetFlags() & WidgetHidden, WidgetHidden);
    EXPECT_EQ(tabs->GetPanel(1)->GetFlags() & WidgetHidden, 0u);
    EXPECT_EQ(tabs->GetTabButton(0)->GetLayer(), 5u); // back to n + 2 - 0
    EXPECT_NE(tabs->GetTabButton(0)->GetState(), CButtonWidget::StateDisabled);
    EXPECT_EQ(tabs->GetTabButton(1)->GetLayer(), LayerFront);

    // The current tab, its own button, and indexes out of range change nothing.
    click(150, 15);
    tabs->SelectTab(1);
    // With three tabs, 3 is the first index past the end.
    tabs->SelectTab(3);
    tabs->SelectTab(-1);
    EXPECT_EQ(tabs->GetSelectedTab(), 1);
    EXPECT_EQ(m_Root->Count("panel_selected"), 1u);
    // A valid index raises the count again, so the steady count above comes from ignored calls and
    // not from events having stopped.
    tabs->SelectTab(2);
    EXPECT_EQ(m_Root->Count("panel_selected"), 2u);
}

TEST_F(TabWidgetTest, LeftTabsFormAColumnAsWideAsTheWidest)
{
    CTabWidget* tabs = Load(ThreePages("left", "selected=\"2\""));
    ASSERT_NE(tabs, nullptr);
    // This template sets no tab_space, so the buttons step by their full height of 30 from the
    // offset of 10.
    const char* positions[] = {"0,10", "0,40", "0,70"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Text(tabs->GetTabButton(i)->GetPosition()), positions[i]) << i;
        EXPECT_EQ(tabs->GetTabButton(i)->GetSize().X, 100.0f);
        EXPECT_EQ(Text(tabs->GetPanel(i)->GetPosition()), "100,0");
    }
    // The "selected" attribute counts from 0, so "2" opens the third page.
    EXPECT_EQ(tabs->GetSelectedTab(), 2);
    EXPECT_EQ(tabs->GetSize().X, 100.0f + tabs->GetPanel(0)->GetSize().X);
}

TEST_F(TabWidgetTest, WithoutTabsTheWidgetStillTakesItsOwnKeys)
{
    CTabWidget* tabs = Load(R"(<tab_widget id="tabs" tab_template="top" x="7" y="9" abs_pos="true"/>)");
    ASSERT_NE(tabs, nullptr); // found by its id
    EXPECT_EQ(Text(tabs->GetPosition()), "7,9");
    EXPECT_EQ(tabs->GetTabCount(), 0);
    // With no pages the selection is -1, and even index 0 is out of range: the SelectTab below
    // must raise no event.
    EXPECT_EQ(tabs->GetSelectedTab(), -1);
    EXPECT_EQ(Text(tabs->GetPreferredSize()), "0,0");
    tabs->SelectTab(0);
    EXPECT_TRUE(m_Root->Events.empty());
}

} // namespace
} // namespace kt::gui
