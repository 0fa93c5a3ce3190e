#pragma once
#include "sound/SoundPort.h"

namespace kt::sound {

// Plays nothing, like an audio manager without a device: no sound starts, so what is
// asked by handle reads as for a sound that has ended, and group volumes read as full,
// the audio manager's default.
class CNullSoundPort final : public ISoundPort {
public:
    bool IsAvailable() override { return false; }
    bool HasSoundType(const char*) override { return false; }
    SoundHandle PlayInGroup(const char*, const char*) override { return 0; }
    bool IsPlaying(SoundHandle) override { return false; }
    void Stop(SoundHandle, float) override {}
    void StopGroup(const char*, float) override {}
    void StopType(const char*, float) override {}
    void StopAll(float) override {}
    bool SetPaused(SoundHandle, bool) override { return false; }
    float GetVolume(SoundHandle) override { return 0.0f; }
    float GetDeclaredVolume(SoundHandle) override { return 0.0f; }
    void SetVolume(SoundHandle, float) override {}
    float GetGroupVolume(const char*) override { return 100.0f; }
    void SetGroupVolume(const char*, float) override {}
    float GetLength(SoundHandle) override { return 0.0f; }
    float GetPosition(SoundHandle) override { return 0.0f; }
    void SetPosition(SoundHandle, float) override {}
    int GetTypeRepeat(const char*) override { return 0; }
    float GetTypeLength(const char*) override { return -1.0f; }
};

} // namespace kt::sound
