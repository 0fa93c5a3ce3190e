#include "app/ManagerFullscreenWatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kt::core {
namespace {

// One step: the game asks for a mode ('a'), or the manager is seen showing one ('s'),
// with the mode the game is then to take (none, window or full).
struct SStep {
    char Kind;
    bool Fullscreen;
    std::optional<bool> Taken;
};
constexpr bool kWindow = false;
constexpr bool kFull = true;

SStep Ask(bool fullscreen)
{
    return {'a', fullscreen, std::nullopt};
}
SStep See(bool fullscreen, std::optional<bool> taken = std::nullopt)
{
    return {'s', fullscreen, taken};
}

TEST(ManagerFullscreenWatchTest, TakesOnlyWhatTheManagerDidByItself)
{
    struct Case {
        const char* Name;
        std::vector<SStep> Steps;
    };
    const Case cases[] = {
        {"nothing asked yet", {See(kFull), See(kWindow)}},
        {"the game's switch carried out some looks later",
         {Ask(kWindow), See(kWindow), Ask(kFull), See(kWindow), See(kWindow), See(kFull), See(kFull)}},
        {"the manager's own key to full screen, taken once",
         {Ask(kWindow), See(kWindow), See(kFull, kFull), See(kFull)}},
        {"the manager's own key back to a window",
         {Ask(kFull), See(kFull), See(kWindow, kWindow), See(kWindow)}},
        {"the game follows the manager, and the manager switches back",
         {Ask(kWindow), See(kWindow), See(kFull, kFull), Ask(kFull), See(kFull), See(kWindow, kWindow)}},
        {"the manager switches back before the game looks again after following it",
         {Ask(kWindow), See(kWindow), See(kFull, kFull), Ask(kFull), See(kWindow, kWindow), See(kWindow)}},
        {"full screen asked again while shown", {Ask(kFull), See(kFull), Ask(kFull), See(kWindow, kWindow)}},
        {"two switches of the game's on their way: the first one's state is no choice",
         {Ask(kFull), See(kFull), Ask(kWindow), Ask(kFull), See(kWindow), See(kFull), See(kWindow, kWindow)}},
        {"a switch asked before the manager showed the last one",
         {Ask(kWindow), Ask(kFull), See(kWindow), See(kWindow), See(kFull), See(kWindow, kWindow)}},
        {"a request the manager never carries out", {Ask(kWindow), See(kWindow), Ask(kFull), See(kWindow), See(kWindow)}},
    };
    for (const Case& c : cases) {
        CManagerFullscreenWatch watch;
        for (size_t i = 0; i < c.Steps.size(); ++i) {
            const SStep& step = c.Steps[i];
            if (step.Kind == 'a') {
                watch.Ask(step.Fullscreen);
                continue;
            }
            EXPECT_EQ(watch.See(step.Fullscreen), step.Taken) << c.Name << ", step " << i;
        }
    }
}

} // namespace
} // namespace kt::core
