#pragma once
#include "anim/Clip.h"
#include "anim/ParticleEmitter.h"
#include "core/math/Rect.h"
#include "core/math/Vector2.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace kt::graphics {
class CFont;
class CImage;
class CRenderer;
}
namespace qe {
class CBinaryReader;
class CBinaryWriter;
class CLevel;
class CSceneObject;
}

namespace game {

class CCursorItem;
class CTakeItemPopup;
class IPlayServices;

// The strip of twenty item cells along the bottom of the play screen, five shown at a
// time between two scroll buttons. It slides up when the pointer reaches the bottom edge
// and down again when the pointer leaves it (unless locked or pinned); taken items fly
// into their cells behind a particle trail; a click on a cell puts its item on the
// pointer. In mini-game mode it shows the mini-game's task instead of the items.
class CInventory {
public:
    static constexpr int kCells = 20;
    static constexpr int kPage = 5;
    static constexpr int kCellStep = 110;
    static constexpr int kHiddenY = 90;
    static constexpr int kShownY = 21;
    static constexpr int kPanelHeight = 160;
    static constexpr int kLowestOffset = -(kCells - 2) * kCellStep;
    static constexpr int kEffects = 4;
    // The size the save file's header records (the block itself is 4 + 100 per item).
    static constexpr uint32_t kStateSize = 4 + kCells * 96;
    static constexpr uint32_t kLongestBlock = 4 + kCells * 100;

    enum EShowState : int { Shown = 0, Hidden = 1, Hiding = 2, Showing = 3 };
    enum : int { FrameNormal = 0, FrameHover = 1, FramePressed = 2, FrameDisabled = 3 };

    struct SCell {
        int SlotX = 0;
        int SlotY = 0;
        qe::CSceneObject* Object = nullptr;
        qe::CSceneObject* Picture = nullptr;
        bool Hidden = false; // still flying in
        std::optional<int> CompositeCount;
    };

    CInventory();
    ~CInventory();
    CInventory(const CInventory&) = delete;
    CInventory& operator=(const CInventory&) = delete;

    // The held item, the take-item popup (whose item the strip does not draw while it is
    // presented), and the game window for the top view and the scripts' state.
    void SetLinks(CCursorItem* cursorItem, const CTakeItemPopup* popup, IPlayServices* services);
    void Reset();
    void Layout();

    void AddItem(qe::CSceneObject* object, bool animated);
    void AddComposite(qe::CSceneObject* object, bool animated);
    bool RemoveItem(qe::CSceneObject* object);
    bool Contains(const qe::CSceneObject* object) const { return FindCell(object) >= 0; }
    uint32_t GetCount() const { return m_Count; }
    qe::CSceneObject* GetItem(int index) const;
    const SCell& GetCell(int index) const { return m_Cells[index]; }
    qe::CSceneObject* GetLastRemovedObject() const { return m_LastRemoved; }

    void Show(bool pinned);
    void Hide(bool force);
    void SetCaption(const std::u16string* caption);
    // The task text shown in place of the items; null for none.
    const std::u16string* GetCaption() const { return m_Caption ? &*m_Caption : nullptr; }

    kt::core::CVector2 GetSlotTarget(const qe::CSceneObject* object) const;
    kt::core::CVector2 GetCellScreenPosition(int index) const;
    kt::core::CVector2 ScrollToCell(int index);
    bool ScrollIntoView(std::optional<int> target);
    void RefreshComposite(const qe::CSceneObject* object);

    void Update();
    // inMinigameMode: the HUD is in mode 2 and the task text takes the items' place.
    void Render(kt::graphics::CRenderer& renderer, bool inMinigameMode);
    bool OnMouseMove(const kt::core::CPoint& point);
    bool OnMouseDown(const kt::core::CPoint& point);

    uint32_t GetStateSize() const { return kStateSize; }
    void SaveState(qe::CBinaryWriter& writer) const;
    // False for more than twenty items or a path the level lacks.
    bool LoadState(qe::CBinaryReader& reader, qe::CLevel& level);

    // For tests and the HUD's drawing.
    int GetShowState() const { return m_ShowState; }
    int GetPanelY() const { return m_PanelY; }
    int GetScrollOffset() const { return m_ScrollOffset; }
    uint32_t GetFirstVisible() const { return m_FirstVisible; }
    int GetLeftFrame() const { return m_LeftFrame; }
    int GetRightFrame() const { return m_RightFrame; }
    bool IsLocked() const { return m_Locked; }
    bool IsPinned() const { return m_Pinned; }
    int GetGapState() const { return m_Gap.State; }
    int GetGapShift() const { return m_Gap.Shift; }
    const kt::core::CRect& GetLeftRect() const { return m_LeftRect; }
    const kt::core::CRect& GetRightRect() const { return m_RightRect; }
    const kt::core::CRect& GetLockRect() const { return m_LockRect; }
    const kt::core::CPoint& GetOrigin() const { return m_Origin; }
    const std::u16string& GetTooltip() const { return m_Tooltip; }
    // The object a fly-in effect carries; null when it is idle.
    qe::CSceneObject* GetFlyingObject(int effect) const { return m_Effects[effect].Object; }
    kt::core::CVector2 GetFlyingPosition(int effect) const { return m_Effects[effect].Position; }

private:
    struct SFlyIn {
        kt::misc::CParticleEmitter Emitter;
        kt::core::CVector2 Position;
        qe::CSceneObject* Object = nullptr;
    };
    struct SGapClosing {
        int RemovedIndex = 0;
        int State = 0; // 0 idle, 1 page shift, 2 tail shift
        int StartTime = 0;
        int Shift = 0;
    };
    struct SCellScroll {
        int Cells = -1; // -1 idle
        int Target = 0;
        int StartOffset = 0;
        int StartTime = 0;
    };
    struct SAddScroll {
        std::optional<int> StartTime;
        int StartOffset = 0;
        int Cells = 0;
        std::optional<int> Target;
    };
    struct SButtonScroll {
        int State = 0; // 0 idle, 1 left, 2 right
        int StartTime = 0;
        int StartOffset = 0;
        int TargetOffset = 0;
    };

    int FindCell(const qe::CSceneObject* object) const;
    int FindCellByName(const qe::CSceneObject* object) const;
    void PickCompositePicture(SCell& cell);
    void LaunchFlyIn(qe::CSceneObject* object, const kt::core::CVector2& start);
    kt::core::CVector2 ScreenPositionOf(qe::CSceneObject* object) const;
    void UpdateButtonFrames();
    void KeepLastPageFull();
    void UpdateAnimations(int now);
    void UpdateSlide(int now);
    void UpdateFlyIns(int delta);
    bool IsScriptBusy() const;
    void TakeCellItem(int index);
    int CellX(int index) const;
    void RenderFrame(kt::graphics::CRenderer& renderer) const;
    void RenderCells(kt::graphics::CRenderer& renderer);
    bool HitCell(const kt::core::CPoint& point, int top, int& index) const;
    kt::misc::anim::CClip& CurrentLockClip() { return m_LockClips[m_Locked ? 1 : 0]; }

    std::array<SCell, kCells> m_Cells;
    std::array<SFlyIn, kEffects> m_Effects;
    int m_NextEffect = 0;
    uint32_t m_Count = 0;
    kt::core::CPoint m_Origin;
    int m_ScrollOffset = 0;
    kt::core::CRect m_LeftRect;
    kt::core::CRect m_RightRect;
    kt::core::CRect m_LockRect;
    kt::graphics::CImage* m_LeftImage = nullptr;
    kt::graphics::CImage* m_RightImage = nullptr;
    kt::graphics::CImage* m_Background = nullptr;
    kt::graphics::CImage* m_EdgeLeft = nullptr;
    kt::graphics::CImage* m_EdgeRight = nullptr;
    kt::graphics::CImage* m_WingsLeft = nullptr;
    kt::graphics::CImage* m_WingsRight = nullptr;
    kt::misc::anim::CClip m_LockClips[2];
    bool m_Locked = false;
    bool m_Pinned = false;
    int m_AutoHide = 0;
    uint32_t m_FirstVisible = 0;
    SGapClosing m_Gap;
    SCellScroll m_CellScroll;
    SAddScroll m_AddScroll;
    SButtonScroll m_ButtonScroll;
    int m_SlideStart = 0;
    int m_SlideFrom = kHiddenY;
    bool m_SlideEnding = false;
    int m_PanelY = kHiddenY;
    qe::CSceneObject* m_LastRemoved = nullptr;
    int m_LeftFrame = FrameNormal;
    int m_RightFrame = FrameNormal;
    int m_ShowState = Hidden;
    float m_Scale = 1.0f;
    CCursorItem* m_CursorItem = nullptr;
    const CTakeItemPopup* m_Popup = nullptr;
    IPlayServices* m_Services = nullptr;
    kt::graphics::CFont* m_Font = nullptr;
    std::u16string m_Tooltip;
    kt::core::CPoint m_TooltipPosition;
    std::optional<std::u16string> m_Caption;
    bool m_PendingScroll = false;
    std::optional<int> m_PendingTarget;
};

} // namespace game
