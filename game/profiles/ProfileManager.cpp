#include "game/profiles/ProfileManager.h"

#include "app/Application.h"
#include "app/TellPlayer.h"
#include "core/diag/Log.h"
#include "core/diag/MessageBox.h"
#include "core/settings/SettingsGroup.h"
#include "core/strings/StringTable.h"
#include "core/text/Utf.h"
#include "core/xml/XmlWriter.h"
#include "graphics/Renderer.h"
#include "gui/desktop/CursorManager.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/FileMapping.h"
#include "platform/fs/UserFolders.h"
#include "sound/SoundPort.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

namespace game {

namespace fs = std::filesystem;
using kt::core::CNameString88;

namespace {

constexpr int kMaxVolume = 100;
constexpr uint16_t kMaxDifficulty = 2;
constexpr int kLogicalWidth = 1024;
constexpr int kLogicalHeight = 768;
const char* const kSettingsFile = "settings.xml";

std::unique_ptr<CProfileManager>& Singleton()
{
    static std::unique_ptr<CProfileManager> manager;
    return manager;
}

const char* const kSaveSuffix = ".save";
const char* const kBackupSuffix = ".save.bp";
const char* const kDamagedSuffix = ".bad";
const char* const kProfileSuffix = ".prf";
const char* const kDefaultName = "Player";

// The volumes every player shares, with their keys in a player's file.
struct SSharedVolume {
    const char* Key;
    uint16_t CProfileSettings::*Value;
    bool CProfile::*Unread;
};
const SSharedVolume kSharedVolumes[] = {
    {"sound_vol", &CProfileSettings::SoundVolume, &CProfile::SoundVolumeUnread},
    {"music_vol", &CProfileSettings::MusicVolume, &CProfile::MusicVolumeUnread},
};

// Why a file that is there cannot be read (empty when it can, or is not there at all):
// a file of the player's that exists is never taken for a missing one.
std::string WhyUnreadable(const std::string& path)
{
    kt::platform::FileView view;
    std::string problem;
    if (kt::platform::MapFileViewWithReason(path, view, problem) == kt::platform::MapOutcome::Mapped)
        kt::platform::UnmapFileView(view);
    return problem;
}

// The value of key="..." of eight characters found anywhere in the file's bytes: what
// a damaged file still says.
std::string FindUidAttribute(const std::string& path, const std::string& key)
{
    kt::platform::FileView view;
    std::string problem;
    if (kt::platform::MapFileViewWithReason(path, view, problem) != kt::platform::MapOutcome::Mapped)
        return std::string();
    const std::string_view bytes(reinterpret_cast<const char*>(view.bytes), view.size);
    const std::string opening = key + "=\"";
    std::string uid;
    const size_t at = bytes.find(opening);
    if (at != std::string_view::npos && at + opening.size() + 9 <= bytes.size() && bytes[at + opening.size() + 8] == '"')
        uid.assign(bytes.substr(at + opening.size(), 8));
    kt::platform::UnmapFileView(view);
    return IsValidUid(uid.c_str()) ? uid : std::string();
}

// The uid a player file's name gives ("<uid>.prf", "<uid>.save", "<uid>.save.bp"), or
// empty when the name is not one.
std::string UidOfFileName(const std::string& fileName, const char* suffix)
{
    const size_t length = std::strlen(suffix);
    if (fileName.size() != 8 + length || fileName.compare(8, length, suffix) != 0)
        return std::string();
    const std::string uid = fileName.substr(0, 8);
    return IsValidUid(uid.c_str()) ? uid : std::string();
}

// Moves a damaged file out of the loader's way under a name that replaces nothing; the
// log line says what was wrong and where it went. The name it took, or empty.
std::string SetAside(const std::string& path, const std::string& what, const std::string& problem)
{
    std::string aside;
    std::string error;
    const bool moved = kt::platform::MoveAside(path, path + kDamagedSuffix, aside, error);
    kt::core::CLog::Instance().Print("game", kt::core::LogError, "%s %s %s; %s", what.c_str(), path.c_str(),
                                     problem.c_str(),
                                     moved ? ("moved aside as " + aside).c_str()
                                           : ("it cannot be moved aside: " + error).c_str());
    return moved ? aside : std::string();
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

bool CProfile::LoadFromFile(const std::string& path, std::string* problem, const std::string& fileUid)
{
    const auto refuse = [problem](const std::string& why) {
        if (problem)
            *problem = why;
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
        if (problem)
            *problem = (IsValidUid(uid.c_str()) ? "holds the uid \"" + uid + "\"" : std::string("holds no valid uid")) +
                       "; the uid of its file name is kept";
        uid = fileUid;
    }
    if (!IsValidUid(uid.c_str()))
        return refuse("has no valid uid");
    // A stored name is the player's: only typing a name turns '$' into 'S'.
    Name.Assign(name.c_str());
    std::memcpy(Uid, uid.c_str(), sizeof Uid);
    // Unreadable numbers are logged by the reader and keep the value held; readable
    // ones are cut to their range.
    const auto readClamped = [&element](const char* key, uint16_t& value, int limit) {
        int number = value;
        const bool read = element->Read(CNameString88(key), number);
        value = static_cast<uint16_t>(std::clamp(number, 0, limit));
        return read;
    };
    // The volumes are everyone's: one a file lacks is not the default's to give.
    for (const SSharedVolume& volume : kSharedVolumes)
        this->*volume.Unread = !readClamped(volume.Key, Settings.*volume.Value, kMaxVolume);
    element->Read(CNameString88("custom_cursors"), Settings.CustomCursors);
    readClamped("difficulty", Settings.Difficulty, kMaxDifficulty);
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

CProfileManager* CProfileManager::Create(const std::string& folder)
{
    std::unique_ptr<CProfileManager>& manager = Singleton();
    if (!manager)
        manager = std::make_unique<CProfileManager>(folder);
    return manager.get();
}

CProfileManager* CProfileManager::Instance()
{
    return Singleton().get();
}

void CProfileManager::Destroy()
{
    Singleton().reset();
}

CProfileManager::CProfileManager(const std::string& folder) : m_Folder(folder)
{
    // The players' files are theirs alone: a new folder is made 0700, and one that an
    // earlier build opened to others is narrowed.
    if (m_Folder.empty() || !kt::platform::CreateUserFolder(m_Folder)) {
        kt::core::CLog::Instance().Print("game", kt::core::LogError, "cannot create the saves folder \"%s\"",
                                         m_Folder.c_str());
        return;
    }
    m_Writable = kt::platform::IsWritableFolder(m_Folder);
    if (m_Writable)
        m_Messages = CKeptMessages(PathOf(""));
    std::error_code error;
    const fs::file_status status = fs::symlink_status(m_Folder, error);
    if (!error && fs::is_directory(status) &&
        (status.permissions() & (fs::perms::group_all | fs::perms::others_all)) != fs::perms::none)
        fs::permissions(m_Folder, fs::perms::owner_all, fs::perm_options::replace, error);
}

std::string CProfileManager::PathOf(const std::string& fileName) const
{
    if (m_Folder.empty() || m_Folder.back() == '/' || m_Folder.back() == '\\')
        return m_Folder + fileName;
    return m_Folder + "/" + fileName;
}

void CProfileManager::Load()
{
    kt::core::CLog& log = kt::core::CLog::Instance();
    for (CProfile& slot : m_Slots)
        slot = CProfile();
    m_Count = 0;
    m_Current = nullptr;
    // A write killed midway leaves its temporary file (a hard link to an old save among
    // them); nothing writes here before the profiles are loaded.
    if (const int stale = kt::platform::RemoveStaleTemporaries(m_Folder))
        log.Print("game", kt::core::LogInfo, "removed %d unfinished temporary files from %s", stale, m_Folder.c_str());

    // One pass in name order: a file that cannot be loaded is moved out of the pattern,
    // never deleted, and never looked at again.
    // Without a folder, relative names would reach into the program's own folder.
    if (m_Folder.empty()) {
        SetScreenMode(m_ScreenMode);
        return;
    }
    // Everything named "*.prf" is a player's, a folder or a link among them: what cannot
    // be loaded is said and kept aside.
    std::vector<std::string> files;
    std::error_code error;
    for (fs::directory_iterator it(m_Folder, error), end; !error && it != end; it.increment(error)) {
        if (it->path().extension() == kProfileSuffix)
            files.push_back(it->path().string());
    }
    std::sort(files.begin(), files.end());
    for (const std::string& path : files) {
        CProfile* slot = FreeSlot();
        if (!slot) {
            log.Print("game", kt::core::LogWarning, "Can't load profile: maximum number of profiles reached.");
            break;
        }
        CProfile profile;
        std::string problem;
        const std::string fileName = fs::path(path).filename().string();
        const std::string fileUid = UidOfFileName(fileName, kProfileSuffix);
        const bool loaded = !fileUid.empty() && profile.LoadFromFile(path, &problem, fileUid);
        if (!loaded) {
            if (fileUid.empty())
                problem = "is not named by a player's uid";
            const std::string aside = SetAside(path, "profile", problem);
            const std::string kept = aside.empty() ? path : aside;
            m_Messages.Keep(fileName,
                            "Can't load profile '" + path + "': it " + problem + ". It is kept as '" + kept + "'.");
            continue;
        }
        if (!problem.empty())
            log.Print("game", kt::core::LogWarning, "profile %s %s", path.c_str(), problem.c_str());
        *slot = profile;
        slot->Free = false;
        ++m_Count;
    }
    PutInOrder();
    ShareUnreadVolumes();
    RestorePlayersOfSaves();
    m_Messages.TellAll();

    LoadSettings();
}

void CProfileManager::LoadSettings()
{
    kt::core::CLog& log = kt::core::CLog::Instance();
    kt::core::CSettingsGroup document;
    const std::string settingsPath = PathOf(kSettingsFile);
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
    std::vector<std::string> uids;
    std::error_code error;
    for (fs::directory_iterator it(m_Folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::string uid = UidOfFileName(name, kSaveSuffix);
        if (uid.empty())
            uid = UidOfFileName(name, kBackupSuffix);
        if (!uid.empty() && !IsUidTaken(uid))
            uids.push_back(uid);
    }
    std::sort(uids.begin(), uids.end());
    uids.erase(std::unique(uids.begin(), uids.end()), uids.end());
    for (const std::string& uid : uids) {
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
        const std::string save = PathOf(uid + kSaveSuffix);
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
// for is taken from the others, never a default written over everyone's at the start.
void CProfileManager::ShareUnreadVolumes()
{
    const CProfileSettings shared = FreshSettings();
    for (CProfile* profile : Listed()) {
        for (const SSharedVolume& volume : kSharedVolumes) {
            if (!(profile->*volume.Unread))
                continue;
            profile->Settings.*volume.Value = shared.*volume.Value;
            kt::core::CLog::Instance().Print("game", kt::core::LogWarning,
                                             "profile %s holds no readable %s; it takes the shared volume %d",
                                             PathOf(profile->Uid + std::string(kProfileSuffix)).c_str(), volume.Key,
                                             shared.*volume.Value);
        }
    }
    for (CProfile* profile : Listed())
        profile->SoundVolumeUnread = profile->MusicVolumeUnread = false;
}

// The name the game gives a player it makes, with a number where another player has it:
// two players of one name are what the name editor refuses, and so is a space.
std::u16string CProfileManager::FreeDefaultName() const
{
    // The string table answers a text it lacks with a "! string ..." marker.
    const char16_t* text = kt::core::CStringTable::Instance().GetString(kDefaultNameText);
    const std::u16string base =
        text && *text && *text != u'!' ? std::u16string(text) : kt::core::Utf8ToWide(kDefaultName);
    const size_t room = kt::core::CWideNameString11::kCapacity - 1;
    for (int number = 1;; ++number) {
        const std::u16string suffix =
            number == 1 ? std::u16string() : kt::core::Utf8ToWide(std::to_string(number));
        const std::u16string name = base.substr(0, room - std::min(room, suffix.size())) + suffix;
        const bool taken = std::any_of(std::begin(m_Slots), std::end(m_Slots), [&name](const CProfile& slot) {
            return !slot.Free && name == slot.Name.GetText();
        });
        // Ten players at most: one of eleven numbers is free.
        if (!taken || number > kMaxProfiles)
            return name;
    }
}

bool CProfileManager::Save()
{
    if (m_Count == 0)
        return true;
    if (!m_Writable)
        return false;
    bool written = true;
    for (const CProfile& slot : m_Slots) {
        if (slot.Free)
            continue;
        kt::core::CXmlWriter writer(true);
        slot.WriteXml(writer);
        written = WriteChanged(PathOf(slot.Uid + std::string(kProfileSuffix)), writer) && written;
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
    return WriteChanged(PathOf(kSettingsFile), writer) && written;
}

bool CProfileManager::WriteChanged(const std::string& path, const kt::core::CXmlWriter& writer)
{
    std::string bytes;
    writer.GetBuffer(bytes);
    std::error_code missing;
    const auto written = m_Written.find(path);
    if (written != m_Written.end() && written->second == bytes && fs::is_regular_file(path, missing))
        return true;
    if (writer.SaveToFile(kt::core::Utf8ToWide(path))) {
        m_Written[path] = std::move(bytes);
        return true;
    }
    m_Written.erase(path);
    return false;
}

// In use by a loaded profile, or by files left in the folder (of a profile that could
// not be loaded, or of another installation).
bool CProfileManager::IsUidTaken(const std::string& uid) const
{
    for (const CProfile& slot : m_Slots) {
        if (!slot.Free && uid == slot.Uid)
            return true;
    }
    return false;
}

CProfile* CProfileManager::FreeSlot()
{
    for (CProfile& slot : m_Slots) {
        if (slot.Free)
            return &slot;
    }
    return nullptr;
}

CProfileSettings CProfileManager::FreshSettings()
{
    CProfileSettings settings;
    // Without a current player (while the players load) the volumes in use are those
    // every player holds: the first listed one's whose file held them.
    std::vector<CProfile*> holders = Listed();
    if (m_Current)
        holders.insert(holders.begin(), m_Current);
    for (const SSharedVolume& volume : kSharedVolumes) {
        const auto held = std::find_if(holders.begin(), holders.end(),
                                       [&volume](const CProfile* profile) { return !(profile->*volume.Unread); });
        if (held != holders.end())
            settings.*volume.Value = (*held)->Settings.*volume.Value;
    }
    return settings;
}

CProfile* CProfileManager::AddProfile(const CProfile& profile)
{
    CProfile* slot = m_Count < kMaxProfiles ? FreeSlot() : nullptr;
    if (!slot)
        return nullptr;
    // Two players on one uid would share their files: draw again until it is free,
    // among the players and on the disk.
    std::string uid;
    std::error_code error;
    do {
        uid = GenerateUid();
    } while (IsUidTaken(uid) || fs::exists(PathOf(uid + kProfileSuffix), error) ||
             fs::exists(PathOf(uid + kSaveSuffix), error) || fs::exists(PathOf(uid + kBackupSuffix), error) ||
             m_Messages.Holds(uid));
    CProfile fresh;
    fresh.Name = profile.Name;
    std::memcpy(fresh.Uid, uid.c_str(), sizeof fresh.Uid);
    fresh.Settings = FreshSettings();
    fresh.Order = NextOrder();
    fresh.Free = false;
    *slot = fresh;
    ++m_Count;
    return slot;
}

bool CProfileManager::RemoveProfile(CProfile* profile)
{
    if (m_Count == 0 || !profile || profile->Free || profile < m_Slots || profile >= m_Slots + kMaxProfiles)
        return false;
    // Loaded uids are checked, so these names stay inside the folder.
    const std::string uid = profile->Uid;
    // The profile last, and only once the save and its copy are gone: a save left
    // behind would bring the player back, nameless, at the next start. The save first:
    // one that cannot be removed keeps its copy beside it. A profile left behind brings
    // the player back too: it is kept in the list as well.
    const std::pair<const char*, const char*> files[] = {
        {kSaveSuffix, "saved game"}, {kBackupSuffix, "saved game"}, {kProfileSuffix, "file"}};
    for (const auto& [suffix, what] : files) {
        const std::string path = PathOf(uid + suffix);
        std::error_code error;
        fs::remove(path, error);
        if (error && error != std::errc::no_such_file_or_directory) {
            const std::string name = kt::core::WideToUtf8(std::u16string(profile->Name.GetText()));
            kt::core::CLog::Instance().Print("game", kt::core::LogError, "cannot remove %s: %s", path.c_str(),
                                             error.message().c_str());
            kt::core::TellPlayer("The player '" + name + "' is not removed: its " + what + " '" + path +
                                 "' cannot be removed (" + error.message() + ").");
            return false;
        }
    }
    m_Messages.Forget(uid);
    *profile = CProfile();
    --m_Count;
    if (m_Current == profile)
        SetCurrent(GetProfile(0));
    return true;
}

void CProfileManager::SetCurrent(CProfile* profile)
{
    if (!profile || profile->Free) {
        m_Current = nullptr;
        return;
    }
    m_Current = profile;
    const CProfileSettings settings = profile->Settings;
    SetSoundVolume(settings.SoundVolume);
    SetMusicVolume(settings.MusicVolume);
    SetDifficulty(settings.Difficulty);
    SetCustomCursors(settings.CustomCursors);
}

CProfile* CProfileManager::GetProfile(int index)
{
    const std::vector<CProfile*> listed = Listed();
    return index >= 0 && index < static_cast<int>(listed.size()) ? listed[static_cast<size_t>(index)] : nullptr;
}

// The slots fill as players come and go, and the folder lists its files as it likes: the
// list follows the numbers the players keep, so a row is the same player at every start.
std::vector<CProfile*> CProfileManager::Listed()
{
    std::vector<CProfile*> listed;
    for (CProfile& slot : m_Slots) {
        if (!slot.Free)
            listed.push_back(&slot);
    }
    // A file of an earlier build has no number: after the numbered ones, by uid, as
    // that build listed them.
    std::sort(listed.begin(), listed.end(), [](const CProfile* a, const CProfile* b) {
        const uint32_t left = a->Order > 0 ? a->Order : UINT32_MAX;
        const uint32_t right = b->Order > 0 ? b->Order : UINT32_MAX;
        return left != right ? left < right : std::strcmp(a->Uid, b->Uid) < 0;
    });
    return listed;
}

void CProfileManager::PutInOrder()
{
    uint32_t order = 0;
    for (CProfile* profile : Listed())
        profile->Order = ++order;
}

uint32_t CProfileManager::NextOrder() const
{
    uint32_t last = 0;
    for (const CProfile& slot : m_Slots) {
        if (!slot.Free)
            last = std::max(last, slot.Order);
    }
    return last + 1;
}

int CProfileManager::GetSoundVolume() const
{
    return m_Current ? m_Current->Settings.SoundVolume : 0;
}

void CProfileManager::SetSoundVolume(int volume)
{
    if (!m_Current)
        return;
    const uint16_t value = static_cast<uint16_t>(std::clamp(volume, 0, kMaxVolume));
    kt::sound::Sounds().SetGroupVolume("sound", value);
    for (CProfile& slot : m_Slots) {
        if (!slot.Free)
            slot.Settings.SoundVolume = value;
    }
}

int CProfileManager::GetMusicVolume() const
{
    return m_Current ? m_Current->Settings.MusicVolume : 0;
}

void CProfileManager::SetMusicVolume(int volume)
{
    if (!m_Current)
        return;
    const uint16_t value = static_cast<uint16_t>(std::clamp(volume, 0, kMaxVolume));
    kt::sound::Sounds().SetGroupVolume("music", value);
    for (CProfile& slot : m_Slots) {
        if (!slot.Free)
            slot.Settings.MusicVolume = value;
    }
}

int CProfileManager::GetDifficulty() const
{
    return m_Current ? m_Current->Settings.Difficulty : 1;
}

void CProfileManager::SetDifficulty(int difficulty)
{
    if (m_Current)
        m_Current->Settings.Difficulty = static_cast<uint16_t>(std::clamp<int>(difficulty, 0, kMaxDifficulty));
}

bool CProfileManager::GetCustomCursors() const
{
    return m_Current && m_Current->Settings.CustomCursors;
}

void CProfileManager::SetCustomCursors(bool on)
{
    if (!m_Current)
        return;
    kt::gui::CCursorManager::Instance().SetSoftwareCursor(on);
    m_Current->Settings.CustomCursors = on;
}

bool CProfileManager::IsTutorialEnabled() const
{
    return m_Current && m_Current->Settings.TutorialEnabled;
}

void CProfileManager::SetTutorialEnabled(bool on)
{
    if (m_Current)
        m_Current->Settings.TutorialEnabled = on;
}

void CProfileManager::SetScreenMode(int mode)
{
    m_ScreenMode = mode;
    kt::core::CApplication* application = kt::core::GetApplication();
    if (!application)
        return;
    if (mode == 1)
        application->SetScreenMode(true, true, 0, 0);
    else
        application->SetScreenMode(false, true, kLogicalWidth, kLogicalHeight);
}

void CProfileManager::SetPreserveAspectRatio(bool on)
{
    m_PreserveAspect = on;
    if (kt::core::CApplication* application = kt::core::GetApplication())
        application->GetRenderer().SetKeepAspect(on);
}

bool CProfileManager::GetSavePath(const CProfile* profile, std::string& path) const
{
    if (!profile || profile->Free || !IsValidUid(profile->Uid))
        return false;
    path = PathOf(profile->Uid + std::string(kSaveSuffix));
    return true;
}

bool CProfileManager::HasSave(const CProfile* profile) const
{
    std::string path;
    if (!GetSavePath(profile, path))
        return false;
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error)) || fs::exists(fs::symlink_status(path + ".bp", error));
}

} // namespace game
