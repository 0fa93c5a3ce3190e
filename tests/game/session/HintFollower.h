#pragma once
// A player who does only what the hint shows: presses the hint button, clicks what
// glows (with the item whose cell glows on the pointer first), presses a puzzle's Skip
// once it is ready, and answers what waits for a click (the take-item card, the open
// notepad, a cutscene's skip text). It shows that the hint leads on from where it starts.
// In a puzzle with no Skip, which takes the hint away, it sets the puzzle by the clue drawn.
#include "core/math/Vector2.h"

#include <string>

namespace game {
class CGameWindow;
}

namespace game::test {

// What the follower's hands do at the game window, on the game clock.
class IPlayerHands {
public:
    virtual ~IPlayerHands() = default;
    // The pointer there, pressed and let go, as a player clicks; what: for the record.
    virtual void Click(const kt::core::CPoint& point, const std::string& what) = 0;
    virtual void MoveTo(const kt::core::CPoint& point) = 0;
    virtual void Wait(int ms) = 0;
    // A fault was met (an error logged, a save that does not load back): stop.
    virtual bool HasFailed() const = 0;
};

struct SFollowed {
    bool Ended = false;
    // The clicks the follower made.
    int Steps = 0;
    // Why it stopped short of the end.
    std::string Stuck;
};

// The level on screen followed to its end (the next level begins, or the game ends),
// within maxSteps clicks. Waiting with nothing to click may last as long as the longest
// charge in front of the player: the hint's recharge or the open puzzle's Skip, as the
// difficulty sets them, and a few seconds for fades and scripts.
SFollowed FollowHintToLevelEnd(CGameWindow& window, IPlayerHands& hands, int maxSteps);

// The level is over: the window moved on from levelName, or the last level is complete.
bool HasLevelEnded(CGameWindow& window, const std::string& levelName);

} // namespace game::test
