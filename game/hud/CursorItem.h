#pragma once
#include "core/math/Vector2.h"
#include "core/strings/NameString.h"

#include <cstdint>

namespace kt::graphics {
class CImage;
class CRenderer;
}
namespace kt::misc::anim {
class CClip;
}
namespace qe {
class CBinaryReader;
class CBinaryWriter;
class CLevel;
class CSceneObject;
}

namespace game {

// The item the player carries on the pointer: a scene object drawn by a picture of its
// own (itself, or a group's "__inv" child) at the real pointer, offered to the scene on
// a click and let go when the click hits nothing.
class CCursorItem {
public:
    static constexpr uint32_t kStateSize = 2 * 96;

    // Takes the object with the given picture (a group stands for its "__inv" child),
    // letting go of what was held; with hide, the object leaves its scene while held.
    // A picture that is neither an image nor a clip is refused, as is a group without
    // "__inv": both are reported and nothing changes.
    void Take(qe::CSceneObject* object, qe::CSceneObject* picture, bool hide, float angle);
    void TakeObject(qe::CSceneObject* object, bool hide) { Take(object, object, hide, 0.0f); }
    // Lets go; an object hidden at pick-up shows in its scene again.
    void Release();
    // Empties the cursor without touching the object when it holds one of the same path
    // (the object was removed for good).
    bool Forget(const qe::CSceneObject* object);

    bool IsEmpty() const { return m_Object == nullptr; }
    bool IsHolding() const { return m_Object != nullptr; }
    qe::CSceneObject* GetObject() const { return m_Object; }
    qe::CSceneObject* GetPicture() const { return m_Picture; }
    // "scene/object" of the held object; empty when nothing is held.
    const char* GetItemName() const { return m_ItemName.GetText(); }

    void Update();
    // At the real pointer, kept inside the letter-boxed picture.
    void Render(kt::graphics::CRenderer& renderer);
    // At a logical point.
    void RenderAt(kt::graphics::CRenderer& renderer, const kt::core::CVector2& point);

    // The two paths, or empty names unless the held object was hidden at pick-up.
    void SaveState(qe::CBinaryWriter& writer) const;
    // Takes the saved object again and lets it go at once, so that it is back in its
    // scene and the pointer is empty. False when a saved path is not in the level.
    bool LoadState(qe::CBinaryReader& reader, qe::CLevel& level);

private:
    qe::CSceneObject* m_Object = nullptr;
    qe::CSceneObject* m_Picture = nullptr;
    kt::misc::anim::CClip* m_ClipView = nullptr;
    kt::graphics::CImage* m_Image = nullptr;
    float m_Scale = 1.0f;
    bool m_HiddenAtPickUp = false;
    float m_Angle = 0.0f;
    kt::core::CNameString88 m_ItemName;
};

// Where the real pointer stands on the logical screen, kept inside the letter-boxed
// picture; the cursor manager's last position where no window reports one.
kt::core::CVector2 GetLivePointer(const kt::graphics::CRenderer& renderer);

} // namespace game
