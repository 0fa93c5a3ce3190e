// Sliders ("value_changed") and check boxes ("check_changed", the fade, the grey look).
#include "core/time/TimeSystem.h"
#include "graphics/Renderer.h"
#include "gui/widgets/CheckboxWidget.h"
#include "gui/widgets/ImageWidget.h"
#include "gui/widgets/LabelWidget.h"
#include "gui/widgets/SliderWidget.h"
#include "gui/layout/WidgetTemplate.h"
#include "tests/gui/WidgetPictures.h"
#include "tests/gui/WindowTestSupport.h"
#include "tests/support/RecordingSoundPort.h"

#include <gtest/gtest.h>

namespace kt::gui {
namespace {

using testing::Text;
using Lines = std::vector<std::string>;

// Checks how sliders and check boxes turn XML and pointer input into values, events, sounds and
// looks. Load puts one widget and its templates into a window under the root and returns the
// widget with the id "x", so the XML of each test uses that id. Down, Move and Up send pointer
// input through the root, whose events are drained with TakeNames, while the sound port records
// names for the whole test. The fade test also swaps the clock of the global time system and has
// to hand it back.
class FormWidgets : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Pictures.IsReady());
        RegisterStandardWidgets();
    }

    // Returns null when the description does not load, so callers check the result first. The cast
    // is unchecked: T has to match the widget in the XML. The root owns what is returned.
    template <typename T>
    T* Load(const std::string& widget, const std::string& templates)
    {
        const core::CSettingsGroupPtr settings = testing::ParseSettings(
            {"<GUI><window id=\"w\">" + widget + "</window></GUI>", "<GUITemplates>" + templates + "</GUITemplates>"});
        if (!LoadWindowDescription(*m_Root, *settings, "w"))
            return nullptr;
        return static_cast<T*>(m_Root->FindChild("x", false).get());
    }
    // As the desktop delivers: both passes.
    void Down(int x, int y)
    {
        m_Root->OnMouseDown({x, y}, 0, 0, false);
        m_Root->OnMouseDown({x, y}, 0, 0, true);
    }
    void Move(int x, int y)
    {
        m_Root->OnMouseMove({x, y}, 0, false);
        m_Root->OnMouseMove({x, y}, 0, true);
    }
    void Up(int x, int y)
    {
        m_Root->OnMouseUp({x, y}, 0, 0, false);
        m_Root->OnMouseUp({x, y}, 0, 0, true);
    }

    // Declared before the root and so destroyed after it, which keeps the pictures alive while
    // widgets still use them.
    testing::CWidgetPictures m_Pictures;
    testing::CTestRootPtr m_Root{new testing::CTestRoot()};
    kt::test::CRecordingSoundPort m_Sounds;
};

// A 200-wide slider: insets 10 each side and a 20-wide thumb give a run of 160.
const char* kSliderTemplate =
    R"(<slider_template id="s" slider_image="slide" thumb_image="knob" sound="tick">
         <named_object name="insets"><insets left="10" right="10"/></named_object></slider_template>)";

TEST_F(FormWidgets, SliderValueFromThePointer)
{
    auto* slider = Load<CSliderWidget>(R"(<slider_widget id="x" slider_template="s" width="200" value="0.25"
                                          abs_pos="true"/>)",
                                       kSliderTemplate);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(Text(slider->GetSize()), "200,30");
    EXPECT_EQ(slider->GetValue(), 0.25f);
    // The left inset plus a quarter of the run: 10 + 0.25 x 160 = 50.
    EXPECT_EQ(slider->GetThumb()->GetPosition().X, 50.0f);
    slider->SetSize(200, 5); // the height stays the pictures'
    EXPECT_EQ(Text(slider->GetSize()), "200,30");
    m_Root->TakeNames();

    // A value above 1 is cut to 1. The second argument decides whether the event is sent, as the
    // silent call below shows.
    slider->SetValue(1.7f, true);
    EXPECT_EQ(slider->GetValue(), 1.0f);
    EXPECT_EQ(m_Root->TakeNames(), (Lines{"value_changed"}));
    slider->SetValue(0.5f, false);
    EXPECT_EQ(m_Root->TakeNames(), Lines{});

    // A press on the thumb (at 90 .. 110) does not move it; the first move does.
    Down(95, 15);
    EXPECT_EQ(slider->GetValue(), 0.5f);
    // The sound belongs to taking the thumb, not to a change of value, which is still 0.5.
    EXPECT_EQ(m_Sounds.Names, (Lines{"tick"}));
    Move(60, 15); // the thumb's centre follows: (60 - 10 - 10) / 160
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.25f);
    // Released outside: the drag ends at the clamped point, with the sound.
    Up(900, 300);
    EXPECT_EQ(slider->GetValue(), 1.0f);
    EXPECT_EQ(m_Sounds.Names, (Lines{"tick", "tick"}));
    // The release has ended the drag, so a later move leaves the value alone.
    Move(20, 15);
    EXPECT_EQ(slider->GetValue(), 1.0f);
    // A click on the track jumps there.
    Down(20, 15);
    // The pointer marks the thumb's centre, and 20 is the left inset plus half the thumb, the
    // lowest place it can have.
    EXPECT_EQ(slider->GetValue(), 0.0f);
    Up(20, 15);
}

TEST_F(FormWidgets, SliderWithoutARunAlwaysGivesZero)
{
    // 100 wide, insets of 40 each side, a 20-wide thumb: no run left.
    auto* slider = Load<CSliderWidget>(R"(<slider_widget id="x" slider_template="z" abs_pos="true"/>)",
                                       R"(<slider_template id="z" slider_image="slide" thumb_image="knob">
                                            <named_object name="insets"><insets left="40" right="40"/></named_object>
                                          </slider_template>)");
    ASSERT_NE(slider, nullptr);
    slider->SetValue(1.0f, false);
    // The pointer's place would be (90 - 40 - 10) / 0 here, so the value has to be fixed at 0
    // instead of being divided out.
    Down(90, 15);
    EXPECT_EQ(slider->GetValue(), 0.0f);
    Up(90, 15);
}

// Template "c" has the grey pictures, the sounds and an indent but no fade. Template "f" fades its
// check over 250 ms and puts the text on the left.
const char* kCheckboxTemplate =
    R"(<checkbox_template id="c" box_image="box" check_image="check" gray_box_image="gbox" gray_check_image="gcheck"
         indent="5" sound_on_check="check" sound_on_check_true="on" sound_on_check_false="off"/>
       <checkbox_template id="f" box_image="box" check_image="check" check_time="250" text_loc="left"/>)";

TEST_F(FormWidgets, CheckboxTogglesWithEventsAndSounds)
{
    auto* box = Load<CCheckboxWidget>(R"(<checkbox_widget id="x" checkbox_template="c" abs_pos="true"/>)",
                                      kCheckboxTemplate);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->IsChecked());
    EXPECT_EQ(box->GetLabel()->GetPosition().X, 25.0f); // no "text_loc": right of the box and the indent
    EXPECT_EQ(Text(box->GetCheck()->GetPosition()), "5,5");
    m_Root->TakeNames();
    // The press alone toggles, with no release between the two, and although it arrives in two
    // passes it toggles once.
    Down(3, 3);
    EXPECT_TRUE(box->IsChecked());
    Down(3, 3);
    EXPECT_FALSE(box->IsChecked());
    EXPECT_EQ(m_Root->TakeNames(), (Lines{"check_changed", "check_changed"}));
    // Each toggle plays the common sound first and then the one for the new state.
    EXPECT_EQ(m_Sounds.Names, (Lines{"check", "on", "check", "off"}));

    Move(3, 3);
    // A second move inside sends nothing; only entering and leaving do.
    Move(3, 4);
    Move(300, 300);
    EXPECT_EQ(m_Root->TakeNames(), (Lines{"overed", "lost_over"}));
}

TEST_F(FormWidgets, CheckedIsTrueOnlyForTheExactValue)
{
    // The comparison minds the case, so "TRUE" loads as unchecked without failing the load.
    auto* upper = Load<CCheckboxWidget>(R"(<checkbox_widget id="x" checkbox_template="c" checked="TRUE"/>)",
                                        kCheckboxTemplate);
    ASSERT_NE(upper, nullptr);
    EXPECT_FALSE(upper->IsChecked());
    // Both descriptions use the id "x", so a new root makes sure that the second search cannot
    // find the first widget. From here on upper must not be used.
    m_Root = new testing::CTestRoot();
    auto* exact = Load<CCheckboxWidget>(R"(<checkbox_widget id="x" checkbox_template="c" checked="true"/>)",
                                        kCheckboxTemplate);
    ASSERT_NE(exact, nullptr);
    EXPECT_TRUE(exact->IsChecked());
}

TEST_F(FormWidgets, DisabledCheckboxShowsItsGreyBoxAtTheNextDraw)
{
    auto* box = Load<CCheckboxWidget>(R"(<checkbox_widget id="x" checkbox_template="c" abs_pos="true"/>)",
                                      kCheckboxTemplate);
    ASSERT_NE(box, nullptr);
    graphics::CRenderer renderer;
    // Setting the flag is not what this test looks at: the boxes are compared only after a draw,
    // which is where the swap has to be done.
    box->AddFlags(WidgetDisabled);
    m_Root->RenderWidget(renderer);
    EXPECT_FALSE(box->GetGreyBox()->GetFlags() & WidgetHidden);
    EXPECT_TRUE(box->GetBox()->GetFlags() & WidgetHidden);
    box->ClearFlags(WidgetDisabled);
    m_Root->RenderWidget(renderer);
    EXPECT_FALSE(box->GetBox()->GetFlags() & WidgetHidden);
    EXPECT_TRUE(box->GetGreyBox()->GetFlags() & WidgetHidden);
}

TEST_F(FormWidgets, CheckFadesInAndBackFromWhereItWas)
{
    double now = 0;
    core::CTimeSystem& time = core::CTimeSystem::Instance();
    // The lambda refers to the local variable now, so the clock source has to be taken out again
    // before this test returns.
    time.SetClockSource([&now] { return now; });
    auto* box = Load<CCheckboxWidget>(R"(<checkbox_widget id="x" checkbox_template="f" abs_pos="true"/>)",
                                      kCheckboxTemplate);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetBox()->GetPosition().X, box->GetLabel()->GetSize().X); // text left of the box
    // The clock moves first, then the time system reads it, then the tree updates, so the alpha
    // returned belongs to the new time.
    const auto step = [&](int ms) {
        now += ms;
        time.Update();
        m_Root->UpdateTree();
        return box->GetCheck()->GetColor().A;
    };
    // A step of 0 brings the time system onto the new clock before any time is measured.
    step(0);
    EXPECT_EQ(step(10), 0);
    box->SetChecked(true, false);
    // Half of the 250 ms gives 127.5, which is cut to 127.
    EXPECT_EQ(step(125), 127);
    EXPECT_EQ(step(200), 255); // held at the end
    box->SetChecked(false, false);
    // Fading out starts from full: 200 of 250 ms are left, and 255 x 200 / 250 = 204.
    EXPECT_EQ(step(50), 204);
    box->SetChecked(true, false); // back up from where it was
    // Continues from those 200 ms: 225 / 250 x 255 = 229.5, cut to 229. A restart from zero would
    // give 25.
    EXPECT_EQ(step(25), 229);
    // The time system is shared by the whole process, so the source is taken out here for the
    // tests that follow.
    time.SetClockSource(nullptr);
}

} // namespace
} // namespace kt::gui
