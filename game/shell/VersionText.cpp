#include "game/shell/VersionText.h"

#include "core/diag/FrameworkVersion.h"
#include "qe/world/EngineVersion.h"

namespace game {

std::u16string BuildVersionText()
{
    return std::u16string(u"Rev.448\n") + kt::core::GetFrameworkVersion() + u"\n" + qe::GetEngineVersionText();
}

} // namespace game
