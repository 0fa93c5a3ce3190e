// The players' list: who is in it, in which order, who is current, and the current
// player's options (the volumes everyone's).
#include "game/profiles/ProfileManager.h"

#include "app/Application.h"
#include "core/strings/StringTable.h"
#include "core/text/Utf.h"
#include "graphics/Renderer.h"
#include "gui/desktop/CursorManager.h"
#include "sound/SoundPort.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace game {

namespace {

constexpr int kLogicalWidth = 1024;
constexpr int kLogicalHeight = 768;
const char* const kDefaultName = "Player";

std::unique_ptr<CProfileManager>& Singleton()
{
    static std::unique_ptr<CProfileManager> manager;
    return manager;
}

} // namespace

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

CProfileManager::CProfileManager(const std::string& folder) : m_Files(folder)
{
    if (m_Files.IsWritable())
        m_Messages = CKeptMessages(PathOf(""));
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
    // every player holds once the load has shared them.
    const std::vector<CProfile*> listed = Listed();
    const CProfile* holder = m_Current ? m_Current : listed.empty() ? nullptr : listed.front();
    if (holder) {
        for (const SSharedVolume& volume : kSharedVolumes)
            settings.*volume.Value = holder->Settings.*volume.Value;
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
    do {
        uid = GenerateUid();
    } while (IsUidTaken(uid) || m_Files.HoldsFilesOf(uid) || m_Messages.Holds(uid));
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
    if (!m_Files.RemovePlayer(uid, kt::core::WideToUtf8(std::u16string(profile->Name.GetText()))))
        return false;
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
    path = PathOf(profile->Uid + std::string(CPlayerFiles::kSaveSuffix));
    return true;
}

bool CProfileManager::HasSave(const CProfile* profile) const
{
    std::string path;
    return GetSavePath(profile, path) && m_Files.HoldsSaveOf(profile->Uid);
}

} // namespace game
