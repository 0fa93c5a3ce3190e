#pragma once
#include "game/profiles/KeptMessages.h"
#include "game/profiles/PlayerFiles.h"
#include "game/profiles/Profile.h"

#include <map>
#include <string>
#include <vector>

namespace game {

// The players (at most ten, one current) and the installation's settings, kept in the
// saves folder: "<uid>.prf" per player, "settings.xml", and each player's save
// "<uid>.save" with its backup "<uid>.save.bp". Main thread only.
class CProfileManager {
public:
    static constexpr int kMaxProfiles = 10;
    // The string table's name of a player the game makes itself.
    static constexpr int kDefaultNameText = 11;

    // The manager of the process on that folder, made (for the user alone) when missing;
    // a second call returns the first manager.
    static CProfileManager* Create(const std::string& folder);
    // Null before Create.
    static CProfileManager* Instance();
    // Ends the manager of the process (tests, which need a fresh one per folder).
    static void Destroy();

    explicit CProfileManager(const std::string& folder);

    // Every "<uid>.prf" of the folder into a free slot (one pass; the uid is the file's
    // name; a file that cannot be loaded is moved aside as "<name>.bad"), a volume a file
    // holds no number of 0 to 100 for taken from the other players, a player made again for each
    // save left without one (with the volumes the others hold), all in the order they
    // were made (files without one after them, by uid); what the player must read of
    // it is told at every start until its box is answered; then "settings.xml",
    // which applies the screen mode and names the current profile (a damaged one is
    // moved aside as "settings.xml.bad", what it still says kept).
    void Load();
    // Every profile but a pending one, then "settings.xml"; nothing without profiles. False when a file
    // could not be written (or the folder cannot be).
    bool Save();

    // A free slot with the profile's name, a uid no other player uses, and fresh
    // options (the volumes in use); null when all ten are in use.
    CProfile* AddProfile(const CProfile& profile);
    // Deletes the profile's files; when it was current, the first remaining one is. A
    // save or profile file that cannot be deleted keeps its player whole, nothing of it
    // removed (the player is told why): false.
    bool RemoveProfile(CProfile* profile);
    // Makes the profile current and applies its options; null for none.
    void SetCurrent(CProfile* profile);
    CProfile* GetCurrent() const { return m_Current; }
    int GetCount() const { return m_Count; }
    // The index-th profile in use, in the order the players were made (the list reads
    // the same at every start); null past the end.
    CProfile* GetProfile(int index);

    // The current profile's options; without one the setters do nothing and the getters
    // answer 0, false and 1 (normal difficulty). Volumes are shared by every profile.
    int GetSoundVolume() const;
    void SetSoundVolume(int volume);
    int GetMusicVolume() const;
    void SetMusicVolume(int volume);
    int GetDifficulty() const;
    void SetDifficulty(int difficulty);
    bool GetCustomCursors() const;
    void SetCustomCursors(bool on);
    bool IsTutorialEnabled() const;
    void SetTutorialEnabled(bool on);

    // 1 full screen, anything else a 1024 x 768 window; applied at once.
    int GetScreenMode() const { return m_ScreenMode; }
    void SetScreenMode(int mode);
    // The mode the settings file keeps, left unapplied: the program is ending.
    void KeepScreenMode(int mode) { m_ScreenMode = mode; }
    bool GetPreserveAspectRatio() const { return m_PreserveAspect; }
    void SetPreserveAspectRatio(bool on);

    // The path of the profile's save file; false without a profile.
    bool GetSavePath(const CProfile* profile, std::string& path) const;
    // Something lies where the profile's save or its copy goes (a damaged one too): a
    // game the player has not played to its end.
    bool HasSave(const CProfile* profile) const;
    const std::string& GetFolder() const { return m_Files.GetFolder(); }
    // The folder exists and may be written: without it nothing the player does is kept
    // (and nothing is written elsewhere in its place).
    bool CanSave() const { return m_Files.IsWritable(); }

private:
    // What each loaded player's file said besides the player: load-time state only.
    using CReadings = std::map<const CProfile*, CProfileReading>;

    std::string PathOf(const std::string& fileName) const { return m_Files.PathOf(fileName); }
    // The players' files, into the slots; what was found in each in readings.
    void LoadProfiles(CReadings& readings);
    void LoadSettings();
    void RestorePlayersOfSaves();
    // Gives the volumes a file held no number of the range for those the other players
    // hold (the first listed whose file held them; the defaults when none did).
    void ShareUnreadVolumes(const CReadings& readings);
    std::u16string FreeDefaultName() const;
    bool IsUidTaken(const std::string& uid) const;
    CProfile* FreeSlot();
    // The players as listed, first to last.
    std::vector<CProfile*> Listed();
    // Numbers the players from 1 in the order they are listed.
    void PutInOrder();
    uint32_t NextOrder() const;
    // Defaults, with the volumes in use: the current player's, else the first listed
    // player's.
    CProfileSettings FreshSettings();

    CPlayerFiles m_Files;
    CKeptMessages m_Messages;
    int m_ScreenMode = 1;
    bool m_PreserveAspect = false;
    CProfile m_Slots[kMaxProfiles];
    int m_Count = 0;
    CProfile* m_Current = nullptr;
};

} // namespace game
