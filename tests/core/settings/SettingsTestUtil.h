#pragma once
#include "core/settings/SettingsGroup.h"

#include <string>

namespace kt::core::testing {

// Parses a document body (the declaration the parser needs is added) into group.
inline bool ParseInto(CSettingsGroup& group, const std::string& body)
{
    const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body;
    return group.ParseXml(text.data(), static_cast<uint32_t>(text.size()));
}

inline std::string NameOf(const CSettingsGroupPtr& group)
{
    return group ? group->GetName().GetText() : "<null>";
}

} // namespace kt::core::testing
