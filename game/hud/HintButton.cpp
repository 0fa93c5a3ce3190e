#include "game/hud/HintButton.h"

#include "qe/state/BinaryReader.h"
#include "qe/state/BinaryWriter.h"

namespace game {

void CHintButton::Reset()
{
    m_State = StateReady;
    m_Elapsed = 0;
}

void CHintButton::SetAvailability(bool available, bool ready)
{
    m_State = !available ? StateHidden : (ready ? StateReady : StateRecharging);
    m_Elapsed = 0;
}

void CHintButton::SaveState(qe::CBinaryWriter& writer) const
{
    writer.WriteInt32(m_State);
    writer.WriteInt32(m_Elapsed);
}

bool CHintButton::LoadState(qe::CBinaryReader& reader)
{
    const int32_t state = reader.ReadInt32();
    const int32_t elapsed = reader.ReadInt32();
    if (reader.HasFailed() || state < StateReady || state > StateHidden)
        return false;
    m_State = state;
    m_Elapsed = elapsed;
    return true;
}

} // namespace game
