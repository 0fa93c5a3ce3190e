#pragma once
#include "qe/scripts/Commands.h"

namespace game {

class IPlayServices;

// Shows a scene of the level: a location through the fades (unless its name ends in
// "_noalpha"), a close-up at once.
class COpenSceneCommand : public qe::scripts::CCommandBase {
public:
    COpenSceneCommand(const qe::scripts::SNamedCommandRecord& record, qe::CScene* scene, void* ownerContext);
    void Update() override {}
};

// Closes the close-up showing the named scene.
class CCloseMinisceneCommand : public qe::scripts::CCommandBase {
public:
    CCloseMinisceneCommand(const qe::scripts::SNamedCommandRecord& record, qe::CScene* scene, void* ownerContext);
    void Update() override {}
};

// The level is done; the next frame moves on.
class CCompleteLevelCommand : public qe::scripts::CCommandBase {
public:
    CCompleteLevelCommand(const qe::scripts::SNamedCommandRecord& record, qe::CScene* scene, void* ownerContext);
    void Update() override {}
};

// "cut_scene" (complete flag, cutscene id): the cutscene holds the screen until it ends;
// with "true" the level is complete then.
class CCutSceneCommand : public qe::scripts::CCommandBase {
public:
    CCutSceneCommand(const qe::scripts::SNamedCommandRecord& record, qe::CScene* scene, void* ownerContext);
    void Update() override;

private:
    bool m_CompleteLevel = false;
};

// "show_area" (available flag, area): an unavailable area swallows clicks on it.
class CSetAreaAvailableCommand : public qe::scripts::CCommandBase {
public:
    CSetAreaAvailableCommand(const qe::scripts::SNamedCommandRecord& record, qe::CScene* scene, void* ownerContext);
    void Update() override {}
};

// "hog_toggle" (object path): flips the object's not-clickable bit.
class CHogToggleCommand : public qe::scripts::CCommandBase {
public:
    CHogToggleCommand(const qe::scripts::SNamedCommandRecord& record, qe::CScene* scene, void* ownerContext);
    void Update() override {}
};

} // namespace game
