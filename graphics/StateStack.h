#pragma once
#include "core/diag/Log.h"

#include <array>

namespace kt::graphics {

// One of the render state's stacks: at most 32 entries. A push beyond the depth is
// refused (and logged once) but remembered, so the matching pop does not take an entry
// that belongs to an outer level; a pop at the lowest entry is refused.
template <typename T>
class CStateStack {
public:
    static constexpr int Depth = 32;

    explicit CStateStack(const char* name, int lowest = 0) : m_Name(name), m_Lowest(lowest) {}

    // Back to no entries at all.
    void Clear()
    {
        m_Top = -1;
        m_Overflow = 0;
    }
    // Back to the single base entry.
    void Reset(const T& base)
    {
        m_Entries[0] = base;
        m_Top = 0;
        m_Overflow = 0;
    }
    bool IsEmpty() const { return m_Top < 0; }
    int Size() const { return m_Top + 1; }
    T& Top() { return m_Entries[m_Top]; }
    const T& Top() const { return m_Entries[m_Top]; }

    // Copies the top entry one place up.
    bool Push()
    {
        if (IsEmpty())
            return Refuse("push onto an empty stack");
        return PushValue(m_Entries[m_Top]);
    }
    bool PushValue(const T& value)
    {
        if (m_Top + 1 >= Depth) {
            ++m_Overflow;
            return Refuse("push beyond 32 entries");
        }
        m_Entries[++m_Top] = value;
        return true;
    }
    bool Pop()
    {
        if (m_Overflow > 0) {
            --m_Overflow;
            return true;
        }
        if (m_Top <= m_Lowest)
            return Refuse("pop below the base entry");
        --m_Top;
        return true;
    }

private:
    bool Refuse(const char* what)
    {
        if (!m_Reported) {
            m_Reported = true;
            core::CLog::Instance().Print("renderer", core::LogError, "%s stack: %s refused", m_Name, what);
        }
        return false;
    }

    std::array<T, Depth> m_Entries{};
    int m_Top = -1;
    int m_Overflow = 0;
    const char* m_Name;
    int m_Lowest;
    bool m_Reported = false;
};

} // namespace kt::graphics
