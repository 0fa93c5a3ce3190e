#pragma once
#include "anim/Clip.h"
#include "core/math/Rect.h"
#include "core/math/Vector2.h"
#include "core/strings/NameString.h"

#include <cstdint>

namespace kt::graphics {
class CRenderer;
}
namespace qe {
class CBinaryReader;
class CBinaryWriter;
}

namespace game {

class IPlayServices;

// The notepad's button in the bottom left corner: opens the notepad, shows an unread look
// after a note was added, and is where a flying note lands.
class CNotepadButton {
public:
    // What the save file's header records (the block itself holds 8 bytes).
    static constexpr uint32_t kStateSize = 4;
    static constexpr uint32_t kLongestBlock = 8;
    enum : int32_t { StateNormal = 1, StateOver = 2, StateUnread = 3, StateUnreadOver = 4, StateHidden = 5 };

    CNotepadButton();
    CNotepadButton(const CNotepadButton&) = delete;
    CNotepadButton& operator=(const CNotepadButton&) = delete;

    void SetServices(IPlayServices* services) { m_Services = services; }
    void SetState(int32_t state);
    int32_t GetState() const { return m_State; }
    void SetVisible(bool visible);
    bool IsVisible() const { return m_State != StateHidden; }
    void SetUnread(bool unread);
    bool IsUnread() const { return m_Unread; }
    // The close-up object of a note flying to the button; empty when none flies.
    void SetFlyingNote(const char* name) { m_FlyingNote.Assign(name ? name : ""); }
    const char* GetFlyingObject() const { return m_FlyingNote.GetText(); }
    kt::core::CVector2 GetTargetPoint() const;
    const kt::core::CRect& GetRect() const { return m_Rect; }

    void Update();
    void Render(kt::graphics::CRenderer& renderer);
    bool OnMouseDown(const kt::core::CPoint& point);
    bool OnMouseMove(const kt::core::CPoint& point);

    uint32_t GetStateSize() const { return kStateSize; }
    void SaveState(qe::CBinaryWriter& writer) const;
    // False for a flag other than 0 or 1 or a state outside 1 to 5.
    bool LoadState(qe::CBinaryReader& reader);

private:
    kt::core::CRect m_Rect{0, 620, 120, 150};
    int32_t m_State = 0;
    kt::misc::anim::CClip m_Clip;
    kt::core::CNameString88 m_FlyingNote;
    bool m_Unread = false;
    bool m_Hovered = false;
    IPlayServices* m_Services = nullptr;
};

} // namespace game
