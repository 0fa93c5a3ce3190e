/*
 * Checks number arguments and collects faults instead of stopping at the first, so one reading can
 * report several. The parameter list is held by reference and must outlive the reading.
 */
#include "game/minigames/needs/ArgumentReading.h"

#include "game/minigames/needs/NeedsBuilder.h"

#include <climits>

namespace game::needs {

bool CArgumentReading::Number(size_t index, const std::string& text, int low, int high, int& value)
{
    return Read(index, text, low, high, value, false);
}

bool CArgumentReading::NameNumber(size_t index, const std::string& text, int low, int high, int& value)
{
    return Read(index, text, low, high, value, true);
}

bool CArgumentReading::Read(size_t index, const std::string& text, int low, int high, int& value, bool ofName)
{
    if (CNeedsBuilder::ToNumber(text, low, high, value))
        return true;
    // The index must be valid in the parameter list, as it is not checked here.
    const auto& [name, whole] = m_Parameters[index];
    SArgumentFault fault;
    fault.Parameter = static_cast<int>(index);
    fault.BadValue = true;
    fault.Value = text;
    // In the words of the game's log line, with the whole value when the text is a word of it.
    const std::string range =
        low == INT_MIN && high == INT_MAX ? "" : " " + std::to_string(low) + " to " + std::to_string(high);
    // The whole value is quoted only when it adds something: for "12" out of "3 12" with limits 1
    // to 11 the text ends in ("3 12"), where it reads a whole number 1 to 11.
    fault.Text = "bad value '" + text + "' for parameter '" + name + "'" + (ofName || text == whole ? "" : " (\"" + whole + "\")") +
                 ", where it reads a whole number" + range;
    m_Faults.push_back(fault);
    return false;
}

void CArgumentReading::Fault(const std::string& text, int parameter)
{
    SArgumentFault fault;
    fault.Text = text;
    fault.Parameter = parameter;
    m_Faults.push_back(fault);
}

} // namespace game::needs
