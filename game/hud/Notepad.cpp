#include "game/hud/Notepad.h"

#include "qe/state/BinaryReader.h"
#include "qe/state/BinaryWriter.h"

namespace game {

namespace {

const char* const kNotesTab = "notes";

} // namespace

CNotepad::CNotepad()
{
    Reset();
}

void CNotepad::Reset()
{
    m_Bookmarks.assign(1, kt::core::CNameString88(kNotesTab));
    m_Notes.clear();
    m_ShownNote = -1;
}

bool CNotepad::AddNote(const char* name)
{
    if (m_Notes.size() >= static_cast<size_t>(kMaxNotes))
        return false;
    m_Notes.emplace_back(name);
    return true;
}

void CNotepad::SaveState(qe::CBinaryWriter& writer) const
{
    writer.WriteByte(1); // registered tabs
    writer.WriteByte(static_cast<uint8_t>(m_Bookmarks.size()));
    for (const auto& bookmark : m_Bookmarks)
        writer.WriteName(bookmark);
    writer.WriteName(kt::core::CNameString88(kNotesTab));
    writer.WriteInt32(static_cast<int32_t>(m_Notes.size()));
    for (const auto& note : m_Notes)
        writer.WriteName(note);
    writer.WriteInt32(m_ShownNote);
}

bool CNotepad::LoadState(qe::CBinaryReader& reader)
{
    const uint8_t tabs = reader.ReadByte();
    const uint8_t bookmarks = reader.ReadByte();
    if (reader.HasFailed() || tabs != 1 || bookmarks > kMaxBookmarks)
        return false;
    std::vector<kt::core::CNameString88> marks(bookmarks);
    for (auto& mark : marks) {
        if (!reader.ReadName(mark))
            return false;
    }
    kt::core::CNameString88 tab;
    if (!reader.ReadName(tab))
        return false;
    const int32_t count = reader.ReadInt32();
    if (reader.HasFailed() || count < 0 || count > kMaxNotes)
        return false;
    std::vector<kt::core::CNameString88> notes(static_cast<size_t>(count));
    for (auto& note : notes) {
        if (!reader.ReadName(note))
            return false;
    }
    const int32_t shown = reader.ReadInt32();
    if (reader.HasFailed() || shown < -1 || shown >= count)
        return false;
    m_Bookmarks = std::move(marks);
    m_Notes = std::move(notes);
    m_ShownNote = shown;
    return true;
}

} // namespace game
