#pragma once
#include <mutex>

namespace kt::mt {

// A lock the owning thread may take again (every Lock needs its Unlock).
class CCriticalSection {
public:
    CCriticalSection() : m_Initialised(true) {}
    ~CCriticalSection() { m_Initialised = false; }

    // False (doing nothing) when the section is not usable.
    bool Lock();
    bool Unlock();
    bool TryLock();

    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;

private:
    std::recursive_mutex m_Mutex;
    bool m_Initialised;
};

// Holds a critical section for a scope; IsLocked tells whether taking it worked.
class CScopedLock {
public:
    explicit CScopedLock(CCriticalSection& section) : m_Section(section), m_Locked(section.Lock()) {}
    ~CScopedLock()
    {
        if (m_Locked)
            m_Section.Unlock();
    }
    bool IsLocked() const { return m_Locked; }

    CScopedLock(const CScopedLock&) = delete;
    CScopedLock& operator=(const CScopedLock&) = delete;

private:
    CCriticalSection& m_Section;
    bool m_Locked;
};

} // namespace kt::mt
