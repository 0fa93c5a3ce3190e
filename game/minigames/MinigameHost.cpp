#include "game/minigames/MinigameHost.h"

#include "qe/BinaryReader.h"
#include "qe/BinaryWriter.h"

namespace game {

void CMinigameHost::SaveState(qe::CBinaryWriter& writer) const
{
    writer.WriteInt32(0);
}

bool CMinigameHost::LoadState(qe::CBinaryReader& reader)
{
    const int32_t count = reader.ReadInt32();
    return !reader.HasFailed() && count == 0;
}

} // namespace game
