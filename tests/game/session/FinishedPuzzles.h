#pragma once
// The puzzles a player skipped or solved, and whether each is complete as the player is
// left with it: its block done, and the rule that waits on it alone (the close-up closed,
// the door's mark shown) carried out, with what it shows shown. A puzzle skipped but
// never completed keeps its door dark and is left undone for good.
#include <string>
#include <vector>

namespace qe {
class CSceneObject;
}

namespace qe::scripts {
class CAutoActionBlock;
class CMinigameBlock;
}

namespace game {
class CGameWindow;
}

namespace game::test {

class CFinishedPuzzles {
public:
    // Every mini-game of the window that is skipped or solved now, or solved by the
    // player and in its pause before it reports it; once a frame catches each (a skipped
    // one stays skipped until its block is done, and a pause lasts longer than a frame).
    void Note(CGameWindow& window);
    // Each noted puzzle that is not complete, a line each saying what is missing; empty
    // when all are complete. The blocks live as long as the window (a level that ended is
    // kept beside the next).
    std::string Incomplete() const;
    // The noted puzzles' names, for a run's summary.
    std::string Names() const;

private:
    struct SPuzzle {
        std::string Name;
        const qe::scripts::CMinigameBlock* Block = nullptr;
        // The rules waiting on this block alone, and the objects they show.
        std::vector<const qe::scripts::CAutoActionBlock*> Rules;
        std::vector<std::string> MarkPaths;
        std::vector<const qe::CSceneObject*> Marks;
    };
    std::vector<SPuzzle> m_Puzzles;
};

} // namespace game::test
