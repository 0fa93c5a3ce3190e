/*
 * Rebuilds a level's scenes with the engine's own classes and answers whether some point of the
 * screen lands a click on a given object. The constructor pairs each scene with a view set up for
 * a close-up or a full-screen location. CanClick then finds the object, lets qe::FindClickPoint
 * search the screen with Hits as the hit test, and remembers the answer, because callers ask about
 * the same object repeatedly.
 */
#include "tools/quest/LevelClicks.h"

#include "game/play/MinisceneView.h"
#include "gui/desktop/ScreenRenderer.h"
#include "qe/objects/GroupObject.h"
#include "qe/objects/SceneObject.h"
#include "qe/objects/VideoObject.h"
#include "qe/world/ClickReach.h"

namespace kt::tools {

namespace {

// The engine's hit test, but for pictures, whose pixels the tool does not load: a
// picture is hit anywhere on its placed rectangle.
bool Hits(qe::CSceneObject& object, const core::CPoint& point)
{
    switch (object.GetType()) {
    case qe::CSceneObject::TypeArea:
        return object.HitTest(point);
    case qe::CSceneObject::TypeGroup:
        // A group is hit through its clickable children only, at any depth, so an empty group is
        // never hit.
        for (qe::CSceneObject* child : static_cast<qe::CGroupObject&>(object).GetChildren()) {
            if (child->IsClickable() && Hits(*child, point))
                return true;
        }
        return false;
    default: {
        const core::CVector2 size = object.GetSize();
        core::CVector2 pixel;
        // Only the yes or no matters; the pixel position is computed and dropped.
        return qe::ScenePointToPicture(qe::PixelCentre(point),
                                       qe::PicturePlacement(object.GetPosition(), object.GetAngle(), false, false),
                                       size, size, pixel);
    }
    }
}

// The tool shows scenes only to ask where clicks land: nothing of them plays.
void StopVideos(const std::vector<qe::CSceneObject*>& objects)
{
    for (qe::CSceneObject* object : objects) {
        if (object->GetType() == qe::CSceneObject::TypeVideo)
            static_cast<qe::CVideoObject*>(object)->Stop();
        else if (object->GetType() == qe::CSceneObject::TypeGroup)
            StopVideos(static_cast<qe::CGroupObject*>(object)->GetChildren());
    }
}

} // namespace

CLevelClicks::CLevelClicks(const qe::SQuestLevelRecord* record) : m_Screen(gui::GetScreenSize())
{
    if (!record)
        return;
    const qe::SQuestSceneRecord* scene = qe::FirstSceneRecord(record);
    for (int32_t i = 0; i < record->SceneCount; ++i, scene = qe::NextSceneRecord(scene)) {
        SShown shown;
        shown.Scene = std::make_unique<qe::CScene>();
        shown.Scene->Init(nullptr, scene);
        StopVideos(shown.Scene->GetObjects());
        if (shown.Scene->HasFlags(qe::SceneFlagCloseup)) {
            auto closeup = std::make_unique<game::CMinisceneView>();
            closeup->SetScale(1.0f);
            shown.View = std::move(closeup);
        } else {
            shown.View = std::make_unique<qe::CSceneView>();
            shown.View->SetScaleMode(qe::CSceneView::ModeStretch);
            shown.View->SetViewSize(m_Screen.X, m_Screen.Y);
        }
        // The view keeps a plain pointer to the scene. Moving the pair into the map below moves
        // only the unique_ptrs, so the scene stays at the same address and the pointer remains
        // good.
        shown.View->SetScene(shown.Scene.get());
        // The first scene of a name is the one the game finds.
        m_Scenes.emplace(shown.Scene->GetName().GetText(), std::move(shown));
    }
}

CLevelClicks::~CLevelClicks()
{
    // Detach the views while the scenes still exist; the members are destroyed only after this
    // body.
    for (auto& entry : m_Scenes)
        entry.second.View->SetScene(nullptr);
}

CLevelClicks::SShown* CLevelClicks::Find(const std::string& scene)
{
    const auto found = m_Scenes.find(scene);
    return found == m_Scenes.end() ? nullptr : &found->second;
}

// The text in why has meaning only when the result is false.
bool CLevelClicks::CanClick(const std::string& scene, const std::string& name, std::string& why)
{
    SShown* shown = Find(scene);
    qe::CSceneObject* object = shown ? shown->Scene->FindObject(name.c_str()) : nullptr;
    if (!object)
        return true;
    // The object's address can serve as the key because m_Scenes keeps the scenes alive as long as
    // this object.
    const auto answered = m_Answers.find(object);
    if (answered != m_Answers.end()) {
        why = answered->second;
        return why.empty();
    }
    // Creates the entry with an empty text, which stands for clickable, so the early return below
    // leaves the right answer stored. The reference stays valid because std::map does not move its
    // elements.
    std::string& answer = m_Answers[object];
    core::CPoint found;
    if (qe::FindClickPoint(*shown->View, m_Screen, *object, found, Hits))
        return true;
    int width = 0, height = 0;
    shown->Scene->GetSize(width, height);
    const std::string screen = std::to_string(m_Screen.X) + " x " + std::to_string(m_Screen.Y) + " screen";
    const std::string picture = std::to_string(width) + " x " + std::to_string(height) + " picture";
    // Both sides must be zero for this reason: an object with bounds of 0 by 40 falls through to
    // the messages about its position.
    if (qe::GetHitBounds(*object).Width <= 0.0f && qe::GetHitBounds(*object).Height <= 0.0f)
        why = "it has nothing to click (an area of fewer than three points, or a group holding none)";
    else if (shown->Scene->HasFlags(qe::SceneFlagCloseup))
        why = "no part of it lies on the " + picture + " of close-up \"" + scene + "\" as the " + screen +
              " shows it, and a click outside the close-up closes it";
    else
        why = "no part of it lies on the " + picture + " of scene \"" + scene + "\" as the " + screen + " shows it";
    answer = why;
    return false;
}

} // namespace kt::tools
