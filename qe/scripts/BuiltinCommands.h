#pragma once
#include "qe/scripts/Commands.h"
#include "sound/SoundPort.h"

namespace qe::scripts {

// The engine's own commands. Each takes its arguments by position; a wrong argument
// count, or an object path that names nothing, finishes it at once without effect.
// Timed ones count down by the time system's frame delta, so a paused game stops them.

// "hide" (object[, ms]): fades the object out through its opacity override, then sets
// its hidden flag.
class CHideCommand : public CCommandBase {
public:
    CHideCommand(const SNamedCommandRecord& record, CScene* scene, void* ownerContext);
    void Update() override;

private:
    uint32_t m_Total = 0;
    uint32_t m_Left = 0;
    CSceneObject* m_Object = nullptr;
};

// "show" (object[, ms]): clears the hidden flag and fades the object in.
class CShowCommand : public CCommandBase {
public:
    CShowCommand(const SNamedCommandRecord& record, CScene* scene, void* ownerContext);
    void Update() override;

private:
    uint32_t m_Left = 0;
    uint32_t m_Total = 0;
    CSceneObject* m_Object = nullptr;
};

// "sleep" (ms).
class CSleepCommand : public CCommandBase {
public:
    CSleepCommand(const SNamedCommandRecord& record, CScene* scene, void* ownerContext);
    void Update() override;

private:
    uint32_t m_Left = 0;
};

// "play_sound" (sound) plays and finishes; (ms, sound) stops the sound with a short fade
// after the time (-1: never, and it finishes at once).
class CPlaySoundCommand : public CCommandBase {
public:
    CPlaySoundCommand(const SNamedCommandRecord& record, CScene* scene, void* ownerContext);
    void Update() override;
    kt::sound::SoundHandle GetHandle() const { return m_Sound; }

private:
    int32_t m_Left = -1;
    kt::sound::SoundHandle m_Sound = 0;
};

// "play_animation" (object[, ms]): restarts the object's animation and waits the given
// time or the animation's own length.
class CPlayAnimationCommand : public CCommandBase {
public:
    CPlayAnimationCommand(const SNamedCommandRecord& record, CScene* scene, void* ownerContext);
    void Update() override;

private:
    uint32_t m_Left = 0;
};

// "stop_video" (object of the command's scene, no path).
class CStopVideoCommand : public CCommandBase {
public:
    CStopVideoCommand(const SNamedCommandRecord& record, CScene* scene, void* ownerContext);
    void Update() override {}
};

} // namespace qe::scripts
