/*
 * Carries one scene object on the pointer: Take records the object and the picture to draw, Render
 * draws it, and Release or Forget empties the hand. m_Object tells whether something is held, and
 * the picture's type decides whether m_Image or m_ClipView is used. These are plain pointers that
 * keep nothing alive, so an object about to be destroyed has to be let go first. Saving writes two
 * paths, and loading uses them to put the object back into its scene, not into the hand.
 */
#include "game/hud/CursorItem.h"

#include "app/Application.h"
#include "app/SystemIntegration.h"
#include "core/diag/Log.h"
#include "core/diag/MessageBox.h"
#include "core/math/Matrix3.h"
#include "game/hud/HudDrawing.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"
#include "graphics/ScreenFit.h"
#include "gui/desktop/CursorManager.h"
#include "qe/state/BinaryReader.h"
#include "qe/state/BinaryWriter.h"
#include "qe/objects/ClipObject.h"
#include "qe/objects/GroupObject.h"
#include "qe/objects/ImageObject.h"
#include "qe/world/Level.h"
#include "qe/world/Scene.h"

#include <string>

namespace game {

using kt::core::CMatrix3;

void CCursorItem::Take(qe::CSceneObject* object, qe::CSceneObject* picture, bool hide, float angle)
{
    if (!object || !picture)
        return;
    if (picture->GetType() == qe::CSceneObject::TypeGroup) {
        // The search goes one level down: a "__inv" child that is itself a group is refused by the
        // type check below.
        qe::CSceneObject* child = static_cast<qe::CGroupObject*>(picture)->FindChild("__inv");
        if (!child) {
            kt::core::ShowMessageBoxFormat("Error", "Group '%s' doesn't contain __inv child.",
                                           picture->GetName().GetText());
            return;
        }
        picture = child;
    }
    // Checked before anything changes: a refused picture must not leave the object
    // hidden in its scene with nothing on the pointer.
    const int kind = picture->GetType();
    if (kind != qe::CSceneObject::TypeImage && kind != qe::CSceneObject::TypeClip) {
        kt::core::CLog::Instance().Print("game", kt::core::LogError,
                                         "cannot hold '%s': its picture '%s' is neither an image nor a clip",
                                         object->GetPath().GetText(), picture->GetName().GetText());
        return;
    }
    // Has to come before the new object is hidden. When the held object is taken again, a later
    // Release would clear the flag just set and show it in the scene while it is on the pointer.
    Release();
    if (hide)
        object->AddStateFlags(qe::CSceneObject::StateHidden);
    m_HiddenAtPickUp = hide;
    m_Picture = picture;
    m_Angle = angle;
    m_Object = object;
    m_ItemName = object->GetPath();
    if (kind == qe::CSceneObject::TypeImage)
        m_Image = static_cast<qe::CImageObject*>(picture)->GetImage();
    else
        m_ClipView = &static_cast<qe::CClipObject*>(picture)->GetClipView();
}

void CCursorItem::Release()
{
    if (!m_Object)
        return;
    // Undoes only what Take did: an object picked up without hide keeps whatever flag it has.
    if (m_HiddenAtPickUp)
        m_Object->ClearStateFlags(qe::CSceneObject::StateHidden);
    m_Object = nullptr;
    m_ItemName.Clear();
    m_Picture = nullptr;
    m_ClipView = nullptr;
    m_Image = nullptr;
    m_HiddenAtPickUp = false;
    m_Angle = 0.0f;
}

bool CCursorItem::Forget(const qe::CSceneObject* object)
{
    // Compared by path, so another pointer to an object of the same path counts as the held one.
    if (!m_Object || !object || m_Object->GetPath() != object->GetPath())
        return false;
    // Cleared first so that Release leaves the object's hidden flag alone; otherwise the removed
    // object would show in its scene again.
    m_HiddenAtPickUp = false;
    Release();
    return true;
}

void CCursorItem::Update()
{
    if (m_ClipView)
        m_ClipView->Update();
}

void CCursorItem::Render(kt::graphics::CRenderer& renderer)
{
    if (m_Object)
        RenderAt(renderer, GetLivePointer(renderer));
}

void CCursorItem::RenderAt(kt::graphics::CRenderer& renderer, const kt::core::CVector2& point)
{
    if (m_ClipView) {
        const kt::core::CVector2 own = m_ClipView->GetPosition();
        renderer.PushTransform();
        // Moves the clip's own position to the origin, scales there, then moves it to the point.
        // At scale 1, a clip positioned at 30, 40 and drawn at 200, 100 has its spot 35, 40 land
        // on 205, 100.
        CMatrix3 transform = CMatrix3::Translation(-own.X, -own.Y);
        transform *= CMatrix3::Scale(m_Scale, m_Scale);
        transform *= CMatrix3::Translation(point.X, point.Y);
        renderer.MultiplyTransform(transform);
        m_ClipView->Draw(renderer);
        renderer.PopTransform();
    } else if (m_Image) {
        renderer.PushTransform();
        // The turn is around the point on which the image is centred, so the image stays on the
        // pointer at any angle. m_Angle has no effect on clips.
        renderer.MultiplyTransform(CMatrix3::RotationAround(m_Angle, point.X, point.Y));
        // A 64 by 48 image at 200, 100 is drawn from 168, 76.
        DrawImageAt(renderer, m_Image, point.X - m_Image->GetWidth() / 2.0f, point.Y - m_Image->GetHeight() / 2.0f);
        renderer.PopTransform();
    }
}

namespace {

// "<scene>/<path inside the scene>", so that a group's child is found again: its
// "<scene>/<name>" names no object of the scene. False when the path does not fit a name
// record.
bool SavedPath(const qe::CSceneObject& object, kt::core::CNameString88& saved)
{
    const qe::CScene* scene = object.GetScene();
    const std::string inner = scene ? scene->GetInnerPath(&object) : std::string();
    // Also the case of an object without a scene, so scene is not null past this block.
    if (inner.empty()) {
        saved = object.GetPath();
        return true;
    }
    const std::string path = std::string(scene->GetName().GetText()) + "/" + inner;
    // A path as long as the capacity would leave no room for the terminating zero; one character
    // less is the longest that fits.
    if (path.size() >= saved.GetCapacity())
        return false;
    saved.Assign(path.c_str());
    return true;
}

} // namespace

void CCursorItem::SaveState(qe::CBinaryWriter& writer) const
{
    kt::core::CNameString88 object;
    kt::core::CNameString88 picture;
    // An object that was not hidden still shows in its scene and needs nothing restored, so both
    // names stay empty for it.
    if (m_Object && m_HiddenAtPickUp && (!SavedPath(*m_Object, object) || !SavedPath(*m_Picture, picture))) {
        // Left out rather than cut short: a cut path would make the whole save unreadable.
        kt::core::CLog::Instance().Print("game", kt::core::LogError,
                                         "the held item '%s' is saved as none: its path is longer than %zu characters",
                                         m_Object->GetName().GetText(), object.GetCapacity() - 1);
        // Both are cleared because the object's path may already be filled in when the picture's
        // turns out too long.
        object.Clear();
        picture.Clear();
    }
    // Written even when empty, since LoadState reads two names in this order.
    writer.WriteName(object);
    writer.WriteName(picture);
}

bool CCursorItem::LoadState(qe::CBinaryReader& reader, qe::CLevel& level)
{
    kt::core::CNameString88 objectPath;
    kt::core::CNameString88 picturePath;
    if (!reader.ReadName(objectPath) || !reader.ReadName(picturePath))
        return false;
    // No hidden object was held at the time of saving, so there is nothing to put back and the
    // load succeeds.
    if (objectPath.IsEmpty())
        return true;
    qe::CSceneObject* object = level.FindObjectByPath(objectPath.GetText());
    if (!object)
        return false;
    qe::CSceneObject* picture = level.FindObjectByPath(picturePath.GetText());
    // Hide has to be true here: it makes Release clear StateHidden, whereas with false the object
    // would keep the flag as found. A picture that is not found is replaced by the object itself.
    Take(object, picture ? picture : object, true, 0.0f);
    Release();
    return true;
}

kt::core::CVector2 GetLivePointer(const kt::graphics::CRenderer& renderer)
{
    kt::core::CApplication* application = kt::core::GetApplication();
    kt::core::CSystemIntegration* shell = application ? application->GetSystemIntegration() : nullptr;
    if (!shell || !shell->GetMainWindow()) {
        const kt::core::CPoint last = kt::gui::CCursorManager::Instance().GetMousePosition();
        return {static_cast<float>(last.X), static_cast<float>(last.Y)};
    }
    kt::core::CPoint pointer;
    // The position is asked for at the moment of the call, then taken from screen to window and
    // from window to logical coordinates.
    shell->GetCursorPosition(pointer);
    shell->ScreenToClient(pointer);
    return kt::graphics::WindowToLogicalClamped(pointer, renderer.GetViewportRect(), renderer.GetAspectScale());
}

} // namespace game
