#include "game/hud/NotepadButton.h"

#include "qe/state/BinaryReader.h"
#include "qe/state/BinaryWriter.h"

namespace game {

void CNotepadButton::SaveState(qe::CBinaryWriter& writer) const
{
    writer.WriteInt32(m_Unread ? 1 : 0);
    writer.WriteInt32(m_Look);
}

bool CNotepadButton::LoadState(qe::CBinaryReader& reader)
{
    const uint32_t unread = static_cast<uint32_t>(reader.ReadInt32());
    const int32_t look = reader.ReadInt32();
    if (reader.HasFailed() || unread > 1 || look < 1 || look > kLooks)
        return false;
    m_Unread = unread == 1;
    m_Look = look;
    return true;
}

} // namespace game
