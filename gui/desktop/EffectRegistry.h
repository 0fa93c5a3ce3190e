#pragma once
#include "gui/tree/WidgetModifier.h"

#include <map>
#include <string>

namespace kt::gui {

// The effects a window can start when it is shown or hidden, by wide name. An effect is
// a widget modifier attached to the window. Created empty on first use; main thread only.
class CEffectRegistry {
public:
    using Creator = CWidgetModifierPtr (*)();

    static CEffectRegistry& Instance();

    // False, keeping the first creator, when the name is taken.
    bool Register(const std::u16string& name, Creator creator);
    // Null for a name that is not registered.
    Creator Find(const std::u16string& name) const;

    CEffectRegistry(const CEffectRegistry&) = delete;
    CEffectRegistry& operator=(const CEffectRegistry&) = delete;

private:
    CEffectRegistry() = default;

    std::map<std::u16string, Creator> m_Creators;
};

} // namespace kt::gui
