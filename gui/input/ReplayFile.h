#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kt::gui {

// One recorded GUI input event as stored in a "replay" file: 16 bytes, little-endian.
struct SReplayRecord {
    enum EType : uint8_t {
        MouseDown = 0,
        MouseUp = 1,
        MouseMove = 2,
        DoubleClick = 3,
        MouseWheel = 4,
        KeyDown = 5,
        KeyUp = 6,
        Char = 7,
    };

    int32_t Time = 0;   // ms since recording started, on the root time group
    uint8_t Kind = 0;   // low 4 bits the type, high 4 bits the modifiers (1 Shift, 2 Control, 4 Alt, 8 Super)
    uint8_t Zero = 0;
    uint16_t Value = 0; // button, wheel notches, key code or UTF-16 unit
    uint32_t Data = 0;  // pointer events: x in the low, y in the high 16 bits; keys: the key data
    uint32_t Reserved = 0;

    int GetType() const { return Kind & 0x0F; }
    int GetModifiers() const { return Kind >> 4; }
    bool IsPointer() const { return GetType() <= MouseWheel; }
    int GetX() const { return static_cast<int16_t>(Data & 0xFFFF); }
    int GetY() const { return static_cast<int16_t>(Data >> 16); }
    // Notches are stored in the unsigned field; a turn toward the user is negative.
    int GetWheelDelta() const { return static_cast<int16_t>(Value); }

    static SReplayRecord Pointer(int32_t time, int type, int x, int y, int value, int modifiers);
    static SReplayRecord Key(int32_t time, int type, int value, int modifiers, uint32_t keyData);
};
static_assert(sizeof(SReplayRecord) == 16, "a replay record is 16 bytes on disk");

constexpr uint32_t kReplayRecordSize = 16;
constexpr size_t kReplayHeaderSize = 8;
// Larger counts overflow 16 x count in 32 bits.
constexpr uint32_t kReplayMaxCount = (1u << 28) - 1;

// Checks the header (record size 16, a count the file can hold) against the file size;
// false with what is wrong in problem.
bool CheckReplayHeader(const uint8_t* header, uint64_t fileSize, uint32_t& count, std::string& problem);
// A whole "replay" file's bytes into records; false (and no records) with what is wrong.
bool ParseReplay(const uint8_t* data, size_t size, std::vector<SReplayRecord>& records, std::string& problem);
// The bytes of a "replay" file holding the records.
std::vector<uint8_t> SerializeReplay(const std::vector<SReplayRecord>& records);

} // namespace kt::gui
