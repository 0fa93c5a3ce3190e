#include "game/profiles/Profile.h"

#include "core/diag/Log.h"
#include "core/settings/SettingsGroup.h"
#include "core/text/Utf.h"
#include "core/text/WholeNumber.h"
#include "core/xml/XmlWriter.h"
#include "game/profiles/DamagedFiles.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace game {

using kt::core::CNameString88;

namespace {

// A whole number from the attribute, or why there is none: "" when it is absent, else
// what the file holds there with its line ("line 2: "loud" is no number").
bool ReadWholeNumber(const kt::core::CSettingsGroup& element, const std::string& path, const char* key,
                     int low, int high, int& number, std::string& why)
{
    why.clear();
    const kt::core::CSettingsGroup::Attribute* attribute = element.FindAttribute(CNameString88(key));
    if (!attribute)
        return false;
    const std::string text = attribute->Value.GetText();
    // An empty value would read as 0: a volume nobody chose. Read quietly: what cannot
    // be read is told once, by the one who shares the volume in its place.
    const kt::core::SWholeNumber whole = kt::core::ParseWholeNumber(text, INT_MIN, INT_MAX);
    const bool isNumber = whole.IsWhole();
    const int read = static_cast<int>(whole.Value);
    if (isNumber)
        number = read;
    if (isNumber && read >= low && read <= high)
        return true;
    std::string value;
    int line = 0;
    const std::string where = FindAttributeInFile(path, key, value, line) ? "line " + std::to_string(line) + ": " : "";
    why = where + "\"" + text + "\" is " +
          (isNumber ? "outside " + std::to_string(low) + " to " + std::to_string(high) : std::string("no number"));
    return false;
}

} // namespace

bool IsValidUid(const char* uid)
{
    if (!uid)
        return false;
    for (int i = 0; i < 8; ++i) {
        const char c = uid[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')))
            return false;
    }
    return uid[8] == '\0';
}

std::string GenerateUid()
{
    std::string uid(8, '0');
    for (char& c : uid) {
        const int value = std::rand() % 36;
        c = static_cast<char>(value < 10 ? '0' + value : 'a' + value - 10);
    }
    return uid;
}

bool CProfile::LoadFromFile(const std::string& path, CProfileReading* reading, const std::string& fileUid)
{
    CProfileReading unused;
    CProfileReading& result = reading ? *reading : unused;
    const auto refuse = [&result](const std::string& why) {
        result.Problem = why;
        return false;
    };
    const std::string unreadable = WhyUnreadable(path);
    if (!unreadable.empty())
        return refuse("cannot be read: " + unreadable);
    kt::core::CSettingsGroup document;
    int open = 0;
    if (!document.LoadXml(kt::core::Utf8ToWide(path), &open) || !document.GetFirstChild())
        return refuse("cannot be read");
    // What a file cut short held is no player's whole state.
    if (open > 0)
        return refuse("is cut short");
    const kt::core::CSettingsGroupPtr element = document.GetFirstChild();
    // Another file in a profile's place, or one whose name a flipped byte took, would
    // come back as a player without a name.
    if (std::strcmp(element->GetName().GetText(), "Profile") != 0)
        return refuse(std::string("holds no <Profile> but <") + element->GetName().GetText() + ">");
    // No player is nameless: the name editor refuses an empty name.
    std::u16string name;
    element->ReadWString(CNameString88("name"), name);
    if (name.empty())
        return refuse("holds no name");
    std::string uid = element->GetValue(CNameString88("uid")).GetText();
    // The file's name is the uid that owns the player's save: a uid inside that differs
    // (one flipped bit, a file swapped) would take the player for another one.
    if (!fileUid.empty() && uid != fileUid) {
        result.Problem = (IsValidUid(uid.c_str()) ? "holds the uid \"" + uid + "\"" : std::string("holds no valid uid")) +
                         "; the uid of its file name is kept";
        uid = fileUid;
    }
    if (!IsValidUid(uid.c_str()))
        return refuse("has no valid uid");
    // A stored name is the player's: only typing a name turns '$' into 'S'.
    Name.Assign(name.c_str());
    std::memcpy(Uid, uid.c_str(), sizeof Uid);
    // The volumes are everyone's: one a file lacks, or holds no number of the range for
    // (-5 read and cut to 0 would mute every player), is not this file's to give.
    for (size_t i = 0; i < kSharedVolumeCount; ++i) {
        int volume = Settings.*kSharedVolumes[i].Value;
        result.VolumeUnread[i] =
            !ReadWholeNumber(*element, path, kSharedVolumes[i].Key, 0, kMaxVolume, volume, result.VolumeHeld[i]);
        if (!result.VolumeUnread[i])
            Settings.*kSharedVolumes[i].Value = static_cast<uint16_t>(volume);
    }
    element->Read(CNameString88("custom_cursors"), Settings.CustomCursors);
    int difficulty = Settings.Difficulty;
    std::string why;
    if (!ReadWholeNumber(*element, path, "difficulty", 0, kMaxDifficulty, difficulty, why) && !why.empty()) {
        // A number beyond the range is the nearest difficulty; text keeps the one held.
        difficulty = std::clamp(difficulty, 0, kMaxDifficulty);
        kt::core::CLog::Instance().Print("game", kt::core::LogError, "profile %s holds no readable difficulty (%s); it is %d",
                                         path.c_str(), why.c_str(), difficulty);
    }
    Settings.Difficulty = static_cast<uint16_t>(difficulty);
    element->Read(CNameString88("tutorial_enabled"), Settings.TutorialEnabled);
    int order = 0;
    element->Read(CNameString88("order"), order);
    if (order > 0)
        Order = static_cast<uint32_t>(order);
    return true;
}

void CProfile::WriteXml(kt::core::CXmlWriter& writer) const
{
    kt::core::CXmlWriter::CElement element(writer, "Profile");
    element.WriteAttributeW("name", std::u16string_view(Name.GetText(), Name.GetLength()));
    element.WriteAttribute("uid", Uid);
    element.WriteAttribute("sound_vol", Settings.SoundVolume);
    element.WriteAttribute("music_vol", Settings.MusicVolume);
    element.WriteAttribute("custom_cursors", Settings.CustomCursors);
    element.WriteAttribute("difficulty", Settings.Difficulty);
    element.WriteAttribute("tutorial_enabled", Settings.TutorialEnabled);
    if (Order > 0)
        element.WriteAttribute("order", static_cast<int>(std::min<uint32_t>(Order, INT32_MAX)));
    element.Close();
}

} // namespace game
