#pragma once
#include "qe/scripts/Commands.h"

namespace game {

// "play_music" (ids separated by ",", " " or "|"): one of them, picked at random, joins
// the music list; music already listed is not started again when a close-up opens.
class CPlayMusicCommand : public qe::scripts::CCommandBase {
public:
    CPlayMusicCommand(const qe::scripts::SNamedCommandRecord& record, qe::CScene* scene, void* ownerContext);
    void Update() override {}
};

// "stop_music" (fade time): every listed music fades out, unless a close-up just opened.
class CStopMusicCommand : public qe::scripts::CCommandBase {
public:
    CStopMusicCommand(const qe::scripts::SNamedCommandRecord& record, qe::CScene* scene, void* ownerContext);
    void Update() override {}
};

// "play_controlled_sound" (sound id, scene name): a sound heard only while that scene
// is on top.
class CPlayControlledSoundCommand : public qe::scripts::CCommandBase {
public:
    CPlayControlledSoundCommand(const qe::scripts::SNamedCommandRecord& record, qe::CScene* scene,
                                void* ownerContext);
    void Update() override {}
};

// "stop_controlled_sound" (sound id).
class CStopControlledSoundCommand : public qe::scripts::CCommandBase {
public:
    CStopControlledSoundCommand(const qe::scripts::SNamedCommandRecord& record, qe::CScene* scene,
                                void* ownerContext);
    void Update() override {}
};

// "disable_background" (fade time): the random background sound fades and no new one
// starts.
class CStopBackgroundMusicCommand : public qe::scripts::CCommandBase {
public:
    CStopBackgroundMusicCommand(const qe::scripts::SNamedCommandRecord& record, qe::CScene* scene,
                                void* ownerContext);
    void Update() override {}
};

// "enable_background": random background sounds may play again.
class CEnableBackgroundMusicCommand : public qe::scripts::CCommandBase {
public:
    CEnableBackgroundMusicCommand(const qe::scripts::SNamedCommandRecord& record, qe::CScene* scene,
                                  void* ownerContext);
    void Update() override {}
};

} // namespace game
