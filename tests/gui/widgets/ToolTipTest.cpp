// Tool tips: the carrier counts game time from the pointer's first move inside and asks
// the topmost window for the bubble.
#include "core/time/TimeSystem.h"
#include "gui/widgets/LabelWidget.h"
#include "gui/widgets/ToolTipHelperWidget.h"
#include "gui/layout/WidgetTemplate.h"
#include "tests/gui/WindowTestSupport.h"

#include <gtest/gtest.h>

namespace kt::gui {
namespace {

using testing::Text;

// A 400 x 300 window at (100, 50) with a tool tip on a 100 x 40 widget at (20, 30); game
// time on a clock the test moves.
class ToolTips : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::CTimeSystem::Instance().SetClockSource([this] { return m_Now; });
        core::CTimeSystem::Instance().Update();
        m_Start = core::CTimeSystem::Instance().GetTime();
        SetTime(1000); // never 0, which means "not counting" to the carrier
        const core::CSettingsGroupPtr settings = testing::ParseSettings(
            {R"(<GUI><window id="w" window_template="t" x="100" y="50" width="400" height="300">
                  <probe_widget id="p" x="20" y="30" width="100" height="40" abs_pos="true" tool_tip_text="hint"/>
                </window></GUI>)",
             R"(<GUITemplates><window_template id="t" label_template="tip"/><label_template id="tip"/></GUITemplates>)"});
        testing::RegisterProbeKind();
        RegisterStandardWidgets();
        ASSERT_TRUE(LoadWindowDescription(*m_Window, *settings, "w"));
        m_Label = m_Window->GetToolTipLabel();
        ASSERT_NE(m_Label, nullptr);
        m_Label->SetInsets(10, 10, 0, 0); // no font: 20 wide
        testing::Probe(*m_Window, "p")->Takes = false;
    }
    void TearDown() override { core::CTimeSystem::Instance().SetClockSource(nullptr); }

    // Game time from the start of the test.
    void SetTime(int ms)
    {
        m_Now = ms;
        core::CTimeSystem::Instance().Update();
        ASSERT_EQ(core::CTimeSystem::Instance().GetTime() - m_Start, ms);
    }
    void Move(int x, int y)
    {
        m_Window->OnMouseMove({x, y}, 0, false);
        m_Window->OnMouseMove({x, y}, 0, true);
    }
    bool Shown() const { return !(m_Label->GetFlags() & WidgetHidden); }

    double m_Now = 0;
    int m_Start = 0;
    CWindowPtr m_Window{new CWindow()};
    CLabelWidget* m_Label = nullptr;
};

TEST_F(ToolTips, BubbleShowsAfterTheRestBelowTheLatestPointer)
{
    Move(30, 40); // enters at 1000
    SetTime(1300);
    Move(50, 45); // moving inside does not restart the count
    SetTime(1500);
    m_Window->UpdateTree();
    EXPECT_FALSE(Shown());
    SetTime(1501);
    m_Window->UpdateTree();
    ASSERT_TRUE(Shown());
    EXPECT_EQ(m_Label->GetText(), u"hint");
    // Centred on the pointer, 30 below it, in window coordinates.
    EXPECT_EQ(Text(m_Label->GetPosition()), "40,75");

    Move(300, 200); // leaving hides it
    EXPECT_FALSE(Shown());
    SetTime(3000);
    m_Window->UpdateTree();
    EXPECT_FALSE(Shown());
}

TEST_F(ToolTips, LeavingEarlyShowsNothingAndPausedTimeStandsStill)
{
    Move(30, 40);
    SetTime(1400);
    Move(300, 200);
    SetTime(2000);
    m_Window->UpdateTree();
    EXPECT_FALSE(Shown());

    Move(30, 40); // counts from 2000
    // While the game is paused (inactive) no frame runs; the pause is skipped after.
    core::CTimeSystem::Instance().SetPaused(true);
    m_Now += 3000;
    core::CTimeSystem::Instance().SetPaused(false);
    m_Now += 400;
    core::CTimeSystem::Instance().Update();
    m_Window->UpdateTree();
    EXPECT_FALSE(Shown());
    m_Now += 101;
    core::CTimeSystem::Instance().Update();
    m_Window->UpdateTree();
    EXPECT_TRUE(Shown());
}

TEST_F(ToolTips, OnlyTheTopmostWindowShowsTips)
{
    const CWindowPtr dialog(new CWindow());
    m_Window->ShowModal(dialog);
    // The modal window takes the input; the carrier still hears the time pass.
    auto* carrier = dynamic_cast<CToolTipHelperWidget*>(testing::Probe(*m_Window, "p")->GetChildren()[0].get());
    ASSERT_NE(carrier, nullptr);
    carrier->OnMouseMove({5, 5}, 0, false);
    SetTime(1600);
    carrier->OnUpdate();
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(carrier->IsShown()); // no bubble until the pointer leaves and enters again
}

TEST_F(ToolTips, BubbleGoesWhenADialogOpensOverItsWindow)
{
    Move(30, 40);
    SetTime(1600);
    m_Window->UpdateTree();
    ASSERT_TRUE(Shown());
    // The dialog takes every move from now on: the leaving move never reaches the carrier.
    m_Window->ShowModal(CWindowPtr(new CWindow()));
    m_Window->UpdateTree();
    EXPECT_FALSE(Shown());
}

} // namespace
} // namespace kt::gui
