// Fades and start rules on a game clock the test drives.
#include "core/time/TimeGroup.h"
#include "core/time/TimeSystem.h"
#include "sound/Sound.h"

#include <gtest/gtest.h>

namespace kt::sound {
namespace {

class DrivenClockTest : public ::testing::Test {
protected:
    // The time system starts 20 ms behind its clock; from the first update on it keeps step.
    void SetUp() override { Advance(20); }
    void Advance(double ms)
    {
        m_Now += ms;
        m_Time.Update();
    }
    double m_Now = 0;
    core::CTimeSystem m_Time{[this] { return m_Now; }};
    core::CTimeGroup* m_Group = m_Time.CreateGroup("AudioManager");
};

TEST_F(DrivenClockTest, AFadeAppliesExactlyItsChangeOverItsTime)
{
    const struct {
        float duration, delay;
        std::vector<std::pair<double, float>> steps; // advance, expected step
    } cases[] = {
        {1000, 0, {{500, 50}, {250, 25}, {1000, 25}, {100, 0}}},
        {1000, 500, {{400, 0}, {100, 0}, {500, 50}, {600, 50}}},
        // No duration but a delay: all of it once the delay has passed.
        {0, 300, {{200, 0}, {100, 100}, {100, 0}}},
    };
    for (const auto& c : cases) {
        CFade fade(m_Group, 100, c.duration, c.delay);
        EXPECT_FALSE(fade.IsIdle());
        float sum = 0;
        for (const auto& [advance, expected] : c.steps) {
            Advance(advance);
            const float step = fade.Step();
            EXPECT_NEAR(step, expected, 0.01f) << c.duration << "/" << c.delay << " at " << m_Now;
            sum += step;
        }
        EXPECT_TRUE(fade.IsFinished());
        EXPECT_FLOAT_EQ(sum, 100);
    }
    EXPECT_TRUE(CFade().IsIdle());
}

TEST_F(DrivenClockTest, APausedFadeStandsStill)
{
    CFade fade(m_Group, -80, 1000, 0);
    Advance(500);
    EXPECT_NEAR(fade.Step(), -40, 0.01f);
    m_Group->SetPaused(true);
    Advance(2000);
    EXPECT_FLOAT_EQ(fade.Step(), 0);
    m_Group->SetPaused(false);
    Advance(250);
    EXPECT_NEAR(fade.Step(), -20, 0.01f);
    // Copies run on a clock of their own.
    CFade copy = fade;
    fade.SetPaused(true);
    Advance(250);
    EXPECT_FLOAT_EQ(fade.Step(), 0);
    EXPECT_NEAR(copy.Step(), -20, 0.01f);
    EXPECT_TRUE(copy.IsFinished());
}

TEST_F(DrivenClockTest, ParametersClampAndKeep)
{
    CSoundType type(m_Group);
    type.SetRepeat(-5);
    EXPECT_EQ(type.GetRepeat(), -1);
    type.SetRepeat(-2);
    EXPECT_EQ(type.GetRepeat(), -1);
    type.SetPriority(-7);
    EXPECT_EQ(type.GetPriority(), 0);
    type.SetPriority(4);
    type.SetPriority(-2);
    EXPECT_EQ(type.GetPriority(), 4);
    type.SetVolume(180, 0, 0);
    EXPECT_FLOAT_EQ(type.GetVolume(), 100);
    type.ChangeVolume(-130, 0, 0);
    EXPECT_FLOAT_EQ(type.GetVolume(), 0);
    type.SetBalance(-3, 0, 0);
    EXPECT_FLOAT_EQ(type.GetBalance(), -1);
    type.SetBalance(-2, 0, 0); // keeps
    EXPECT_FLOAT_EQ(type.GetBalance(), -1);
    // A timed change on a type is only kept for later instances.
    type.SetVolume(50, 1000, 0);
    EXPECT_EQ(type.GetVolumeFadeCount(), 1u);
    EXPECT_FLOAT_EQ(type.GetVolume(), 0);
    EXPECT_FLOAT_EQ(type.GetSpeed(), 1.0f);
}

TEST_F(DrivenClockTest, StartsKeepToTheLimitAndTheDelay)
{
    CSoundType type(m_Group);
    type.SetFile("", 2, false);
    type.SetPlayDelay(300);
    Advance(10);
    EXPECT_TRUE(type.CanStart()); // never started: nothing to wait for
    type.CountStart();
    Advance(299);
    EXPECT_FALSE(type.CanStart());
    EXPECT_TRUE(type.CanStart(true)); // a paused copy coming back
    Advance(1);
    EXPECT_TRUE(type.CanStart());
    type.CountStart();
    Advance(1000);
    EXPECT_FALSE(type.CanStart()); // two play
    type.DecrementPlaying();
    EXPECT_TRUE(type.CanStart());
    type.DecrementPlaying();
    type.DecrementPlaying();
    EXPECT_EQ(type.GetPlaying(), 0);
}

TEST(EffectiveVolume, MasterGroupVolumeAndDucking)
{
    const struct {
        float master, group, volume, ducking;
        int expected;
    } table[] = {
        {50, 50, 100, 0, 25}, {33, 33, 100, 0, 10}, {70, 100, 100, 0, 70}, {100, 100, 50, -40, 30},
        {100, 100, 80, 50, 100}, {0, 100, 100, 0, 0}, {100, 100, 100, -300, 0},
    };
    for (const auto& row : table)
        EXPECT_EQ(ComputeEffectiveVolume(row.master, row.group, row.volume, row.ducking), row.expected)
            << row.master << " " << row.group << " " << row.volume << " " << row.ducking;
}

} // namespace
} // namespace kt::sound
