#pragma once
#include "sound/SoundPort.h"

namespace kt::sound {

// Plays nothing: no sound starts, so what is asked by handle reads as for a sound that
// has ended, and group volumes read as full, the audio manager's default.
class CNullSoundPort final : public ISoundPort {
public:
    SoundHandle PlayInGroup(const char*, const char*) override { return 0; }
    bool IsPlaying(SoundHandle) override { return false; }
    void Stop(SoundHandle, float) override {}
    void StopGroup(const char*, float) override {}
    void SetPaused(SoundHandle, bool) override {}
    float GetVolume(SoundHandle) override { return 0.0f; }
    float GetDeclaredVolume(SoundHandle) override { return 0.0f; }
    void SetVolume(SoundHandle, float) override {}
    float GetGroupVolume(const char*) override { return 100.0f; }
    void SetGroupVolume(const char*, float) override {}
    float GetLength(SoundHandle) override { return 0.0f; }
    void SetPosition(SoundHandle, float) override {}
    int GetTypeRepeat(const char*) override { return 0; }
    float GetTypeLength(const char*) override { return -1.0f; }
};

} // namespace kt::sound
