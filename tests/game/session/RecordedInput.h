#pragma once
// What a test's player did at the game window, kept as the lines of a replay script
// (ms of game time from the run's start, as `ktreplay write` reads them), each step's
// meaning as a "#" line before its input. A failing run tells them; so does a sanitizer
// that ends the process, which runs no failure message of the test's.
#include "core/math/Vector2.h"

#include <string>

namespace game::test {

class CRecordedInput {
public:
    // heading: what a reader needs to play the run again (its seed and start, say).
    explicit CRecordedInput(std::string heading);
    ~CRecordedInput();
    CRecordedInput(const CRecordedInput&) = delete;
    CRecordedInput& operator=(const CRecordedInput&) = delete;

    // kind: "move", "down" or "up" (the left button).
    void Add(int time, const char* kind, const kt::core::CPoint& point);
    void Note(const std::string& comment);
    int GetInputCount() const { return m_Inputs; }
    // The heading, then the lines.
    std::string GetText() const { return m_Heading + "\n" + m_Lines; }

private:
    std::string m_Heading;
    std::string m_Lines;
    int m_Inputs = 0;
};

} // namespace game::test
