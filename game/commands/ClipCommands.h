#pragma once
#include "core/strings/NameString.h"
#include "qe/scripts/Commands.h"

namespace qe {
class CGroupObject;
}

namespace game {

// "add_clip_on_top" / "remove_clip_on_top" (clip id): a clip of the block's scene drawn
// over everything, or no longer.
class CAddClipOnTopCommand : public qe::scripts::CCommandBase {
public:
    CAddClipOnTopCommand(const qe::scripts::SNamedCommandRecord& record, qe::CScene* scene, void* ownerContext);
    void Update() override {}
};

class CRemoveClipOnTopCommand : public qe::scripts::CCommandBase {
public:
    CRemoveClipOnTopCommand(const qe::scripts::SNamedCommandRecord& record, qe::CScene* scene, void* ownerContext);
    void Update() override {}
};

// "show_clip_in_normal_difficulty" (clip id): shown on the normal difficulty only.
class CShowClipInNormalDifficultyCommand : public qe::scripts::CCommandBase {
public:
    CShowClipInNormalDifficultyCommand(const qe::scripts::SNamedCommandRecord& record, qe::CScene* scene,
                                       void* ownerContext);
    void Update() override {}
};

// "show_clip_if_tutorial_enabled" (clip id): shown while the tutorials are on.
class CShowClipIfTutorialEnabledCommand : public qe::scripts::CCommandBase {
public:
    CShowClipIfTutorialEnabledCommand(const qe::scripts::SNamedCommandRecord& record, qe::CScene* scene,
                                      void* ownerContext);
    void Update() override {}
};

// "show_incoming_clip": the location's "clip_incoming" plays, unless a close-up has just
// opened.
class CShowIncomingClipCommand : public qe::scripts::CCommandBase {
public:
    CShowIncomingClipCommand(const qe::scripts::SNamedCommandRecord& record, qe::CScene* scene, void* ownerContext);
    void Update() override {}
};

// "play_without_blocking" (object): a clip or video of the block's scene shows and plays
// from its start; the block goes on at once.
class CPlayWithoutBlockingCommand : public qe::scripts::CCommandBase {
public:
    CPlayWithoutBlockingCommand(const qe::scripts::SNamedCommandRecord& record, qe::CScene* scene,
                                void* ownerContext);
    void Update() override {}
};

// "disable_backlight" (object): the object is switched off for good, its highlight with it.
class CDisableBacklightObjectCommand : public qe::scripts::CCommandBase {
public:
    CDisableBacklightObjectCommand(const qe::scripts::SNamedCommandRecord& record, qe::CScene* scene,
                                   void* ownerContext);
    void Update() override {}
};

// "enable_bug" (group, video, video): the second video plays; once the first video's
// length has passed, the group's image "bag" shows.
class CEnableBugAfterFallingCommand : public qe::scripts::CCommandBase {
public:
    CEnableBugAfterFallingCommand(const qe::scripts::SNamedCommandRecord& record, qe::CScene* scene,
                                  void* ownerContext);
    void Update() override;

private:
    qe::CGroupObject* m_Group = nullptr;
    int m_Wait = 0;
    int m_Elapsed = 0;
};

} // namespace game
