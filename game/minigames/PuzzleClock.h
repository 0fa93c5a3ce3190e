#pragma once
// The frame time the puzzles run on: the game's own, or the frames the host gives a
// puzzle at once when it finishes one left in its pause after a solve.

namespace game {

// The root time group's last frame time in ms, so that a paused game stops the puzzles;
// a finishing frame while a pending solve is finished at once.
int PuzzleFrameTime();

// While one lives, the puzzles run on finishing frames.
class CFinishingFrames {
public:
    // A finishing frame (ms), and the most frames' time a finish runs: far past the
    // longest pause a puzzle reads.
    static constexpr int kFrameMs = 16;
    static constexpr int kLimitMs = 120000;

    CFinishingFrames();
    ~CFinishingFrames();
    CFinishingFrames(const CFinishingFrames&) = delete;
    CFinishingFrames& operator=(const CFinishingFrames&) = delete;
};

} // namespace game
