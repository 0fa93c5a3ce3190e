/*
 * Tracks which inputs of a block have fired, by guid, so a repeated source counts once.
 */
#include "qe/scripts/InputSet.h"

#include "qe/scripts/Blocks.h"

#include <algorithm>

namespace qe::scripts {

bool CInputSet::Contains(uint64_t guid) const
{
    for (uint32_t i = 0; i < m_Count; ++i) {
        if (m_Inputs[i].Get() == guid)
            return true;
    }
    return false;
}

bool CInputSet::Contains(const CBlockBase* block) const
{
    return block && Contains(block->GetGuid());
}

bool CInputSet::Fire(const CBlockBase* source)
{
    if (!Contains(source))
        return false;
    const uint64_t guid = source->GetGuid();
    // The sorted insert keeps duplicates out, which AllFired needs because it compares only the
    // sizes.
    const auto at = std::lower_bound(m_Fired.begin(), m_Fired.end(), guid);
    if (at == m_Fired.end() || *at != guid)
        m_Fired.insert(at, guid);
    return AllFired();
}

} // namespace qe::scripts
