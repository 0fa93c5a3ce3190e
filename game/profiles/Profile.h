#pragma once
#include "core/strings/NameString.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

namespace kt::core {
class CXmlWriter;
}

namespace game {

// One player's options.
struct CProfileSettings {
    uint16_t SoundVolume = 70; // 0 to 100
    uint16_t MusicVolume = 70;
    bool CustomCursors = true;
    uint16_t Difficulty = 0; // 0 not chosen, 1 normal, 2 hard
    bool TutorialEnabled = false;
};
inline constexpr int kMaxDifficulty = 2;

// The volumes every player shares, with their keys in a player's file.
struct SSharedVolume {
    const char* Key;
    uint16_t CProfileSettings::*Value;
};
inline constexpr int kMaxVolume = 100;
inline constexpr SSharedVolume kSharedVolumes[] = {
    {"sound_vol", &CProfileSettings::SoundVolume},
    {"music_vol", &CProfileSettings::MusicVolume},
};
inline constexpr size_t kSharedVolumeCount = std::size(kSharedVolumes);

// What reading a player's file found besides the player: why it was refused (or what was
// set right), and the shared volumes it held no number of 0 to 100 for (in the order of
// kSharedVolumes), each with what it held instead (empty when nothing).
struct CProfileReading {
    std::string Problem;
    bool VolumeUnread[kSharedVolumeCount] = {};
    std::string VolumeHeld[kSharedVolumeCount];
};

// A player: a name, an identifier naming the player's files, options, and whether the
// slot holding it is free.
struct CProfile {
    kt::core::CWideNameString11 Name;
    char Uid[9] = {};
    CProfileSettings Settings;
    bool Free = true;
    // Where the player stands in the list: players are listed in the order they were
    // made, kept in their files ("order"); 0 for a file an earlier build wrote.
    uint32_t Order = 0;
    // A new player whose name is not confirmed yet: listed, but never written to disk.
    bool Pending = false;

    // From a ".prf" file; false, with why in reading, when it cannot be read or parsed,
    // is cut short or its uid is not 8 characters of [0-9a-z] (the uid then stays as it
    // was). With fileUid (the uid its file name gives) that uid is the profile's whatever
    // the file holds, and a different one is noted in the problem. A volume absent, no
    // number or outside 0 to 100 keeps the value held and is noted unread (it is
    // everyone's: the other players' files say it); a difficulty that is no number is
    // logged with the file and its line and keeps the value held, one above 2 is cut
    // to 2; the name is kept as stored.
    bool LoadFromFile(const std::string& path, CProfileReading* reading = nullptr, const std::string& fileUid = "");
    // The profile's element, as its file holds it.
    void WriteXml(kt::core::CXmlWriter& writer) const;
};

// Eight characters of [0-9a-z] from the C runtime's rand().
std::string GenerateUid();
// Exactly 8 characters of [0-9a-z]: the only uids that may name files.
bool IsValidUid(const char* uid);

} // namespace game
