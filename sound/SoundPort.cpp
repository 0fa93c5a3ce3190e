/*
 * Forwards each sound call made through ISoundPort to the one CAudioManager, and holds the switch
 * that decides which port is in use. Callers go through Sounds(), which follows a file-local
 * pointer; that pointer starts at the built-in adapter and moves only through SetSoundPort. The
 * adapter keeps no state of its own, so what is playing and the last play problem live in the
 * manager.
 */
#include "sound/SoundPort.h"

#include "sound/AudioManager.h"

namespace kt::sound {
namespace {

class CAudioManagerPort final : public ISoundPort {
public:
    bool IsAvailable() override { return Manager().IsAvailable(); }
    bool HasSoundType(const char* name) override { return Manager().HasSoundType(name); }
    std::string FindMissingFile(const char* name) override { return Manager().FindMissingFile(name); }
    SoundHandle PlayInGroup(const char* name, const char* group) override
    {
        // The keep values leave balance, volume, priority, repeat and speed as declared. They are
        // -2 because -1 is already a real repeat count, the endless one.
        return Manager().PlayInGroup(name, group, kKeepValue, kKeepValue, kKeep, kKeep, kKeepValue);
    }
    std::string GetLastPlayProblem() override { return Manager().GetLastPlayProblem(); }
    bool WasLastPlayProblemTold() override { return Manager().WasLastPlayProblemTold(); }
    bool IsPlaying(SoundHandle handle) override { return Manager().IsPlaying(handle); }
    void Stop(SoundHandle handle, float fadeMs) override { Manager().Stop(handle, fadeMs); }
    void StopGroup(const char* group, float fadeMs) override { Manager().StopGroup(group, fadeMs); }
    void StopType(const char* name, float fadeMs) override { Manager().StopType(name, fadeMs); }
    void StopAll(float fadeMs) override { Manager().StopAll(fadeMs); }
    bool SetPaused(SoundHandle handle, bool pause) override { return Manager().SetPaused(handle, pause); }
    float GetVolume(SoundHandle handle) override { return Manager().GetVolume(handle); }
    float GetDeclaredVolume(SoundHandle handle) override { return Manager().GetDeclaredVolume(handle); }
    // Zero duration and zero delay make this a set at once, not a fade.
    void SetVolume(SoundHandle handle, float volume) override { Manager().SetVolume(handle, volume, 0.0f, 0.0f); }
    float GetGroupVolume(const char* group) override { return Manager().GetGroupVolume(group); }
    void SetGroupVolume(const char* group, float volume) override { Manager().SetGroupVolume(group, volume); }
    float GetLength(SoundHandle handle) override { return Manager().GetLength(handle); }
    float GetPosition(SoundHandle handle) override { return Manager().GetPosition(handle); }
    void SetPosition(SoundHandle handle, float seconds) override { Manager().SetPosition(handle, seconds); }
    int GetTypeRepeat(const char* name) override { return Manager().GetTypeRepeat(name); }
    float GetTypeLength(const char* name) override { return Manager().GetTypeLength(name); }

private:
    // Looked up on each call, so building the global adapter does not touch the manager.
    static CAudioManager& Manager() { return CAudioManager::Instance(); }
};

CAudioManagerPort g_AudioManagerPort;
ISoundPort* g_Port = &g_AudioManagerPort;

} // namespace

ISoundPort& Sounds()
{
    return *g_Port;
}

void SetSoundPort(ISoundPort* port)
{
    // The pointer is borrowed: a port set here must outlive its use, until another one or null
    // replaces it.
    g_Port = port ? port : &g_AudioManagerPort;
}

} // namespace kt::sound
