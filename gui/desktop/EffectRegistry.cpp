/*
 * Maps effect names to creator functions, which CWindow looks up when it is shown or hidden.
 */
#include "gui/desktop/EffectRegistry.h"

namespace kt::gui {

CEffectRegistry& CEffectRegistry::Instance()
{
    // Windows look effects up until the process ends.
    static CEffectRegistry* registry = new CEffectRegistry();
    return *registry;
}

bool CEffectRegistry::Register(const std::u16string& name, Creator creator)
{
    // Null creators are refused, so a null from Find can only mean an unregistered name.
    if (!creator)
        return false;
    return m_Creators.emplace(name, creator).second;
}

CEffectRegistry::Creator CEffectRegistry::Find(const std::u16string& name) const
{
    const auto found = m_Creators.find(name);
    return found != m_Creators.end() ? found->second : nullptr;
}

} // namespace kt::gui
