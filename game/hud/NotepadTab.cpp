/*
 * Gives a tab its title from the string table, empty when the table returns null, and saves its
 * id, which must match for the state to load.
 */
#include "game/hud/NotepadTab.h"

#include "core/strings/StringTable.h"
#include "qe/state/BinaryReader.h"
#include "qe/state/BinaryWriter.h"

namespace game {

CNotepadTab::CNotepadTab(const char* id, int32_t titleStringId) : m_Id(id)
{
    const char16_t* title = kt::core::CStringTable::Instance().GetString(titleStringId);
    m_Title = title ? title : u"";
}

void CNotepadTab::SaveState(qe::CBinaryWriter& writer) const
{
    writer.WriteName(m_Id);
}

bool CNotepadTab::LoadState(qe::CBinaryReader& reader)
{
    kt::core::CNameString88 id;
    return reader.ReadName(id) && id == m_Id;
}

} // namespace game
