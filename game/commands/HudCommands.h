#pragma once
#include "core/strings/NameString.h"
#include "qe/scripts/Commands.h"

namespace qe {
class CSceneObject;
}

namespace game {

class IPlayServices;

// "add_note" (note id, object path): the note goes into the notepad's notes tab, and the
// object flies 10 units a frame to the notepad button, over the HUD; finishes when it
// lands (and is hidden). A wrong parameter count finishes at the first update.
class CAddNoteCommand : public qe::scripts::CCommandBase {
public:
    CAddNoteCommand(const qe::scripts::SNamedCommandRecord& record, qe::CScene* scene, void* ownerContext);
    void Update() override;

private:
    IPlayServices* m_Play = nullptr;
    qe::CSceneObject* m_Object = nullptr;
    bool m_Wrong = false;
};

// "show_ui_object" (visible flag, ui id): shows or hides the hint button (ready or
// drained) or the notepad button. Keeps its block waiting on a wrong parameter.
class CShowUIObject : public qe::scripts::CCommandBase {
public:
    CShowUIObject(const qe::scripts::SNamedCommandRecord& record, qe::CScene* scene, void* ownerContext);
    void Update() override {}
};

// "disable_for_hint" / "enable_for_hint" (object, "scene.object" or a name of the
// block's scene): sets or clears the state bit that hides the object and keeps the hints
// off it.
class CDisableObjectForHintCommand : public qe::scripts::CCommandBase {
public:
    CDisableObjectForHintCommand(const qe::scripts::SNamedCommandRecord& record, qe::CScene* scene,
                                 void* ownerContext);
    void Update() override {}
};

class CEnableObjectForHintCommand : public qe::scripts::CCommandBase {
public:
    CEnableObjectForHintCommand(const qe::scripts::SNamedCommandRecord& record, qe::CScene* scene,
                                void* ownerContext);
    void Update() override {}
};

} // namespace game

// "wait_menu_button_shown" ("menu", "notepad" or "hint"): with tutorials on, waits until
// the menu button is out, the notepad open, or the hint button recharging after a hint.
class WaitMenuButtonShown : public qe::scripts::CCommandBase {
public:
    WaitMenuButtonShown(const qe::scripts::SNamedCommandRecord& record, qe::CScene* scene, void* ownerContext);
    void Update() override;

private:
    enum EWait { WaitMenu, WaitNotepad, WaitHint };
    game::IPlayServices* m_Play = nullptr;
    EWait m_Wait = WaitMenu;
};
