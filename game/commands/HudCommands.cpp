/*
 * Script commands that act on the HUD or wait for it. The hint and show-object commands do their
 * work in the constructor, while the note flight and the tutorial wait go on in Update until a
 * condition is met. They reach the HUD through the play services found from the owner context.
 * Where a command is left unfinished on a bad parameter, its block stays waiting, so the place of
 * each SetFinished call matters.
 */
#include "game/commands/HudCommands.h"

#include "core/diag/MessageBox.h"
#include "game/commands/CommandParameters.h"
#include "game/hud/Hud.h"
#include "game/play/MinisceneView.h"
#include "game/play/PlayServices.h"
#include "game/play/SceneStack.h"
#include "qe/objects/SceneObject.h"
#include "qe/world/Level.h"
#include "qe/world/Scene.h"

#include <cmath>
#include <cstring>
#include <string>

namespace game {

using qe::scripts::GetArgument;
using qe::scripts::GetArgumentCount;
using qe::scripts::SNamedCommandRecord;

namespace {

const char* const kNotesTab = "notes";
// How far a note flies each frame, and how near the button it lands.
constexpr float kFlightStep = 10.0f;
// Must stay larger than the step: a note more than 25 away is still more than 15 away after a step
// of 10, so it cannot jump over the button and miss it.
constexpr float kLandingDistance = 25.0f;

// The object of "scene.object" (the scene of the level) or of a name in the block's
// scene; reported and null when either is missing.
qe::CSceneObject* FindHintObject(const SNamedCommandRecord& record, qe::CScene* own)
{
    // The count is tested first, so a wrong count is reported even when the block has no scene.
    if (!HasParameterCount(record, 1, "Command must include 1 param: object id.") || !own)
        return nullptr;
    const char* parameter = GetArgument(record, 0);
    const char* name = parameter;
    qe::CScene* scene = own;
    // The first dot splits the text: "hall.lamp" looks for "lamp" in scene "hall", and
    // "hall.lamp.glow" looks for "lamp.glow" there. Without a dot the whole text is a name in the
    // block's own scene.
    if (const char* dot = std::strchr(parameter, '.')) {
        const std::string sceneName(parameter, dot);
        // A block scene without a level ends in the same "Scene not found" box as an unknown scene
        // name.
        scene = own->GetLevel() ? own->GetLevel()->FindScene(sceneName.c_str()) : nullptr;
        if (!scene) {
            kt::core::ShowMessageBoxFormat("Error", "Scene not found '%s'.", sceneName.c_str());
            return nullptr;
        }
        name = dot + 1;
    }
    qe::CSceneObject* object = scene->FindObject(name);
    if (!object)
        kt::core::ShowMessageBoxFormat("Error", "Object not found '%s'.", name);
    return object;
}

} // namespace

CAddNoteCommand::CAddNoteCommand(const SNamedCommandRecord& record, qe::CScene* scene, void* ownerContext)
    : CCommandBase(scene, ownerContext), m_Play(IPlayServices::FromOwnerContext(ownerContext))
{
    if (GetArgumentCount(record) != 2) {
        kt::core::ShowMessageBox("error", "need 2 parameters for Add Node command(note_id, scene_object_id)");
        // Keeps this case apart from a missing object: without the flag, Update would take the
        // missing-object branch and clear the button's flying note.
        m_Wrong = true;
        return;
    }
    // The note is added at once, before the flight and even when the object is not found; the
    // flight does not decide whether the player gets it.
    if (m_Play)
        m_Play->GetHud().GetNotepad().AddNote(GetArgument(record, 0), kNotesTab);
    m_Object = FindObject(GetArgument(record, 1));
}

// Moves the object one step per call. The distance is measured before the step, so with a target
// that stands still a note 50 away is measured at 50, 40, 30 and 20, and lands on the fourth call.
void CAddNoteCommand::Update()
{
    if (m_Wrong || !m_Play) {
        SetFinished();
        return;
    }
    CNotepadButton& button = m_Play->GetHud().GetNotepadButton();
    if (!m_Object) {
        button.SetFlyingNote("");
        SetFinished();
        return;
    }
    // Set again on each update of the flight, and emptied when the note lands.
    button.SetFlyingNote(m_Object->GetName().GetText());
    CSceneStack& stack = m_Play->GetSceneStack();
    CMinisceneView* closeup = stack.HasMiniscene() ? &stack.GetTopMiniscene() : nullptr;
    kt::core::CVector2 p = m_Object->GetPosition();
    // The button's target is compared in view coordinates. With a close-up open, the object's
    // position is converted from the close-up's scene first, and converted back before it is
    // stored.
    if (closeup)
        p = closeup->SceneToView(p);
    const kt::core::CVector2 target = button.GetTargetPoint();
    const float dx = target.X - p.X;
    const float dy = target.Y - p.Y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length <= kLandingDistance) {
        m_Object->SetStateFlags(qe::CSceneObject::StateHidden);
        button.SetFlyingNote("");
        SetFinished();
    }
    // Guards the division when the object is exactly on the target. Otherwise the step follows the
    // direction: with dx 30 and dy 40 the length is 50, and the object moves by 6 and 8.
    if (length > 0.0f) {
        p.X += dx / length * kFlightStep;
        p.Y += dy / length * kFlightStep;
    }
    if (closeup)
        p = closeup->ViewToScene(p);
    m_Object->SetPosition(p.X, p.Y);
}

CShowUIObject::CShowUIObject(const SNamedCommandRecord& record, qe::CScene* scene, void* ownerContext)
    : CCommandBase(scene, ownerContext)
{
    if (GetArgumentCount(record) != 2) {
        kt::core::ShowMessageBox("Error", "incorrect param count for command ShowUIObject");
        // Returns without SetFinished, which is what keeps the block waiting; the unknown id below
        // does the same.
        return;
    }
    IPlayServices* play = IPlayServices::FromOwnerContext(ownerContext);
    // Only the exact text "true" shows the element; other texts hide it.
    const bool visible = std::strcmp(GetArgument(record, 0), "true") == 0;
    const char* id = GetArgument(record, 1);
    // Both hint ids drive the same button. The id chooses the second argument, ready or not, and
    // the first parameter chooses whether it is visible.
    const bool hintReady = std::strcmp(id, "hint_button_ready") == 0;
    if (hintReady || std::strcmp(id, "hint_button") == 0) {
        if (play)
            play->GetHud().GetHintButton().SetAvailability(visible, hintReady);
    } else if (std::strcmp(id, "notepad_button") == 0) {
        if (play)
            play->GetHud().GetNotepadButton().SetVisible(visible);
    } else {
        kt::core::ShowMessageBoxFormat("Error", "incorrect ui_id %s", id);
        return;
    }
    // Reached for the known ids, also when there are no play services to act on.
    SetFinished();
}

CDisableObjectForHintCommand::CDisableObjectForHintCommand(const SNamedCommandRecord& record, qe::CScene* scene,
                                                           void* ownerContext)
    : CCommandBase(scene, ownerContext)
{
    if (qe::CSceneObject* object = FindHintObject(record, scene))
        object->AddStateFlags(qe::CSceneObject::StateDisabled);
    // Finishes also when the object was not found, so a wrong name shows a box but does not stop
    // the block.
    SetFinished();
}

CEnableObjectForHintCommand::CEnableObjectForHintCommand(const SNamedCommandRecord& record, qe::CScene* scene,
                                                         void* ownerContext)
    : CCommandBase(scene, ownerContext)
{
    if (qe::CSceneObject* object = FindHintObject(record, scene))
        object->ClearStateFlags(qe::CSceneObject::StateDisabled);
    SetFinished();
}

} // namespace game

WaitMenuButtonShown::WaitMenuButtonShown(const qe::scripts::SNamedCommandRecord& record, qe::CScene* scene,
                                         void* ownerContext)
    : CCommandBase(scene, ownerContext), m_Play(game::IPlayServices::FromOwnerContext(ownerContext))
{
    // With tutorials off the player is not being led to these buttons, so the wait is over before
    // it begins.
    if (!m_Play || !m_Play->AreTutorialsEnabled()) {
        SetFinished();
        return;
    }
    // A missing parameter is read as an empty text, which matches none of the three words and ends
    // in the error branch.
    const char* what = qe::scripts::GetArgumentCount(record) > 0 ? qe::scripts::GetArgument(record, 0) : "";
    if (std::strcmp(what, "menu") == 0) {
        m_Wait = WaitMenu;
    } else if (std::strcmp(what, "notepad") == 0) {
        m_Wait = WaitNotepad;
    } else if (std::strcmp(what, "hint") == 0) {
        m_Wait = WaitHint;
    } else {
        kt::core::ShowMessageBoxFormat("Error", "Incorrect parameter: %s", what);
        m_Play = nullptr; // waits for ever
    }
}

void WaitMenuButtonShown::Update()
{
    // This is the state after an unknown parameter: nothing is polled and the command stays
    // unfinished.
    if (!m_Play)
        return;
    game::CHud& hud = m_Play->GetHud();
    switch (m_Wait) {
    case WaitMenu:
        if (hud.GetMenuButton().IsShown())
            SetFinished();
        break;
    case WaitNotepad:
        if (hud.GetMode() == game::CHud::ModeNotepad)
            SetFinished();
        break;
    case WaitHint:
        // Recharging stands for a hint having been used, so the wait looks at the button's state,
        // not at a click.
        if (hud.GetHintButton().IsRecharging())
            SetFinished();
        break;
    }
}
