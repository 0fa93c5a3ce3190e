#include "game/hud/Hud.h"

#include "core/strings/NameString.h"
#include "qe/BinaryReader.h"
#include "qe/BinaryWriter.h"

namespace game {

namespace {

const char* const kNotesTab = "notes";
constexpr int32_t kHintStates = 4;     // ready, applying, recharging, hidden
constexpr int32_t kButtonStates = 5;   // notepad button looks 1 to 5

} // namespace

void CHud::SaveState(qe::CBinaryWriter& writer) const
{
    const kt::core::CNameString88 notes(kNotesTab);
    writer.WriteInt32(0); // inventory items
    writer.WriteInt32(0); // hint button: ready
    writer.WriteInt32(0); // its elapsed time
    writer.WriteByte(1);  // notepad tabs
    writer.WriteByte(1);  // bookmarks
    writer.WriteName(notes);
    writer.WriteName(notes); // the notes tab: id, no notes, none shown
    writer.WriteInt32(0);
    writer.WriteInt32(-1);
    writer.WriteInt32(0); // notepad button: read
    writer.WriteInt32(1); // its first look
    writer.WriteName(kt::core::CNameString88()); // held object
    writer.WriteName(kt::core::CNameString88()); // held picture
}

bool CHud::LoadState(qe::CBinaryReader& reader, qe::CLevel& level)
{
    (void)level;
    kt::core::CNameString88 name;
    const uint32_t items = static_cast<uint32_t>(reader.ReadInt32());
    if (reader.HasFailed() || items > kMaxItems)
        return false;
    for (uint32_t i = 0; i < items; ++i) {
        if (!reader.ReadName(name))
            return false;
        const int32_t composite = reader.ReadInt32();
        if (composite < -1)
            return false;
    }
    const int32_t hintState = reader.ReadInt32();
    reader.ReadInt32();
    if (hintState < 0 || hintState >= kHintStates)
        return false;
    const uint8_t tabs = reader.ReadByte();
    const uint8_t bookmarks = reader.ReadByte();
    if (reader.HasFailed() || tabs != 1 || bookmarks > kMaxBookmarks)
        return false;
    for (uint8_t i = 0; i < bookmarks; ++i) {
        if (!reader.ReadName(name))
            return false;
    }
    if (!reader.ReadName(name))
        return false;
    const int32_t notes = reader.ReadInt32();
    if (reader.HasFailed() || notes < 0 || notes > kMaxNotes)
        return false;
    for (int32_t i = 0; i < notes; ++i) {
        if (!reader.ReadName(name))
            return false;
    }
    const int32_t shown = reader.ReadInt32();
    if (shown >= notes || shown < -1)
        return false;
    const uint32_t unread = static_cast<uint32_t>(reader.ReadInt32());
    const int32_t buttonState = reader.ReadInt32();
    if (unread > 1 || buttonState < 1 || buttonState > kButtonStates)
        return false;
    return reader.ReadName(name) && reader.ReadName(name) && !reader.HasFailed();
}

} // namespace game
