#include "anim/ClipServices.h"

#include "core/time/TimeSystem.h"

namespace kt::misc::anim {
namespace {

class CAudioManagerPort : public IClipSoundPort {
public:
    sound::SoundHandle Play(const char* name) override
    {
        return Manager().Play(name, -2.0f, -2.0f, -2, -2, -2.0f);
    }
    bool IsPlaying(sound::SoundHandle handle) override { return Manager().IsPlaying(handle); }
    void Stop(sound::SoundHandle handle, float fadeMs) override { Manager().Stop(handle, fadeMs); }
    void SetPaused(sound::SoundHandle handle, bool pause) override { Manager().SetPaused(handle, pause); }
    void SetVolume(sound::SoundHandle handle, float volume) override { Manager().SetVolume(handle, volume, 0, 0); }
    float GetDeclaredVolume(sound::SoundHandle handle) override { return Manager().GetDeclaredVolume(handle); }
    float GetLength(sound::SoundHandle handle) override { return Manager().GetLength(handle); }
    void SetPosition(sound::SoundHandle handle, float seconds) override { Manager().SetPosition(handle, seconds); }
    int GetTypeRepeat(const char* name) override { return Manager().GetTypeRepeat(name); }
    float GetTypeLength(const char* name) override { return Manager().GetTypeLength(name); }

private:
    static sound::CAudioManager& Manager() { return sound::CAudioManager::Instance(); }
};

CAudioManagerPort g_AudioManagerPort;
IClipSoundPort* g_Port = &g_AudioManagerPort;
core::CTimeSystem* g_Time = nullptr;

} // namespace

IClipSoundPort& ClipSounds()
{
    return *g_Port;
}

void SetClipSoundPort(IClipSoundPort* port)
{
    g_Port = port ? port : &g_AudioManagerPort;
}

core::CTimeSystem& ClipTime()
{
    return g_Time ? *g_Time : core::CTimeSystem::Instance();
}

void SetClipTimeSystem(core::CTimeSystem* system)
{
    g_Time = system;
}

} // namespace kt::misc::anim
