#pragma once
#include <string>

namespace kt::sound {

// A started sound; 0 means not played. Numbers are never reused.
using SoundHandle = int;

// What the engine's parts play sound through: declared sound types by name, alone or in a
// named group, and the sounds they started by handle. The audio manager stands behind it
// in the game; tests and headless runs put the null port or one of their own in its
// place. Main thread only.
class ISoundPort {
public:
    virtual ~ISoundPort() = default;

    // False when no sound can play (no device): callers that must tell the player do so.
    virtual bool IsAvailable() = 0;
    virtual bool HasSoundType(const char* name) = 0;
    // A name that is no type though it is declared, its file missing: what to tell of it,
    // naming the id, the file and the declaration; empty for any other name.
    virtual std::string FindMissingFile(const char*) { return {}; }
    // What a box says of a name HasSoundType refuses: a declared sound whose file is
    // missing as such, any other name as the caller's undeclared text.
    std::string DescribeNoSoundType(const char* name, const std::string& undeclared)
    {
        const std::string missing = FindMissingFile(name);
        return missing.empty() ? undeclared : missing;
    }

    // The type with every parameter as declared, in its declared group.
    SoundHandle Play(const char* name) { return PlayInGroup(name, nullptr); }
    // The same in group (the declared one when null); 0 when nothing started.
    virtual SoundHandle PlayInGroup(const char* name, const char* group) = 0;
    // Why the last Play started nothing, naming the file where it is the cause; empty
    // when the port cannot tell.
    virtual std::string GetLastPlayProblem() { return {}; }
    // The last Play started nothing for a file that cannot be played, which the player
    // was told of already (once per file): the caller adds no box of its own.
    virtual bool WasLastPlayProblemTold() { return false; }
    virtual bool IsPlaying(SoundHandle handle) = 0;
    // Fade 0 stops at once.
    virtual void Stop(SoundHandle handle, float fadeMs) = 0;
    virtual void StopGroup(const char* group, float fadeMs) = 0;
    // Every playing sound of the declared type name.
    virtual void StopType(const char* name, float fadeMs) = 0;
    virtual void StopAll(float fadeMs) = 0;
    // False for a handle that is not playing.
    virtual bool SetPaused(SoundHandle handle, bool pause) = 0;

    // Percent.
    virtual float GetVolume(SoundHandle handle) = 0;
    virtual float GetDeclaredVolume(SoundHandle handle) = 0;
    virtual void SetVolume(SoundHandle handle, float volume) = 0;
    virtual float GetGroupVolume(const char* group) = 0;
    virtual void SetGroupVolume(const char* group, float volume) = 0;

    // Milliseconds.
    virtual float GetLength(SoundHandle handle) = 0;
    virtual float GetPosition(SoundHandle handle) = 0;
    // Seconds into the sound.
    virtual void SetPosition(SoundHandle handle, float seconds) = 0;

    // By type name. -1 repeats forever.
    virtual int GetTypeRepeat(const char* name) = 0;
    // Milliseconds, -1 while unknown.
    virtual float GetTypeLength(const char* name) = 0;
};

// The port in use: the audio manager's unless another was set.
ISoundPort& Sounds();
// Null restores the audio manager's.
void SetSoundPort(ISoundPort* port);

} // namespace kt::sound
