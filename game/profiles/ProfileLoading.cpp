// The players and the settings read from the saves folder at the start and written back:
// what a damaged file still says is kept, and no player's damage changes another's.
#include "game/profiles/ProfileManager.h"

#include "core/diag/Log.h"
#include "core/settings/SettingsGroup.h"
#include "core/text/Utf.h"
#include "core/xml/XmlWriter.h"
#include "game/profiles/DamagedFiles.h"
#include "platform/fs/AtomicFile.h"

#include <cstring>
#include <filesystem>

namespace game {

namespace fs = std::filesystem;
using kt::core::CNameString88;

void CProfileManager::Load()
{
    kt::core::CLog& log = kt::core::CLog::Instance();
    for (CProfile& slot : m_Slots)
        slot = CProfile();
    m_Count = 0;
    m_Current = nullptr;
    // Without a folder, relative names would reach into the program's own folder.
    if (GetFolder().empty()) {
        SetScreenMode(m_ScreenMode);
        return;
    }
    // A write killed midway leaves its temporary file (a hard link to an old save among
    // them); nothing writes here before the profiles are loaded.
    if (const int stale = kt::platform::RemoveStaleTemporaries(GetFolder()))
        log.Print("game", kt::core::LogInfo, "removed %d unfinished temporary files from %s", stale,
                  GetFolder().c_str());
    CReadings readings;
    LoadProfiles(readings);
    PutInOrder();
    ShareUnreadVolumes(readings);
    RestorePlayersOfSaves();
    m_Messages.TellAll();

    LoadSettings();
}

// One pass in name order: a file that cannot be loaded is moved out of the pattern,
// never deleted, and never looked at again. Everything named "*.prf" is a player's, a
// folder or a link among them: what cannot be loaded is said and kept aside.
void CProfileManager::LoadProfiles(CReadings& readings)
{
    kt::core::CLog& log = kt::core::CLog::Instance();
    for (const std::string& path : m_Files.ListProfileFiles()) {
        CProfile* slot = FreeSlot();
        if (!slot) {
            log.Print("game", kt::core::LogWarning, "Can't load profile: maximum number of profiles reached.");
            break;
        }
        CProfile profile;
        CProfileReading reading;
        const std::string fileName = fs::path(path).filename().string();
        const std::string fileUid = CPlayerFiles::UidOfFileName(fileName, CPlayerFiles::kProfileSuffix);
        const bool loaded = !fileUid.empty() && profile.LoadFromFile(path, &reading, fileUid);
        if (!loaded) {
            if (fileUid.empty())
                reading.Problem = "is not named by a player's uid";
            const std::string aside = SetAside(path, "profile", reading.Problem);
            const std::string kept = aside.empty() ? path : aside;
            m_Messages.Keep(fileName, "Can't load profile '" + path + "': it " + reading.Problem + ". It is kept as '" +
                                          kept + "'.");
            continue;
        }
        if (!reading.Problem.empty())
            log.Print("game", kt::core::LogWarning, "profile %s %s", path.c_str(), reading.Problem.c_str());
        *slot = profile;
        slot->Free = false;
        ++m_Count;
        readings[slot] = reading;
    }
}

void CProfileManager::LoadSettings()
{
    kt::core::CLog& log = kt::core::CLog::Instance();
    kt::core::CSettingsGroup document;
    const std::string settingsPath = PathOf(CPlayerFiles::kSettingsFile);
    // No settings file yet is the first start, not damage: nothing to report.
    std::error_code missing;
    if (!fs::exists(fs::symlink_status(settingsPath, missing))) {
        SetScreenMode(m_ScreenMode);
        return;
    }
    std::string problem = WhyUnreadable(settingsPath);
    if (!problem.empty())
        problem = "cannot be read: " + problem;
    int open = 0;
    kt::core::CSettingsGroupPtr settings;
    if (problem.empty()) {
        if (document.LoadXml(kt::core::Utf8ToWide(settingsPath), &open))
            settings = document.GetFirstChild();
        if (!settings) {
            problem = "is not readable XML";
        } else if (open > 0) {
            problem = "is cut short";
        } else if (std::strcmp(settings->GetName().GetText(), "GameSettings") != 0) {
            // A player's file in its place (the two swapped) holds no settings: kept
            // aside like any damaged one, never read as settings nor written over.
            problem = std::string("holds no <GameSettings> but <") + settings->GetName().GetText() + ">";
            settings = nullptr;
        }
    }
    std::string uid;
    if (settings) {
        // A damaged file's missing attributes keep the defaults; a whole one's give 0.
        const CNameString88 modeKey("screen_mode");
        int mode = problem.empty() ? 0 : m_ScreenMode;
        if (settings->HasAttribute(modeKey))
            settings->Read(modeKey, mode);
        SetScreenMode(mode);
        bool preserve = false;
        settings->Read(CNameString88("preserve_aspect_ratio"), preserve);
        SetPreserveAspectRatio(preserve);
        const CNameString88 key("current_profile_uid");
        if (settings->HasAttribute(key))
            uid = settings->GetValue(key).GetText();
    } else {
        SetScreenMode(m_ScreenMode);
    }
    if (!problem.empty()) {
        // What a damaged file still names is kept: the player goes on as the same one.
        if (uid.empty())
            uid = FindUidAttribute(settingsPath, "current_profile_uid");
        SetAside(settingsPath, "settings", problem);
        log.Print("game", kt::core::LogWarning, "the settings are the defaults%s%s",
                  uid.empty() ? "" : "; the current player stays ", uid.c_str());
    }
    if (!IsValidUid(uid.c_str()))
        return;
    for (CProfile& slot : m_Slots) {
        if (!slot.Free && uid == slot.Uid) {
            m_Current = &slot;
            break;
        }
    }
}

// A save is the player's progress: a save whose profile could not be loaded (cut short,
// unreadable, a folder in its place) gets its player back, on its uid, with a name the
// player can change in the profiles window.
void CProfileManager::RestorePlayersOfSaves()
{
    for (const std::string& uid : m_Files.ListSaveUids()) {
        if (IsUidTaken(uid))
            continue;
        CProfile* slot = FreeSlot();
        if (!slot) {
            kt::core::CLog::Instance().Print("game", kt::core::LogWarning,
                                             "the save of %s has no profile and no free slot: it stays unused", uid.c_str());
            break;
        }
        *slot = CProfile();
        slot->Name.Assign(FreeDefaultName().c_str());
        std::memcpy(slot->Uid, uid.c_str(), sizeof slot->Uid);
        // The volumes are everyone's: a player made again must not reset them for all.
        slot->Settings = FreshSettings();
        slot->Order = NextOrder();
        slot->Free = false;
        ++m_Count;
        const std::string save = PathOf(uid + CPlayerFiles::kSaveSuffix);
        const std::string name = kt::core::WideToUtf8(std::u16string(slot->Name.GetText()));
        kt::core::CLog::Instance().Print("game", kt::core::LogWarning,
                                         "the save %s had no profile; its player is made again as \"%s\"",
                                         save.c_str(), name.c_str());
        m_Messages.Keep(uid, "The saved game '" + save +
                                 "' had lost its player. It is kept, and its player is back as '" + name +
                                 "': choose another name in the player list if you like.");
    }
}

// A player's file holds the volumes every player shares: one it lacks or holds no number
// of the range for is taken from the others, never a default (nor a -5 cut to 0) written
// over everyone's at the start.
void CProfileManager::ShareUnreadVolumes(const CReadings& readings)
{
    const std::vector<CProfile*> listed = Listed();
    const auto unread = [&readings](const CProfile* profile, size_t volume) {
        const auto reading = readings.find(profile);
        return reading != readings.end() && reading->second.VolumeUnread[volume];
    };
    for (size_t volume = 0; volume < kSharedVolumeCount; ++volume) {
        const SSharedVolume& shared = kSharedVolumes[volume];
        uint16_t value = CProfileSettings().*shared.Value;
        for (const CProfile* profile : listed) {
            if (!unread(profile, volume)) {
                value = profile->Settings.*shared.Value;
                break;
            }
        }
        for (CProfile* profile : listed) {
            if (!unread(profile, volume))
                continue;
            profile->Settings.*shared.Value = value;
            const std::string& held = readings.at(profile).VolumeHeld[volume];
            // A value that cannot be read is damage; one left out is an older file's way.
            kt::core::CLog::Instance().Print("game", held.empty() ? kt::core::LogWarning : kt::core::LogError,
                                             "profile %s holds no readable %s%s; it takes the shared volume %d",
                                             PathOf(profile->Uid + std::string(CPlayerFiles::kProfileSuffix)).c_str(),
                                             shared.Key, held.empty() ? "" : (" (" + held + ")").c_str(), value);
        }
    }
}

bool CProfileManager::Save()
{
    if (m_Count == 0)
        return true;
    if (!CanSave())
        return false;
    bool written = true;
    for (const CProfile& slot : m_Slots) {
        if (slot.Free || slot.Pending)
            continue;
        kt::core::CXmlWriter writer(true);
        slot.WriteXml(writer);
        written = m_Files.WriteChanged(PathOf(slot.Uid + std::string(CPlayerFiles::kProfileSuffix)), writer) && written;
    }
    kt::core::CXmlWriter writer(true);
    {
        kt::core::CXmlWriter::CElement element(writer, "GameSettings");
        element.WriteAttribute("screen_mode", m_ScreenMode);
        element.WriteAttribute("preserve_aspect_ratio", m_PreserveAspect);
        if (m_Current)
            element.WriteAttribute("current_profile_uid", m_Current->Uid);
        element.Close();
    }
    return m_Files.WriteChanged(PathOf(CPlayerFiles::kSettingsFile), writer) && written;
}

} // namespace game
