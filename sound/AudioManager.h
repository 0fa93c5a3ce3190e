#pragma once
#include "core/strings/NameString.h"
#include "sound/Sound.h"
#include "sound/SoundPort.h"

#include <cstdint>
#include <map>
#include <string>

namespace kt::core {
class CSoundDeclarations;
class CTimeGroup;
struct SSoundRecord;
} // namespace kt::core

namespace kt::sound {

struct CPriorityLevel {
    int LiveCount = 0;
    float DuckingVolume = 0.0f;
};

struct CSoundGroup {
    core::CNameString88 Name;
    float Volume = 100.0f;
};

// The one entry point through which everything plays sound: declared sound types,
// sound groups and their volumes, the master volume, and the playing instances by
// handle. Main thread only. Every Play and setter argument may be kKeep (-2), which
// keeps the declared value.
class CAudioManager {
public:
    // Created on first use (starting OpenAL); the running game never destroys it.
    static CAudioManager& Instance();
    // Stops every sound and shuts OpenAL down; the next Instance starts afresh.
    static void DestroyInstance();

    // A device is open now: one lost in play makes it false until another is taken up.
    bool IsAvailable() const;
    void SetLoadOnDemand(bool onDemand) { m_LoadOnDemand = onDemand; }
    // Sound statistics files are written while this is above 2.
    void SetDebugLevel(int level) { m_DebugLevel = level; }
    // One sound type per declaration record; a record whose file is missing is skipped
    // (told with where it was declared), a repeated id replaces the earlier type.
    void CreateSoundTypes(const core::CSoundDeclarations& declarations);
    // place: where the record was declared ("properties/sounds.xml:42"), for the warning.
    bool ConfigureSoundType(const core::SSoundRecord& record, const std::string& place);

    SoundHandle Play(const char* name, float balance, float volume, int priority, int repeat, float speed);
    // Why the last Play or PlayInGroup started nothing ("sounds/x.ogg is not an Ogg
    // Vorbis stream", "there is no sound device", ...); empty after one that started.
    const std::string& GetLastPlayProblem() const { return m_LastPlayProblem; }
    // The last start failed on a file that cannot be played, which the player was told
    // of already (once per file).
    bool WasLastPlayProblemTold() const { return m_LastPlayProblemTold; }
    SoundHandle PlayInGroup(const char* name, const char* group, float balance, float volume, int priority, int repeat,
                            float speed);
    bool HasSoundType(const char* name) const;
    // What to tell of a name that is no type for its declaration's file is missing ("sound
    // \"id\" is declared (<place>), but its file <file> is missing"); empty for any other.
    std::string FindMissingFile(const char* name) const;
    bool IsPlaying(SoundHandle handle) const;
    int GetInstanceCount() const { return static_cast<int>(m_Instances.size()); }
    // The name the type is stored under, or null.
    const char* GetTypeName(const CBaseSound* type) const;

    // By handle: false (or 0) for a handle that is not playing.
    bool SetPaused(SoundHandle handle, bool pause);
    bool Stop(SoundHandle handle, float fadeMs);
    bool ChangeVolume(SoundHandle handle, float delta, float durationMs, float delayMs);
    bool SetVolume(SoundHandle handle, float volume, float durationMs, float delayMs);
    float GetVolume(SoundHandle handle) const;
    float GetDeclaredVolume(SoundHandle handle) const;
    bool SetPriority(SoundHandle handle, int priority);
    int GetPriority(SoundHandle handle) const;
    bool SetRepeat(SoundHandle handle, int repeat);
    int GetRepeat(SoundHandle handle) const;
    bool SetBalance(SoundHandle handle, float balance, float durationMs, float delayMs);
    float GetBalance(SoundHandle handle) const;
    bool SetSpeed(SoundHandle handle, float speed);
    float GetSpeed(SoundHandle handle) const;
    // Milliseconds.
    float GetLength(SoundHandle handle) const;
    float GetPosition(SoundHandle handle) const;
    // Seconds.
    bool SetPosition(SoundHandle handle, float seconds);

    // By type name: changes what instances started afterwards get.
    bool ChangeTypeVolume(const char* name, float delta, float durationMs, float delayMs);
    bool SetTypeVolume(const char* name, float volume, float durationMs, float delayMs);
    float GetTypeVolume(const char* name) const;
    bool SetTypePriority(const char* name, int priority);
    int GetTypePriority(const char* name) const;
    bool SetTypeRepeat(const char* name, int repeat);
    int GetTypeRepeat(const char* name) const;
    bool SetTypeBalance(const char* name, float balance, float durationMs, float delayMs);
    float GetTypeBalance(const char* name) const;
    bool SetTypeSpeed(const char* name, float speed);
    float GetTypeSpeed(const char* name) const;
    bool SetTypePlayDelay(const char* name, float ms);
    float GetTypeLength(const char* name) const;

    void SetAllPaused(bool pause);
    void SetGroupPaused(const char* group, bool pause);
    void StopAll(float fadeMs);
    bool StopType(const char* name, float fadeMs);
    // Ends the group's instances when the fade time has passed, at full volume till then.
    void StopGroup(const char* group, float fadeMs);

    void SetMasterVolume(float volume);
    float GetMasterVolume() const { return m_MasterVolume; }
    void AddGroup(const char* name);
    void SetGroupVolume(const char* name, float volume);
    float GetGroupVolume(const char* name) const;
    void SetPriorityVolume(int priority, float volume);
    float GetDuckingVolume(int priority) const;

    // Once per frame: drops ended instances, advances the others, and tells the player of
    // a device lost with none to replace it.
    void Update();
    core::CTimeGroup* GetTimeGroup() const { return m_TimeGroup; }

    // The instance behind a handle, or null (tests and tools look inside).
    const CSound* FindInstance(SoundHandle handle) const;
    const CSoundType* FindType(const char* name) const;

    CAudioManager(const CAudioManager&) = delete;
    CAudioManager& operator=(const CAudioManager&) = delete;

private:
    CAudioManager();
    ~CAudioManager();

    CSound* Find(SoundHandle handle);
    CSoundType* FindTypeMutable(const char* name);
    void JoinPriorityLevel(int priority);
    void LeavePriorityLevel(int priority);
    void ReapplyGainsBelow(int priority);
    void ReapplyAllGains();
    void WriteStatistics();

    float m_MasterVolume = 100.0f;
    core::CTimeGroup* m_TimeGroup = nullptr;
    std::map<SoundHandle, CSound> m_Instances;
    std::map<int, CPriorityLevel> m_PriorityLevels;
    std::map<std::string, CSoundGroup> m_Groups;
    SoundHandle m_HandleCounter = 0;
    std::string m_LastPlayProblem;
    bool m_LastPlayProblemTold = false;
    std::map<std::string, CSoundType> m_Types;
    // Declared ids that are no type, their file missing: what FindMissingFile tells.
    std::map<std::string, std::string> m_MissingFiles;
    bool m_LoadOnDemand = true;
    int m_DebugLevel = 0;
    bool m_StatisticsStarted = false;
    uint32_t m_StatisticsTick = 0;
    char m_StatisticsLetter = 'A';
};

} // namespace kt::sound
