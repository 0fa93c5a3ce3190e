#include "game/hud/HudDrawing.h"

#include "core/strings/StringTable.h"

#include <cstdlib>

namespace game {

const char16_t* GetLabelText(const char* labelId)
{
    const int id = labelId ? static_cast<int>(std::strtol(labelId, nullptr, 10)) : 0;
    const char16_t* text = id != 0 ? kt::core::CStringTable::Instance().GetString(id) : nullptr;
    return text ? text : u"<empty_label>";
}

} // namespace game
