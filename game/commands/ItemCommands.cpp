/*
 * Script commands that move scene objects into the inventory, onto the pointer or into the
 * take-item popup, and out again. Each one marks itself finished first and does its work in the
 * constructor, so the block goes on even when the command fails. Most paths run through one
 * resolver, which accepts an object of the block's scene or one of another scene in the same
 * level. The inventory, cursor and popup are reached through the play services, and the commands
 * pass them pointers to the scene's objects.
 */
#include "game/commands/ItemCommands.h"

#include "core/diag/MessageBox.h"
#include "game/hud/CursorItem.h"
#include "game/hud/Hud.h"
#include "game/hud/Inventory.h"
#include "game/play/PlayServices.h"
#include "qe/world/Level.h"
#include "qe/world/Scene.h"
#include "qe/objects/SceneObject.h"

#include <cstring>
#include <string>

namespace game {

using qe::scripts::CCommandBase;
using qe::scripts::GetArgument;
using qe::scripts::GetArgumentCount;
using qe::scripts::SNamedCommandRecord;

namespace {

// "scene/object" through the level, else an object of the command's scene: by name
// alone, or (withChild) also "group.child" as the command base reads it.
qe::CSceneObject* ResolvePath(const CCommandBase& command, const char* path, bool withChild)
{
    qe::CScene* own = command.GetScene();
    if (!own || !path)
        return nullptr;
    const char* slash = std::strchr(path, '/');
    // Without a slash the path stays in the command's scene. withChild matters only here: it
    // chooses between the base class's lookup and a plain search by name.
    if (!slash)
        return withChild ? command.FindObject(path) : own->FindObject(path);
    qe::CLevel* level = own->GetLevel();
    // "hall/lamp" looks for "lamp" in scene "hall" of the same level. A missing level, scene or
    // object gives null, and the caller decides what to report.
    qe::CScene* scene = level ? level->FindScene(std::string(path, slash).c_str()) : nullptr;
    return scene ? scene->FindObject(slash + 1) : nullptr;
}

// The play screen, when the command has exactly `count` parameters.
IPlayServices* PlayWith(const SNamedCommandRecord& record, uint32_t count, void* ownerContext)
{
    // A wrong count and absent play services both give null, so callers cannot tell them apart and
    // stop without a box.
    return GetArgumentCount(record) == count ? IPlayServices::FromOwnerContext(ownerContext) : nullptr;
}

void ReportNotFound(const char* path)
{
    kt::core::ShowMessageBoxFormat("Error", "Object not found '%s'.", path);
}

// The object the command's one parameter names, and the play screen; null without them,
// with the player told when the object is missing.
qe::CSceneObject* FindItemToTake(const CCommandBase& command, const SNamedCommandRecord& record, void* ownerContext,
                                 bool withChild, IPlayServices*& play)
{
    // Set before the early return, so the caller's pointer is null or usable on each path. A
    // non-null object implies a non-null play, which is why the take commands test the object
    // alone.
    play = PlayWith(record, 1, ownerContext);
    if (!play)
        return nullptr;
    const char* path = GetArgument(record, 0);
    qe::CSceneObject* object = ResolvePath(command, path, withChild);
    if (!object)
        ReportNotFound(path);
    return object;
}

} // namespace

CTakeCommand::CTakeCommand(const SNamedCommandRecord& record, qe::CScene* scene, void* ownerContext)
    : CCommandBase(scene, ownerContext)
{
    SetFinished();
    IPlayServices* play = nullptr;
    // Passes false for withChild, so without a slash the text is used as a plain object name; the
    // composite command passes true.
    qe::CSceneObject* object = FindItemToTake(*this, record, ownerContext, false, play);
    if (!object)
        return;
    play->GetInventory().AddItem(object, true);
    // Hides the object in its scene after the inventory has received it; the object itself stays
    // in the scene.
    object->AddStateFlags(qe::CSceneObject::StateHidden);
}

CTakeCompositeCommand::CTakeCompositeCommand(const SNamedCommandRecord& record, qe::CScene* scene,
                                             void* ownerContext)
    : CCommandBase(scene, ownerContext)
{
    SetFinished();
    IPlayServices* play = nullptr;
    // Unlike the plain take, this sets no hidden flag on the object here.
    if (qe::CSceneObject* object = FindItemToTake(*this, record, ownerContext, true, play))
        play->GetInventory().AddComposite(object, true);
}

CRemoveCommand::CRemoveCommand(const SNamedCommandRecord& record, qe::CScene* scene, void* ownerContext)
    : CCommandBase(scene, ownerContext)
{
    SetFinished();
    IPlayServices* play = PlayWith(record, 1, ownerContext);
    if (!play)
        return;
    const char* path = GetArgument(record, 0);
    qe::CSceneObject* object = ResolvePath(*this, path, true);
    // The cursor is asked only when the inventory did not hold the object, so one command removes
    // it from one place. An unresolved path and an object held by neither end in the same warning.
    if (object && (play->GetInventory().RemoveItem(object) || play->GetCursorItem().Forget(object)))
        return;
    kt::core::ShowMessageBoxFormat("Warning", "Remove command failed. Object '%s' is not in inventory or cursor.",
                                   path);
}

CTakeToCursorCommand::CTakeToCursorCommand(const SNamedCommandRecord& record, qe::CScene* scene,
                                           void* ownerContext)
    : CCommandBase(scene, ownerContext)
{
    SetFinished();
    IPlayServices* play = PlayWith(record, 2, ownerContext);
    // Both names below are looked up directly in the block's scene, so a scene is required and
    // "scene/object" paths are not split here.
    if (!play || !scene)
        return;
    const char* pictureName = GetArgument(record, 0);
    const char* objectName = GetArgument(record, 1);
    qe::CSceneObject* object = scene->FindObject(objectName);
    if (!object) {
        ReportNotFound(objectName);
        return;
    }
    // The object is its own picture until a picture name is given. A name that is given but not
    // found stops the command before the cursor changes.
    qe::CSceneObject* picture = object;
    if (*pictureName) {
        picture = scene->FindObject(pictureName);
        if (!picture) {
            ReportNotFound(pictureName);
            return;
        }
    }
    play->GetCursorItem().Take(object, picture, true, 0.0f);
}

CShowPopupAndGetObjectCommand::CShowPopupAndGetObjectCommand(const SNamedCommandRecord& record, qe::CScene* scene,
                                                             void* ownerContext)
    : CCommandBase(scene, ownerContext)
{
    SetFinished();
    IPlayServices* play = IPlayServices::FromOwnerContext(ownerContext);
    // The count is checked before the play services, so a wrong script is reported even without a
    // play screen.
    if (GetArgumentCount(record) != 2) {
        kt::core::ShowMessageBox("Error", "Command must include 2 param.");
        return;
    }
    if (!play)
        return;
    const char* path = GetArgument(record, 1);
    qe::CSceneObject* object = ResolvePath(*this, path, true);
    if (!object) {
        kt::core::ShowMessageBoxFormat("Error", "Object '%s' doesn't exist!", path);
        return;
    }
    // Only the exact text "true" sets the composite flag; other texts count as false.
    play->GetHud().GetTakeItemPopup().Show(object, std::strcmp(GetArgument(record, 0), "true") == 0);
}

} // namespace game
