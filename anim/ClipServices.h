#pragma once
#include "sound/AudioManager.h"

namespace kt::core {
class CTimeSystem;
}

namespace kt::misc::anim {

// The audio manager's operations that clip elements use. Clips reach the audio manager
// only through this port, so tests can record what a timeline starts and stops.
class IClipSoundPort {
public:
    virtual ~IClipSoundPort() = default;
    // Plays with every declared value (all parameters -2).
    virtual sound::SoundHandle Play(const char* name) = 0;
    virtual bool IsPlaying(sound::SoundHandle handle) = 0;
    virtual void Stop(sound::SoundHandle handle, float fadeMs) = 0;
    virtual void SetPaused(sound::SoundHandle handle, bool pause) = 0;
    virtual void SetVolume(sound::SoundHandle handle, float volume) = 0;
    virtual float GetDeclaredVolume(sound::SoundHandle handle) = 0;
    // Milliseconds.
    virtual float GetLength(sound::SoundHandle handle) = 0;
    virtual void SetPosition(sound::SoundHandle handle, float seconds) = 0;
    // -1 repeats forever.
    virtual int GetTypeRepeat(const char* name) = 0;
    // Milliseconds, -1 while unknown.
    virtual float GetTypeLength(const char* name) = 0;
};

// The port in use: the audio manager unless a test set another.
IClipSoundPort& ClipSounds();
// Null restores the audio manager.
void SetClipSoundPort(IClipSoundPort* port);

// The time system element clocks run on: the program's, unless a test set one of its own.
core::CTimeSystem& ClipTime();
void SetClipTimeSystem(core::CTimeSystem* system);

} // namespace kt::misc::anim
