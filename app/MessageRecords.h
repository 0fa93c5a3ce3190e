#pragma once
#include "platform/shell/WindowMessages.h"

#include <array>
#include <cstddef>

namespace kt::core {

// The records of the messages being handled. A handler may cause another message to be
// handled before it returns (a mode switch from a key press); each gets a record of its
// own, so the outer handler still reads its own message afterwards.
class CMessageRecords {
public:
    static constexpr size_t kCapacity = 256;

    // False (nothing pushed) when messages nest deeper than the capacity.
    bool Push(const platform::WindowMessage& message);
    void Pop();
    // The innermost record; a blank one while no message is handled.
    platform::WindowMessage& Current();
    size_t Depth() const { return m_Depth; }

    // Holds a record for the life of a handler.
    class CScope {
    public:
        CScope(CMessageRecords& records, const platform::WindowMessage& message)
            : m_Records(records), m_Pushed(records.Push(message))
        {
        }
        ~CScope()
        {
            if (m_Pushed)
                m_Records.Pop();
        }
        CScope(const CScope&) = delete;
        CScope& operator=(const CScope&) = delete;
        bool IsValid() const { return m_Pushed; }

    private:
        CMessageRecords& m_Records;
        bool m_Pushed;
    };

private:
    std::array<platform::WindowMessage, kCapacity> m_Records{};
    size_t m_Depth = 0;
    platform::WindowMessage m_Blank;
};

} // namespace kt::core
