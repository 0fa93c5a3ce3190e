/*
 * Script commands that show, play or stack clips and videos of a scene, or disable one of its
 * objects. Each takes its parameters from the record, its objects from the scene, and, where it
 * depends on the state of play, the play services from the owner context. Most do all their work
 * in the constructor; CEnableBugAfterFallingCommand only starts there and finishes in Update once
 * its wait is over.
 */
#include "game/commands/ClipCommands.h"

#include "core/diag/MessageBox.h"
#include "core/time/TimeSystem.h"
#include "game/commands/CommandParameters.h"
#include "game/play/PlayServices.h"
#include "game/play/SceneStack.h"
#include "qe/objects/ClipObject.h"
#include "qe/objects/GroupObject.h"
#include "qe/objects/ImageObject.h"
#include "qe/objects/VideoObject.h"
#include "qe/world/Scene.h"

namespace game {

using qe::CSceneObject;
using qe::scripts::GetArgument;
using qe::scripts::GetArgumentCount;
using qe::scripts::SNamedCommandRecord;

namespace {

const char* const kClipIdWanted = "Command must include 1 param: clip id.";
const char* const kObjectIdWanted = "Command must include 1 param: object id.";

// The clip of the single parameter in the block's scene (the level's placeholder when
// it is missing); null on a wrong count (reported with message) or without a scene.
qe::CClipObject* SingleClip(const SNamedCommandRecord& record, qe::CScene* scene, const char* message)
{
    // The count is tested first, so a wrong one is reported even without a scene; a missing scene
    // alone stays silent.
    if (!HasParameterCount(record, 1, message) || !scene)
        return nullptr;
    return scene->GetClip(GetArgument(record, 0));
}

// The clip of the single parameter loses its hidden bit when the condition holds.
void ShowClipWhen(const SNamedCommandRecord& record, qe::CScene* scene, bool condition)
{
    // Looked up before the condition is tested, so a wrong parameter count is reported whatever
    // the difficulty or tutorial setting.
    qe::CClipObject* clip = SingleClip(record, scene, kObjectIdWanted);
    if (clip && condition)
        clip->ClearStateFlags(CSceneObject::StateHidden);
}

void ShowAndPlay(qe::CClipObject* clip)
{
    // Accepting null lets callers pass the result of a lookup straight in.
    if (!clip)
        return;
    clip->ClearStateFlags(CSceneObject::StateHidden);
    clip->Play();
}

// Returns the video it started, so that the caller can go on to read its length or stop it; null
// when the lookup gave none.
qe::CVideoObject* PlayVideo(qe::CScene& scene, const char* name)
{
    qe::CVideoObject* video = scene.GetVideo(name);
    if (video)
        video->Play();
    return video;
}

} // namespace

CAddClipOnTopCommand::CAddClipOnTopCommand(const SNamedCommandRecord& record, qe::CScene* scene, void* ownerContext)
    : CCommandBase(scene, ownerContext)
{
    // Set before anything can fail, so the command counts as finished whether or not a clip was
    // added.
    SetFinished();
    IPlayServices* play = IPlayServices::FromOwnerContext(ownerContext);
    // The clip is fetched before play is tested, so a wrong parameter count is reported even when
    // there are no play services.
    if (qe::CClipObject* clip = SingleClip(record, scene, kClipIdWanted); clip && play)
        play->GetSceneStack().AddClipOnTop(clip);
}

CRemoveClipOnTopCommand::CRemoveClipOnTopCommand(const SNamedCommandRecord& record, qe::CScene* scene,
                                                 void* ownerContext)
    : CCommandBase(scene, ownerContext)
{
    SetFinished();
    IPlayServices* play = IPlayServices::FromOwnerContext(ownerContext);
    if (qe::CClipObject* clip = SingleClip(record, scene, kClipIdWanted); clip && play)
        play->GetSceneStack().RemoveClipOnTop(clip);
}

CShowClipInNormalDifficultyCommand::CShowClipInNormalDifficultyCommand(const SNamedCommandRecord& record,
                                                                       qe::CScene* scene, void* ownerContext)
    : CCommandBase(scene, ownerContext)
{
    SetFinished();
    IPlayServices* play = IPlayServices::FromOwnerContext(ownerContext);
    // Without play services the condition is false and the clip keeps its hidden bit as it was.
    ShowClipWhen(record, scene, play && play->GetDifficulty() == DifficultyNormal);
}

CShowClipIfTutorialEnabledCommand::CShowClipIfTutorialEnabledCommand(const SNamedCommandRecord& record,
                                                                     qe::CScene* scene, void* ownerContext)
    : CCommandBase(scene, ownerContext)
{
    SetFinished();
    IPlayServices* play = IPlayServices::FromOwnerContext(ownerContext);
    // As with the difficulty, missing play services count as tutorials being off, and a hidden
    // clip stays hidden.
    ShowClipWhen(record, scene, play && play->AreTutorialsEnabled());
}

CShowIncomingClipCommand::CShowIncomingClipCommand(const SNamedCommandRecord& record, qe::CScene* scene,
                                                   void* ownerContext)
    : CCommandBase(scene, ownerContext)
{
    SetFinished();
    if (GetArgumentCount(record) != 0) {
        kt::core::ShowMessageBox("Error", "Command must include 0 param.");
        return;
    }
    IPlayServices* play = IPlayServices::FromOwnerContext(ownerContext);
    if (!play || !scene)
        return;
    CSceneStack& stack = play->GetSceneStack();
    // The mark works once: the first command to find it set clears it and plays nothing, and the
    // next one goes on to the clip unless the mark was set again.
    if (stack.IsMinisceneJustOpened()) {
        stack.ClearMinisceneJustOpened();
        return;
    }
    // A close-up scene gets no incoming clip, even if it holds one by that name.
    if (!scene->HasFlags(qe::SceneFlagCloseup))
        ShowAndPlay(scene->GetClip("clip_incoming"));
}

CPlayWithoutBlockingCommand::CPlayWithoutBlockingCommand(const SNamedCommandRecord& record, qe::CScene* scene,
                                                         void* ownerContext)
    : CCommandBase(scene, ownerContext)
{
    SetFinished();
    if (!HasParameterCount(record, 1, "Command must include 1 param - id.") || !scene)
        return;
    const char* name = GetArgument(record, 0);
    CSceneObject* object = scene->FindObject(name);
    if (!object) {
        kt::core::ShowMessageBoxFormat("Error", "Scene object with id '%s' isn't exist!", name);
        return;
    }
    // The casts below are unchecked, so the type must be compared first; an object of another type
    // is only reported and keeps its hidden bit.
    if (object->GetType() == CSceneObject::TypeClip) {
        ShowAndPlay(static_cast<qe::CClipObject*>(object));
    } else if (object->GetType() == CSceneObject::TypeVideo) {
        object->ClearStateFlags(CSceneObject::StateHidden);
        static_cast<qe::CVideoObject*>(object)->Play();
    } else {
        kt::core::ShowMessageBoxFormat("Error", "Scene object with id '%s' isn't video or clip!", name);
    }
}

CDisableBacklightObjectCommand::CDisableBacklightObjectCommand(const SNamedCommandRecord& record, qe::CScene* scene,
                                                               void* ownerContext)
    : CCommandBase(scene, ownerContext)
{
    if (!HasParameterCount(record, 1, "Command must include 1 param - object id."))
        return;
    SetFinished();
    const char* name = GetArgument(record, 0);
    // A missing scene ends in the same message as a missing object, since both leave the pointer
    // null.
    CSceneObject* object = scene ? scene->FindObject(name) : nullptr;
    if (object)
        object->SetStateFlags(CSceneObject::StateDisabled);
    else
        kt::core::ShowMessageBoxFormat("Error", "Object '%s' doesn't exist in scene.", name);
}

CEnableBugAfterFallingCommand::CEnableBugAfterFallingCommand(const SNamedCommandRecord& record, qe::CScene* scene,
                                                             void* ownerContext)
    : CCommandBase(scene, ownerContext)
{
    // With nothing to wait for, the command finishes at once; past this point the scene and all
    // three parameters can be relied on.
    if (!HasParameterCount(record, 3, "Command must include 3 params.") || !scene) {
        SetFinished();
        return;
    }
    // Parameter 1 names the video whose length becomes the wait. It is started and stopped again
    // right here, while the video of parameter 2 is left playing.
    if (qe::CVideoObject* falling = PlayVideo(*scene, GetArgument(record, 1))) {
        m_Wait = static_cast<int>(falling->GetLength());
        falling->Stop();
    }
    PlayVideo(*scene, GetArgument(record, 2));
    // Kept for Update, which looks for the image in this group only when the wait is over, so the
    // group must outlive the wait.
    m_Group = scene->GetGroup(GetArgument(record, 0));
}

void CEnableBugAfterFallingCommand::Update()
{
    // With a wait of 1000, an elapsed 800 returns below and a further frame of 400 makes 1200 and
    // goes on. A sum equal to the wait also counts as over.
    m_Elapsed += kt::core::CTimeSystem::Instance().GetFrameDelta();
    if (m_Elapsed < m_Wait)
        return;
    // A missing group or image is passed over without a message, and the command still finishes.
    qe::CImageObject* bag = m_Group ? m_Group->GetImage("bag") : nullptr;
    if (bag)
        bag->ClearStateFlags(CSceneObject::StateHidden);
    SetFinished();
}

} // namespace game
