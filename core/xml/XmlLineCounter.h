#pragma once
#include <algorithm>
#include <cstdint>

namespace kt::core {

// The line (from 1) of places in one text, met mostly in increasing order as a parse goes:
// each stretch of the text is counted once. A place outside the text has no line (0).
class CXmlLineCounter {
public:
    CXmlLineCounter(const char* text, uint32_t length) : m_Begin(text), m_End(text + length), m_Counted(text) {}

    int LineOf(const char* at)
    {
        if (!m_Begin || at < m_Begin || at > m_End)
            return 0;
        if (at < m_Counted) {
            m_Counted = m_Begin;
            m_Line = 1;
        }
        m_Line += static_cast<int>(std::count(m_Counted, at, '\n'));
        m_Counted = at;
        return m_Line;
    }

private:
    const char* m_Begin;
    const char* m_End;
    const char* m_Counted;
    int m_Line = 1;
};

} // namespace kt::core
