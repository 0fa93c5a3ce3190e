// The scroll bar: the value's limits, the thumb's size and place, and the pointer.
#include "gui/widgets/ButtonWidget.h"
#include "gui/widgets/ImageWidget.h"
#include "gui/widgets/ScrollWidget.h"
#include "gui/layout/WidgetTemplate.h"
#include "tests/graphics/TextureTestSupport.h"
#include "tests/gui/WindowTestSupport.h"
#include "tests/support/RecordingSoundPort.h"

#include <gtest/gtest.h>

#include <memory>

namespace kt::gui {
namespace {

using testing::Text;

// A vertical bar 16 x 232 at (0, 0): arrows 16 high at both ends, a track of 200 between.
class ScrollBar : public ::testing::Test {
protected:
    // Loads the bar from XML with a maximum of 100 and a page of 20. Its height of 232 leaves 232
    // - 16 - 16 = 200 for the track, a thumb of 200 x 20 / 100 = 40 and 160 pixels of travel, the
    // numbers the tests below count with.
    void SetUp() override
    {
        m_Textures = std::make_unique<graphics::test::CDeclaredTextures>();
        ASSERT_TRUE(m_Textures->Declare(
            "<surfaces>" + graphics::test::SurfaceXml("a.png", 64, 16) + graphics::test::SurfaceXml("t.png", 16, 16) +
            "</surfaces><group id=\"g\">" + graphics::test::ImageXml("arrow", "a.png", 64, 16) +
            graphics::test::ImageXml("track", "t.png", 16, 16) + "</group>"));
        RegisterStandardWidgets();
        const core::CSettingsGroupPtr settings = testing::ParseSettings(
            {R"(<GUI><window id="w"><scroll_widget id="s" scroll_template="v" max_value="100" page_size="20"
                 height="232" abs_pos="true" mouse_wheel_k="3" button_value="5"/></window></GUI>)",
             R"(<GUITemplates><scroll_template id="v" vertical="true" thumb_image="arrow" back_image="track"
                 top_image="arrow" bottom_image="arrow" sound_on_drag_and_drop="drag" sound_on_button_press="step"
                 sound_on_set_value="page"/></GUITemplates>)"});
        ASSERT_TRUE(LoadWindowDescription(*m_Root, *settings, "w"));
        m_Bar = static_cast<CScrollWidget*>(m_Root->FindChild("s", false).get());
        ASSERT_NE(m_Bar, nullptr);
        // Drops the events sent while loading, so that ValueEvents counts only what a test causes.
        m_Root->Events.clear();
    }
    void TearDown() override
    {
        m_Textures.reset();
    }

    // Down, Up and Move each send both passes, false and then true, so the bar also gets what
    // happens outside its bounds, as in a drag that leaves it.
    void Down(int x, int y)
    {
        m_Root->OnMouseDown({x, y}, 0, 0, false);
        m_Root->OnMouseDown({x, y}, 0, 0, true);
    }
    void Up(int x, int y)
    {
        m_Root->OnMouseUp({x, y}, 0, 0, false);
        m_Root->OnMouseUp({x, y}, 0, 0, true);
    }
    void Move(int x, int y)
    {
        m_Root->OnMouseMove({x, y}, 0, false);
        m_Root->OnMouseMove({x, y}, 0, true);
    }
    // Counts since Events was last cleared, and only events sent by this bar.
    size_t ValueEvents() const { return m_Root->Count("value_changed", m_Bar); }
    // Measured from the top of the bar, arrow included, so value 0 gives 16 and not 0.
    float ThumbTop() const { return m_Bar->GetThumb()->GetPosition().Y; }
    float ThumbLength() const { return m_Bar->GetThumb()->GetSize().Y; }

    std::unique_ptr<graphics::test::CDeclaredTextures> m_Textures;
    testing::CTestRootPtr m_Root{new testing::CTestRoot()};
    CScrollWidget* m_Bar = nullptr;
    kt::test::CRecordingSoundPort m_Sounds;
};

TEST_F(ScrollBar, LoadedBarLaysOutItsParts)
{
    EXPECT_EQ(Text(m_Bar->GetSize()), "16,232");
    EXPECT_EQ(Text(m_Bar->GetTrack()->GetPosition()), "0,16");
    EXPECT_EQ(Text(m_Bar->GetTrack()->GetSize()), "16,200");
    // The lower arrow follows the track: 16 + 200 = 216.
    EXPECT_EQ(Text(m_Bar->GetIncreaseArrow()->GetPosition()), "0,216");
    EXPECT_EQ(m_Bar->GetWheelFactor(), 3.0f);
    EXPECT_EQ(m_Bar->GetButtonStep(), 5.0f);
    // A vertical bar keeps its width.
    m_Bar->SetSize(50, 232);
    EXPECT_EQ(Text(m_Bar->GetSize()), "16,232");
}

TEST_F(ScrollBar, ValueStaysOnTheTrackAndTheThumbShowsThePage)
{
    // In the first row 95 is cut to 100 - 20 = 80, the end of the range, so the thumb has gone its
    // full 160 pixels. In the last two the page equals the maximum, which leaves no range: the
    // value is 0 and the thumb fills the track.
    const struct {
        const char* what;
        float maximum, page, set;
        float value, maximumAfter, pageAfter, thumbTop, thumbLength;
    } cases[] = {
        {"a fifth of the track", 100, 20, 95, 80, 100, 20, 16 + 160, 40},
        {"below 0", 100, 20, -5, 0, 100, 20, 16, 40},
        {"maximum 0 counts as 1", 0, 1, 0, 0, 1, 1, 16, 200},
        {"page larger than the maximum", 100, 500, 30, 0, 100, 100, 16, 200},
    };
    for (const auto& c : cases) {
        // The order counts: the page is limited by the maximum, and the value by the maximum less
        // the page. The bar is shared by all rows, so each row sets all three.
        m_Bar->SetMaximum(c.maximum);
        m_Bar->SetPageSize(c.page);
        m_Bar->SetValue(c.set);
        EXPECT_EQ(m_Bar->GetValue(), c.value) << c.what;
        EXPECT_EQ(m_Bar->GetMaximum(), c.maximumAfter) << c.what;
        EXPECT_EQ(m_Bar->GetPageSize(), c.pageAfter) << c.what;
        EXPECT_EQ(ThumbTop(), c.thumbTop) << c.what;
        EXPECT_EQ(ThumbLength(), c.thumbLength) << c.what;
    }
}

TEST_F(ScrollBar, ChangingTheMaximumScalesTheValueWithoutAnEvent)
{
    m_Bar->SetMaximum(100);
    m_Bar->SetPageSize(20);
    m_Bar->SetValue(40);
    m_Root->Events.clear();
    m_Bar->SetMaximum(200);
    // 40 x 200 / 100 = 80. The thumb halves to 20 and its travel grows to 180 pixels for 180 of
    // value, so its top is 16 + 80 = 96, just where it was.
    EXPECT_EQ(m_Bar->GetValue(), 80.0f);
    EXPECT_EQ(ThumbTop(), 96.0f); // the same place along the track
    EXPECT_EQ(ThumbLength(), 20.0f);
    // Lowering it keeps the value on the track: 80 would scale to 20, the end is 25 - 20.
    m_Bar->SetValue(180);
    m_Bar->SetMaximum(25);
    EXPECT_EQ(m_Bar->GetValue(), 5.0f);
    // The thumb is now 200 x 20 / 25 = 160 long, and 216 is the end of the track.
    EXPECT_LE(ThumbTop() + ThumbLength(), 216.0f);
    EXPECT_EQ(ValueEvents(), 1u); // from SetValue alone
    // Every SetValue notifies, also without a change.
    m_Bar->SetValue(5);
    EXPECT_EQ(ValueEvents(), 2u);
}

TEST_F(ScrollBar, TrackArrowsWheelAndThumb)
{
    m_Bar->SetValue(0); // thumb 16 .. 56
    m_Sounds.Names.clear();
    Down(8, 200); // below the thumb: a page on
    EXPECT_EQ(m_Bar->GetValue(), 20.0f);
    Up(8, 200);
    // The thumb has moved on to 56 .. 96, so this point, which was on it before, is now above it.
    Down(8, 20); // above it: a page back
    EXPECT_EQ(m_Bar->GetValue(), 0.0f);
    Up(8, 20);
    EXPECT_EQ(m_Sounds.Names, (std::vector<std::string>{"page", "page"}));

    // An arrow pressed and released outside it steps once.
    m_Sounds.Names.clear();
    Down(8, 224);
    Move(100, 300);
    Up(100, 300);
    EXPECT_EQ(m_Bar->GetValue(), 5.0f);
    Down(8, 224);
    Up(8, 224);
    EXPECT_EQ(m_Bar->GetValue(), 10.0f);
    // The upper arrow covers 0 to 16 and takes one step of 5 off.
    Down(8, 4);
    Up(8, 4);
    EXPECT_EQ(m_Bar->GetValue(), 5.0f);
    EXPECT_EQ(m_Sounds.Names, (std::vector<std::string>{"step", "step", "step"}));

    // A notch towards the user (-1) adds the wheel factor.
    m_Root->OnMouseWheel({8, 100}, -1, 0, false);
    EXPECT_EQ(m_Bar->GetValue(), 8.0f);
    // Two notches the other way take off 2 x 3.
    m_Root->OnMouseWheel({8, 100}, 2, 0, false);
    EXPECT_EQ(m_Bar->GetValue(), 2.0f);

    // Dragging the thumb: 160 pixels of range carry 80 of value.
    m_Bar->SetValue(0);
    m_Sounds.Names.clear();
    // Takes the thumb four pixels below its top. Only the distance moved counts: 80 pixels down to
    // y 100 give 80 x 80 / 160 = 40.
    Down(8, 20);
    Move(8, 100);
    EXPECT_EQ(m_Bar->GetValue(), 40.0f);
    // Far below the bar the drag still goes on, held at the end of the range.
    Move(8, 500);
    EXPECT_EQ(m_Bar->GetValue(), 80.0f);
    Up(8, 500);
    // Two sounds for the whole drag of one press, two moves and one release.
    EXPECT_EQ(m_Sounds.Names, (std::vector<std::string>{"drag", "drag"}));
    Move(8, 20); // no longer dragging
    EXPECT_EQ(m_Bar->GetValue(), 80.0f);

    // A thumb as long as the track ignores drags.
    m_Bar->SetPageSize(100);
    m_Bar->SetValue(0);
    Down(8, 20);
    Move(8, 100);
    EXPECT_EQ(m_Bar->GetValue(), 0.0f);
    Up(8, 100);
}

} // namespace
} // namespace kt::gui
