#pragma once

namespace kt::sound {

// A started sound; 0 means not played.
using SoundHandle = int;

// Stand-in for the audio manager until sound plays: nothing to update, pause or load.
class CAudioManager {
public:
    static CAudioManager& Instance();

    void Update() {}
    void SetAllPaused(bool paused) {}
    void SetLoadOnDemand(bool onDemand) {}
    // Any argument may be -2, which keeps the declared value. No sound is declared
    // yet, so nothing plays.
    SoundHandle Play(const char* name, float balance, float volume, int priority, int repeat, float speed)
    {
        return 0;
    }
    // By handle and by type name; unknown handles and names give false or 0.
    bool IsPlaying(SoundHandle handle) const { return false; }
    bool Stop(SoundHandle handle, float fadeMs) { return false; }
    bool SetPaused(SoundHandle handle, bool pause) { return false; }
    bool SetVolume(SoundHandle handle, float volume, float durationMs, float delayMs) { return false; }
    float GetVolume(SoundHandle handle) { return 0.0f; }
    float GetDeclaredVolume(SoundHandle handle) const { return 0.0f; }
    float GetLength(SoundHandle handle) const { return 0.0f; }
    bool SetPosition(SoundHandle handle, float seconds) { return false; }
    int GetTypeRepeat(const char* name) const { return 0; }
    float GetTypeLength(const char* name) const { return 0.0f; }
    // Group volumes, 0 to 100; nothing plays, so nothing is kept and every group is at 100.
    void SetGroupVolume(const char* name, float volume) {}
    float GetGroupVolume(const char* name) const { return 100.0f; }

private:
    CAudioManager() = default;
};

} // namespace kt::sound
