/*
 * Builds the replay text line by line and, under AddressSanitizer, has the most recently made
 * record, while it lives, printed as the process dies.
 */
#include "tests/game/session/RecordedInput.h"

#include <unistd.h>

#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace game::test {

namespace {

// The one told when a sanitizer ends the process.
const CRecordedInput* g_Told = nullptr;

void WriteAll(const std::string& text)
{
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t now = ::write(STDERR_FILENO, text.data() + written, text.size() - written);
        if (now <= 0)
            return;
        // A write may take only part of the text; the next starts after it.
        written += static_cast<size_t>(now);
    }
}

#if defined(__SANITIZE_ADDRESS__)
void TellAtDeath()
{
    if (g_Told)
        WriteAll("\nThe sanitizer's report above ended this run; its input so far:\n" + g_Told->GetText());
}
#endif

} // namespace

CRecordedInput::CRecordedInput(std::string heading) : m_Heading(std::move(heading))
{
    g_Told = this;
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(TellAtDeath);
#endif
}

CRecordedInput::~CRecordedInput()
{
    // A newer record may have taken the pointer over, and must stay the one told.
    if (g_Told == this)
        g_Told = nullptr;
}

void CRecordedInput::Add(int time, const char* kind, const kt::core::CPoint& point)
{
    // At 500 ms a move gives "500 move 10 20", a press "500 down 10 20 left".
    m_Lines += std::to_string(time) + " " + kind + " " + std::to_string(point.X) + " " + std::to_string(point.Y);
    m_Lines += std::string(kind) == "move" ? "\n" : " left\n";
    ++m_Inputs;
}

void CRecordedInput::Note(const std::string& comment)
{
    // Keep the comment to one line: only its start gets the "#".
    m_Lines += "# " + comment + "\n";
}

} // namespace game::test
