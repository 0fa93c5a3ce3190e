#pragma once
#include "qe/dump/QuestDumpFormat.h"

#include <cstdint>
#include <vector>

namespace qe::scripts {

class CBlockBase;

// One input list of a block's record (read in place) and which of its inputs have
// fired since the last Clear.
class CInputSet {
public:
    CInputSet() = default;
    CInputSet(const SGuidField* inputs, uint32_t count) : m_Inputs(inputs), m_Count(count) {}

    // Records the source when it is an input not yet fired; true when every input has
    // now fired. A source that is no input changes nothing and answers false.
    bool Fire(const CBlockBase* source);
    bool Contains(const CBlockBase* block) const;
    bool Contains(uint64_t guid) const;
    // True for an empty list.
    bool AllFired() const { return m_Fired.size() == m_Count; }
    void Clear() { m_Fired.clear(); }

    uint32_t GetCount() const { return m_Count; }
    uint64_t GetInput(uint32_t index) const { return m_Inputs[index].Get(); }
    uint32_t GetFiredCount() const { return uint32_t(m_Fired.size()); }

private:
    const SGuidField* m_Inputs = nullptr;
    uint32_t m_Count = 0;
    std::vector<uint64_t> m_Fired; // sorted, no duplicates
};

} // namespace qe::scripts
