/*
 * Keeps nested messages in a fixed array used as a stack.
 */
#include "app/MessageRecords.h"

namespace kt::core {

bool CMessageRecords::Push(const platform::WindowMessage& message)
{
    if (m_Depth == kCapacity)
        return false;
    m_Records[m_Depth++] = message;
    return true;
}

void CMessageRecords::Pop()
{
    if (m_Depth > 0)
        --m_Depth;
}

platform::WindowMessage& CMessageRecords::Current()
{
    if (m_Depth == 0) {
        // Reset at each call, so nothing a caller wrote into the blank lingers.
        m_Blank = platform::WindowMessage();
        return m_Blank;
    }
    return m_Records[m_Depth - 1];
}

} // namespace kt::core
