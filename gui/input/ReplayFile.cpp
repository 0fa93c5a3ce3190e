/*
 * Converts between replay records and the file's bytes: an 8-byte header, then the records back to
 * back. Pointer and Key pack an event, SerializeReplay writes a list and ParseReplay reads one
 * from memory. CheckReplayHeader holds the rules for a header, so that ParseReplay and the player,
 * which reads from a stream, accept the same files.
 */
#include "gui/input/ReplayFile.h"

#include "core/io/ByteReader.h"

#include <cstring>

namespace kt::gui {

// Each coordinate passes through uint16_t so that a negative x cannot spill into y's half: x = -1,
// y = 2 gives 0x0002FFFF, and GetX reads -1 again.
SReplayRecord SReplayRecord::Pointer(int32_t time, int type, int x, int y, int value, int modifiers)
{
    SReplayRecord record;
    record.Time = time;
    // A wheel turn (4) with Control (2) is packed as 0x24.
    record.Kind = static_cast<uint8_t>((type & 0x0F) | ((modifiers & 0x0F) << 4));
    record.Value = static_cast<uint16_t>(value);
    // Points are cut to 16 bits per coordinate.
    record.Data = static_cast<uint32_t>(static_cast<uint16_t>(x)) |
                  (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16);
    return record;
}

SReplayRecord SReplayRecord::Key(int32_t time, int type, int value, int modifiers, uint32_t keyData)
{
    SReplayRecord record;
    record.Time = time;
    record.Kind = static_cast<uint8_t>((type & 0x0F) | ((modifiers & 0x0F) << 4));
    record.Value = static_cast<uint16_t>(value);
    record.Data = keyData;
    return record;
}

bool CheckReplayHeader(const uint8_t* header, uint64_t fileSize, uint32_t& count, std::string& problem)
{
    // Stays 0 on each refusal, so a caller never sees an unchecked count.
    count = 0;
    const core::CByteReader reader(header, kReplayHeaderSize);
    uint32_t recordSize = 0;
    uint32_t stored = 0;
    if (fileSize < kReplayHeaderSize || !reader.Read(0, recordSize) || !reader.Read(4, stored)) {
        problem = "shorter than its 8-byte header";
        return false;
    }
    if (recordSize != kReplayRecordSize) {
        problem = "record size " + std::to_string(recordSize) + ", not 16";
        return false;
    }
    if (stored > kReplayMaxCount) {
        problem = "record count " + std::to_string(stored) + " is too large";
        return false;
    }
    // Computed in 64 bits. Three records need 8 + 48 = 56 bytes; a longer file is accepted and its
    // extra bytes are ignored.
    const uint64_t needed = kReplayHeaderSize + uint64_t(stored) * kReplayRecordSize;
    if (fileSize < needed) {
        problem = "record count " + std::to_string(stored) + " needs " + std::to_string(needed) +
                  " bytes, the file has " + std::to_string(fileSize);
        return false;
    }
    count = stored;
    return true;
}

bool ParseReplay(const uint8_t* data, size_t size, std::vector<SReplayRecord>& records, std::string& problem)
{
    records.clear();
    uint32_t count = 0;
    // Has to come first, because CheckReplayHeader sets up its reader over 8 bytes whatever the
    // buffer really holds.
    if (size < kReplayHeaderSize) {
        problem = "shorter than its 8-byte header";
        return false;
    }
    if (!CheckReplayHeader(data, size, count, problem))
        return false;
    records.resize(count);
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (count > 0)
        std::memcpy(records.data(), data + kReplayHeaderSize, size_t(count) * kReplayRecordSize);
    return true;
}

std::vector<uint8_t> SerializeReplay(const std::vector<SReplayRecord>& records)
{
    std::vector<uint8_t> bytes(kReplayHeaderSize + records.size() * kReplayRecordSize);
    // Record size first, then count: the order in which CheckReplayHeader reads them at offsets 0
    // and 4.
    const uint32_t header[2] = {kReplayRecordSize, static_cast<uint32_t>(records.size())};
    std::memcpy(bytes.data(), header, sizeof header);
    if (!records.empty())
        std::memcpy(bytes.data() + kReplayHeaderSize, records.data(), records.size() * kReplayRecordSize);
    return bytes;
}

} // namespace kt::gui
