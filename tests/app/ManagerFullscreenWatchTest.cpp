/*
 * Runs CManagerFullscreenWatch through scripted requests, looks at the screen and passing time,
 * and checks which mode, if there is one, the game must take after a look. The first test plays a
 * table of cases, each on a fresh watch: requests go to Ask, time steps only move a local tick
 * count, and looks go to See, whose result is compared. The ticks are handed to See, so nothing
 * sleeps. The second test calls the watch directly, since the returned mode alone can't tell a
 * refusal from the manager's own switch.
 */
#include "app/ManagerFullscreenWatch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace kt::core {
namespace {

// One step: the game asks for a mode ('a'); the screen is seen ('s') covered by the
// window or not, with the manager's state (none where it tells none), and the mode the
// game is then to take (none, window or full); or the manager's time to answer passes
// ('t').
struct SStep {
    char Kind;
    // The mode asked for in an 'a' step, whether the window covers the screen in an 's' step; a
    // 't' step doesn't read it.
    bool Fullscreen;
    std::optional<bool> Stated;
    // Empty demands that See return nothing, so a mode taken too early or a second time fails the
    // case.
    std::optional<bool> Taken;
};
constexpr bool kWindow = false;
constexpr bool kFull = true;
const std::optional<bool> kNoState;
const SStep kTimePasses{'t', false, std::nullopt, std::nullopt};

SStep Ask(bool fullscreen)
{
    return {'a', fullscreen, std::nullopt, std::nullopt};
}
// The screen shows the window covering it, or not; a manager's state that agrees.
SStep See(bool covers, std::optional<bool> taken = std::nullopt)
{
    return {'s', covers, covers, taken};
}
SStep SeeStated(bool covers, std::optional<bool> stated, std::optional<bool> taken = std::nullopt)
{
    return {'s', covers, stated, taken};
}

TEST(ManagerFullscreenWatchTest, TakesWhatTheScreenShows)
{
    struct Case {
        const char* Name;
        std::vector<SStep> Steps;
    };
    // Traced for the refused full screen: the look after Ask(kFull) still shows a window and
    // starts the time to answer, so nothing is taken; kAnswerMs later the window is still there,
    // so kWindow is taken; the next look takes nothing, because a refusal is told once.
    const Case cases[] = {
        {"the game's switch carried out some looks later",
         {Ask(kWindow), See(kWindow), Ask(kFull), See(kWindow), See(kWindow), See(kFull), See(kFull)}},
        {"the manager's own key to full screen, taken once",
         {Ask(kWindow), See(kWindow), See(kFull, kFull), See(kFull)}},
        {"the manager's own key back to a window",
         {Ask(kFull), See(kFull), See(kWindow, kWindow), See(kWindow)}},
        {"the game follows the manager, and the manager switches back",
         {Ask(kWindow), See(kWindow), See(kFull, kFull), Ask(kFull), See(kFull), See(kWindow, kWindow)}},
        {"full screen asked again while shown: the manager's key at once after it is its own",
         {Ask(kFull), See(kFull), Ask(kFull), SeeStated(kWindow, kWindow, kWindow)}},
        {"two switches of the game's on their way: the first one's screen is no choice",
         {Ask(kFull), See(kFull), Ask(kWindow), Ask(kFull), See(kWindow), See(kFull), See(kWindow, kWindow)}},
        {"a switch not carried out yet", {Ask(kWindow), See(kWindow), Ask(kFull), See(kWindow), See(kWindow)}},
        {"full screen never carried out: refused, a window taken",
         {Ask(kWindow), See(kWindow), Ask(kFull), See(kWindow), kTimePasses, See(kWindow, kWindow), See(kWindow)}},
        {"a refused switch carried out late: the manager's own",
         {Ask(kWindow), See(kWindow), Ask(kFull), See(kWindow), kTimePasses, See(kWindow, kWindow), Ask(kWindow),
          See(kWindow), See(kFull, kFull)}},
        {"the time to answer counts from the first look: a slow start refuses nothing",
         {Ask(kFull), kTimePasses, kTimePasses, See(kWindow), See(kWindow), See(kFull)}},
        {"a switch carried out in time is never refused",
         {Ask(kWindow), See(kWindow), Ask(kFull), See(kFull), kTimePasses, See(kFull)}},
        {"a window the manager keeps covering the screen: full screen taken",
         {Ask(kFull), See(kFull), Ask(kWindow), See(kFull), kTimePasses, See(kFull, kFull)}},
        {"time passed before the request counts for nothing",
         {Ask(kWindow), See(kWindow), kTimePasses, Ask(kFull), See(kWindow), See(kFull)}},
        {"a manager with no full screen of its own: its refusal, by the screen alone",
         {Ask(kWindow), SeeStated(kWindow, kNoState), Ask(kFull), SeeStated(kWindow, kNoState), kTimePasses,
          SeeStated(kWindow, kNoState, kWindow)}},
        {"the manager's state turned to full screen: its request, taken before the screen shows it",
         {Ask(kWindow), See(kWindow), SeeStated(kWindow, kFull, kFull), Ask(kFull), SeeStated(kWindow, kFull),
          SeeStated(kFull, kFull)}},
        {"the manager's own full screen that never covers the screen: refused whole",
         {Ask(kWindow), See(kWindow), SeeStated(kWindow, kFull, kFull), Ask(kFull), SeeStated(kWindow, kFull),
          kTimePasses, SeeStated(kWindow, kFull, kWindow), Ask(kWindow), SeeStated(kWindow, kFull),
          kTimePasses, SeeStated(kWindow, kFull), SeeStated(kWindow, kWindow)}},
        {"the manager's own key, and back before the screen showed the first: both taken",
         {Ask(kWindow), See(kWindow), SeeStated(kWindow, kFull, kFull), Ask(kFull), SeeStated(kWindow, kWindow, kWindow),
          See(kWindow)}},
        {"the state of the game's own switch asks nothing",
         {Ask(kWindow), See(kWindow), Ask(kFull), SeeStated(kWindow, kFull), See(kFull), Ask(kWindow),
          SeeStated(kFull, kWindow), See(kWindow)}},
    };
    for (const Case& c : cases) {
        CManagerFullscreenWatch watch;
        // 0xFFFFF000 is 4096 ticks short of 0, so a case whose time steps add up to that much
        // crosses the wrap, where comparing ticks directly instead of by their unsigned difference
        // would fail.
        uint32_t now = 0xFFFFF000u; // the tick count wraps on the way
        for (size_t i = 0; i < c.Steps.size(); ++i) {
            const SStep& step = c.Steps[i];
            if (step.Kind == 't') {
                // Adds exactly the limit, so the look that follows also pins that an elapsed time
                // equal to kAnswerMs already counts as passed.
                now += CManagerFullscreenWatch::kAnswerMs;
            } else if (step.Kind == 'a') {
                // A request carries no tick; the watch learns the time only from the next See.
                watch.Ask(step.Fullscreen);
            } else {
                EXPECT_EQ(watch.See(step.Fullscreen, step.Stated, now), step.Taken) << c.Name << ", step " << i;
            }
        }
    }
}

TEST(ManagerFullscreenWatchTest, TellsARefusalFromTheManagersOwnSwitch)
{
    CManagerFullscreenWatch watch;
    watch.Ask(kWindow);
    EXPECT_EQ(watch.See(kWindow, kWindow, 10), std::nullopt);
    EXPECT_EQ(watch.See(kFull, kFull, 20), std::optional<bool>(kFull));
    EXPECT_FALSE(watch.Refused());
    watch.Ask(kWindow);
    // The first look after the request starts the time to answer at tick 30, so full screen is no
    // refusal yet.
    EXPECT_EQ(watch.See(kFull, kFull, 30), std::nullopt);
    // The same kFull as at tick 20, now because the window asked for never came; Refused is what
    // tells the two apart.
    EXPECT_EQ(watch.See(kFull, kFull, 30 + CManagerFullscreenWatch::kAnswerMs), std::optional<bool>(kFull));
    EXPECT_TRUE(watch.Refused());
}

} // namespace
} // namespace kt::core
