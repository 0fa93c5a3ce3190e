#pragma once
// One reading of a mini-game's arguments, shared by the puzzle's own start and by the
// needs the quest tool checks: what the puzzle takes from them, and each fault found on
// the way, named by the argument it lies in.
#include "game/minigames/needs/MinigameNeeds.h"

#include <string>
#include <vector>

namespace game::needs {

class CArgumentReading {
public:
    explicit CArgumentReading(const SParameterList& parameters) : m_Parameters(parameters) {}

    const SParameterList& Parameters() const { return m_Parameters; }
    // A whole decimal number within [low, high]: text is the value of the argument at index,
    // or a word of it. Anything else is a fault of that argument (the game logs it as a "bad
    // value") and value stays.
    bool Number(size_t index, const std::string& text, int low, int high, int& value);
    // The same for a number taken from the argument's name ("3" of "3_links").
    bool NameNumber(size_t index, const std::string& text, int low, int high, int& value);
    // Why the arguments leave nothing to solve; parameter is the index of the argument at
    // fault, -1 for the arguments as a whole.
    void Fault(const std::string& text, int parameter = -1);
    const std::vector<SArgumentFault>& Faults() const { return m_Faults; }
    // What the puzzle's start logs about arguments it reads short or long, where the
    // puzzle is played all the same.
    void Remark(const std::string& text) { m_Remarks.push_back(text); }
    const std::vector<std::string>& Remarks() const { return m_Remarks; }

private:
    bool Read(size_t index, const std::string& text, int low, int high, int& value, bool ofName);

    const SParameterList& m_Parameters;
    std::vector<SArgumentFault> m_Faults;
    std::vector<std::string> m_Remarks;
};

} // namespace game::needs
