#pragma once
#include "qe/state/BinaryReader.h"
#include "qe/state/BinaryWriter.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qe {
class CScene;
}

namespace game {

// The ambient sounds of the level being played ("properties/background_sounds.xml"):
// each waits its start delay, then loops or plays again after a random pause, at the
// volume it has for the current scene or the secondary one (the location and the top
// close-up); a sound that neither lists is stopped. Sounds play in their declared group;
// a looping one is best declared endless (one that ends is started again at once).
class CBackgroundSounds {
public:
    static constexpr const char* kFileName = "properties/background_sounds.xml";
    static constexpr uint32_t kMaxEntries = 255;
    static constexpr uint32_t kStateSize = 4 + kMaxEntries * 100;

    struct SSceneVolume {
        std::string SceneName;
        float Volume; // 0..1
    };
    struct SEntry {
        std::string SoundId;
        int StartDelay = 0;
        int MinDelay = 0;
        int MaxDelay = 0;
        std::vector<SSceneVolume> Volumes;
        bool Enabled = false;
        bool Started = false;
        int Countdown = -1; // ms until the next play; -1 none
        int Handle = 0;

        bool Loops() const { return MinDelay == MaxDelay && (MinDelay == 0 || MinDelay == -1); }
    };

    CBackgroundSounds() = default;
    CBackgroundSounds(const CBackgroundSounds&) = delete;
    CBackgroundSounds& operator=(const CBackgroundSounds&) = delete;

    // The level's sounds from the file, on the scene; what was playing stops first. A
    // file that cannot be read is logged, a level it lacks is reported.
    void Load(const char* file, const char* levelName, qe::CScene* scene);
    // Once a frame, with the game clock's frame time.
    void Update();
    // The current scene: the secondary one is cleared.
    void SetScene(qe::CScene* scene);
    void SetSecondaryScene(qe::CScene* scene);
    // False for a sound id no entry has.
    bool Enable(const char* soundId);
    bool Disable(const char* soundId);
    // Every started sound stops.
    void StopAll();

    // The (sound id, enabled) pairs; a later Load applies what LoadState read.
    void SaveState(qe::CBinaryWriter& writer) const;
    bool LoadState(qe::CBinaryReader& reader);
    uint32_t GetStateSize() const { return kStateSize; }

    const std::vector<SEntry>& GetEntries() const { return m_Entries; }
    const qe::CScene* GetScene() const { return m_Scene; }
    const qe::CScene* GetSecondaryScene() const { return m_SecondaryScene; }

private:
    void Reevaluate();
    // The entry's volume for the scene; null when it does not list it.
    static const SSceneVolume* FindVolume(const SEntry& entry, const qe::CScene* scene);
    void StartEntry(SEntry& entry, float volume);
    // Without a volume: the first listed one of the current or the secondary scene.
    void PlayEntry(SEntry& entry, const float* volume);
    void StopEntry(SEntry& entry);

    std::vector<SEntry> m_Entries;
    qe::CScene* m_Scene = nullptr;
    qe::CScene* m_SecondaryScene = nullptr;
    std::vector<std::pair<std::string, bool>> m_LoadedState;
};

// One sound at a time for the whole game, picked at random from
// "properties/background_sounds2.xml"; paused while a cutscene plays, silenced and let
// play again by the script commands.
class CRandomBackgroundSounds {
public:
    static constexpr const char* kFileName = "properties/background_sounds2.xml";

    // Appends the "id" of every "sound" element of the file.
    void Load(const char* file);
    // Once a frame. The list is read on the first update when nothing loaded it; a
    // missing or empty list is logged once and nothing plays.
    void Update(bool cutscenePlaying);
    // The current sound fades; none starts until Resume.
    void Stop(float fadeMs);
    void Resume() { m_Silenced = false; }
    bool IsStopped() const { return m_Silenced; }

    const std::vector<std::string>& GetSoundIds() const { return m_SoundIds; }
    const std::string& GetCurrentId() const { return m_CurrentId; }
    int GetHandle() const { return m_Handle; }
    bool IsPausedForCutscene() const { return m_PausedForCutscene; }

private:
    // Drops the id from the list after its one report.
    void Drop(const std::string& soundId);

    std::vector<std::string> m_SoundIds;
    std::string m_CurrentId;
    int m_Handle = 0;
    bool m_PausedForCutscene = false;
    bool m_Silenced = false;
    bool m_LoadTried = false;
};

} // namespace game
