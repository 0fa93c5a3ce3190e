#include "game/profiles/ProfileManager.h"

#include "app/Application.h"
#include "core/diag/Log.h"
#include "core/diag/MessageBox.h"
#include "core/settings/SettingsGroup.h"
#include "core/text/Utf.h"
#include "core/xml/XmlWriter.h"
#include "graphics/Renderer.h"
#include "gui/desktop/CursorManager.h"
#include "platform/fs/AtomicFile.h"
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

// The first element of a parsed file; null when the file cannot be parsed.
kt::core::CSettingsGroupPtr ParseFirstElement(kt::core::CSettingsGroup& document, const std::string& path)
{
    if (!document.LoadXml(kt::core::Utf8ToWide(path)))
        return nullptr;
    return document.GetFirstChild();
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

bool CProfile::LoadFromFile(const std::string& path, std::string* problem)
{
    const auto refuse = [problem](const char* why) {
        if (problem)
            *problem = why;
        return false;
    };
    kt::core::CSettingsGroup document;
    int open = 0;
    if (!document.LoadXml(kt::core::Utf8ToWide(path), &open) || !document.GetFirstChild())
        return refuse("cannot be read");
    // What a file cut short held is no player's whole state.
    if (open > 0)
        return refuse("is cut short");
    const kt::core::CSettingsGroupPtr element = document.GetFirstChild();
    std::u16string name;
    element->ReadWString(CNameString88("name"), name);
    const std::string uid = element->GetValue(CNameString88("uid")).GetText();
    if (!IsValidUid(uid.c_str()))
        return refuse("has no valid uid");
    // A stored name is the player's: only typing a name turns '$' into 'S'.
    Name.Assign(name.c_str());
    std::memcpy(Uid, uid.c_str(), sizeof Uid);
    // Unreadable numbers are logged by the reader and keep the value held; readable
    // ones are cut to their range.
    const auto readClamped = [&element](const char* key, uint16_t& value, int limit) {
        int number = value;
        element->Read(CNameString88(key), number);
        value = static_cast<uint16_t>(std::clamp(number, 0, limit));
    };
    readClamped("sound_vol", Settings.SoundVolume, kMaxVolume);
    readClamped("music_vol", Settings.MusicVolume, kMaxVolume);
    element->Read(CNameString88("custom_cursors"), Settings.CustomCursors);
    readClamped("difficulty", Settings.Difficulty, kMaxDifficulty);
    element->Read(CNameString88("tutorial_enabled"), Settings.TutorialEnabled);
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
    std::vector<std::string> files;
    std::error_code error;
    for (fs::directory_iterator it(m_Folder, error), end; !error && it != end; it.increment(error)) {
        if (it->path().extension() == ".prf" && it->is_regular_file(error))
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
        const bool loaded = profile.LoadFromFile(path, &problem);
        if (!loaded || IsUidTaken(profile.Uid)) {
            const std::string aside = path + ".bad";
            std::error_code moveError;
            fs::rename(path, aside, moveError);
            log.Print("game", kt::core::LogError, "profile %s %s; %s", path.c_str(),
                      loaded ? "has the uid of another profile" : problem.c_str(),
                      moveError ? ("it cannot be moved aside: " + moveError.message()).c_str()
                                : ("moved aside as " + aside).c_str());
            kt::core::ShowMessageBoxFormatW(u"Error", u"Can't load profile '%s'. It has been moved aside as '%s'.",
                                            kt::core::Utf8ToWide(path).c_str(), kt::core::Utf8ToWide(aside).c_str());
            continue;
        }
        *slot = profile;
        slot->Free = false;
        ++m_Count;
    }

    kt::core::CSettingsGroup document;
    const std::string settingsPath = PathOf(kSettingsFile);
    // No settings file yet is the first start, not damage: nothing to report.
    std::error_code missing;
    const kt::core::CSettingsGroupPtr settings = std::filesystem::exists(settingsPath, missing)
                                                     ? ParseFirstElement(document, settingsPath)
                                                     : nullptr;
    if (!settings) {
        SetScreenMode(m_ScreenMode);
        return;
    }
    int mode = 0;
    settings->Read(CNameString88("screen_mode"), mode);
    SetScreenMode(mode);
    bool preserve = false;
    settings->Read(CNameString88("preserve_aspect_ratio"), preserve);
    SetPreserveAspectRatio(preserve);
    const CNameString88 key("current_profile_uid");
    if (!settings->HasAttribute(key))
        return;
    const std::string uid = settings->GetValue(key).GetText();
    if (!IsValidUid(uid.c_str()))
        return;
    for (CProfile& slot : m_Slots) {
        if (!slot.Free && uid == slot.Uid) {
            m_Current = &slot;
            break;
        }
    }
}

void CProfileManager::Save()
{
    if (m_Count == 0 || !m_Writable)
        return;
    for (const CProfile& slot : m_Slots) {
        if (slot.Free)
            continue;
        kt::core::CXmlWriter writer(true);
        slot.WriteXml(writer);
        WriteChanged(PathOf(std::string(slot.Uid) + ".prf"), writer);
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
    WriteChanged(PathOf(kSettingsFile), writer);
}

void CProfileManager::WriteChanged(const std::string& path, const kt::core::CXmlWriter& writer)
{
    std::string bytes;
    writer.GetBuffer(bytes);
    std::error_code missing;
    const auto written = m_Written.find(path);
    if (written != m_Written.end() && written->second == bytes && fs::is_regular_file(path, missing))
        return;
    if (writer.SaveToFile(kt::core::Utf8ToWide(path)))
        m_Written[path] = std::move(bytes);
    else
        m_Written.erase(path);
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

CProfileSettings CProfileManager::FreshSettings() const
{
    CProfileSettings settings;
    if (m_Current) {
        settings.SoundVolume = m_Current->Settings.SoundVolume;
        settings.MusicVolume = m_Current->Settings.MusicVolume;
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
    } while (IsUidTaken(uid) || fs::exists(PathOf(uid + ".prf"), error) || fs::exists(PathOf(uid + ".save"), error) ||
             fs::exists(PathOf(uid + ".save.bp"), error));
    CProfile fresh;
    fresh.Name = profile.Name;
    std::memcpy(fresh.Uid, uid.c_str(), sizeof fresh.Uid);
    fresh.Settings = FreshSettings();
    fresh.Free = false;
    *slot = fresh;
    ++m_Count;
    return slot;
}

void CProfileManager::RemoveProfile(CProfile* profile)
{
    if (m_Count == 0 || !profile || profile->Free || profile < m_Slots || profile >= m_Slots + kMaxProfiles)
        return;
    // Loaded uids are checked, so these names stay inside the folder.
    const std::string uid = profile->Uid;
    std::error_code error;
    fs::remove(PathOf(uid + ".prf"), error);
    fs::remove(PathOf(uid + ".save"), error);
    fs::remove(PathOf(uid + ".save.bp"), error);
    *profile = CProfile();
    --m_Count;
    if (m_Current == profile)
        SetCurrent(GetProfile(0));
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
    for (CProfile& slot : m_Slots) {
        if (slot.Free)
            continue;
        if (index-- == 0)
            return &slot;
    }
    return nullptr;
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
    path = PathOf(std::string(profile->Uid) + ".save");
    return true;
}

} // namespace game
