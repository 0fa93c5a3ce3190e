#pragma once
#include "core/math/Vector2.h"

#include <cstdint>
#include <optional>

namespace kt::graphics {
class CFont;
class CImage;
class CRenderer;
}
namespace qe {
class CSceneObject;
}

namespace game {

class CInventory;
class IPlayServices;

// The hidden-object search, as the take-item popup sees it while the search is active:
// the popup hands the reward to the inventory itself only when no search runs, and
// tells the search when the reward has landed.
class IActiveSearch {
public:
    virtual ~IActiveSearch() = default;
    // The search's own click handling; (0, 0) once the reward has landed.
    virtual bool OnMouseDown(const kt::core::CPoint& point) = 0;
};

// The modal card presenting an item the player has found: a dimmed screen, a frame with
// a caption, the item's name and picture. The item is in the inventory from the start;
// a click sends the picture flying into its cell over one second.
class CTakeItemPopup {
public:
    static constexpr int kFlightMs = 1000;

    CTakeItemPopup();

    void SetLinks(CInventory* inventory, IPlayServices* services);

    // Opens the popup over a group (with an "__inv" image child, and optionally a
    // "__dialog" one) and puts the item into the inventory. Any other object goes into
    // the inventory without the popup, so that the reward is never lost.
    void Show(qe::CSceneObject* group, bool composite);
    bool OnMouseDown(const kt::core::CPoint& point);
    bool OnMouseMove(const kt::core::CPoint& point);
    // Published by the search while it is active on this play screen (null when none is):
    // each game has its own, so that a game loaded beside the one played leaves it alone.
    void SetActiveSearch(IActiveSearch* search) { m_ActiveSearch = search; }
    IActiveSearch* GetActiveSearch() const { return m_ActiveSearch; }
    // Also advances the flight by the frame's time and closes the popup once it landed.
    void Render(kt::graphics::CRenderer& renderer);

    qe::CSceneObject* GetObject() const { return m_Object; }
    bool IsOpen() const { return m_Object != nullptr; }
    bool IsFlying() const { return m_FlightTime.has_value(); }
    int GetFlightTime() const { return m_FlightTime.value_or(0); }
    // What the last Render drew the card with (255 before the flight).
    int GetAlpha() const { return m_Alpha; }
    // The first picture's top left as the last Render drew it.
    const kt::core::CVector2& GetPicturePosition() const { return m_PicturePosition; }
    const kt::core::CVector2& GetStartPoint() const { return m_Start; }
    const kt::core::CVector2& GetEndPoint() const { return m_End; }

private:
    void Close();

    qe::CSceneObject* m_Object = nullptr;
    kt::core::CVector2 m_FramePosition;
    kt::graphics::CImage* m_Frame = nullptr;
    kt::graphics::CFont* m_Font = nullptr;
    const char16_t* m_Caption = u"";
    std::optional<int> m_FlightTime;
    kt::graphics::CImage* m_FirstPicture = nullptr;
    kt::graphics::CImage* m_SecondPicture = nullptr;
    kt::core::CVector2 m_Start;
    kt::core::CVector2 m_End;
    bool m_Composite = false;
    int m_Alpha = 255;
    kt::core::CVector2 m_PicturePosition;
    CInventory* m_Inventory = nullptr;
    IPlayServices* m_Services = nullptr;
    IActiveSearch* m_ActiveSearch = nullptr;
};

} // namespace game
