#pragma once
#include "anim/Clip.h"
#include "core/math/Rect.h"
#include "core/math/Vector2.h"

#include <cstdint>

namespace kt::graphics {
class CRenderer;
}
namespace qe {
class CBinaryReader;
class CBinaryWriter;
class CScene;
class CSceneObject;
}

namespace game {

class IPlayServices;

// The button in the bottom right corner that shows the player what to do next. Pressed
// while ready it marks the object to use (and the inventory item to use on it) with a
// glow, then recharges; a hint that only points at a door costs no recharge, nor does a
// press while the puzzle on top is solved and ending. Scripts hide it, show it or drain it.
class CHintButton {
public:
    enum : int32_t { StateReady = 0, StateApplying = 1, StateRecharging = 2, StateHidden = 3 };
    static constexpr uint32_t kStateSize = 8;
    static constexpr int kApplyingMs = 1000;
    static constexpr int kRechargeMs = 10000;
    static constexpr int kHardRechargeMs = 40000;
    // The refreshing animation's own length, stretched over the recharge.
    static constexpr int kRefreshClipMs = 3400;

    CHintButton();
    CHintButton(const CHintButton&) = delete;
    CHintButton& operator=(const CHintButton&) = delete;

    // The play screen (scene stack, inventory, held item, difficulty); null unbinds.
    void SetLinks(IPlayServices* services);
    void Layout();
    // Back to ready (level start and before a save is read).
    void Reset();
    // The top scene changed: both glows go.
    void OnSceneChanged() { DropGlows(); }
    void DropGlows();

    void Update();
    void Render(kt::graphics::CRenderer& renderer);
    bool OnMouseDown(int x, int y);
    bool OnMouseMove(int x, int y);

    void SetState(int32_t state);
    void SetAvailability(bool visible, bool ready);
    bool IsRecharging() const { return m_State == StateRecharging; }
    int32_t GetState() const { return m_State; }
    int32_t GetElapsed() const { return m_Elapsed; }
    int GetRechargeTime() const { return m_RechargeMs; }
    // 0 to 3: the clip the state shows.
    int GetShownClip() const;
    kt::misc::anim::CClip& GetClip(int index) { return m_Clips[index]; }
    const kt::core::CRect& GetHitRect() const { return m_HitRect; }
    qe::CSceneObject* GetTargetGlowObject() const { return m_TargetObject; }
    qe::CSceneObject* GetInventoryGlowObject() const { return m_InventoryObject; }
    const kt::core::CVector2& GetTargetGlowPosition() const { return m_TargetGlow.GetPosition(); }
    const kt::core::CVector2& GetInventoryGlowPosition() const { return m_InventoryGlow.GetPosition(); }
    int GetHintedCell() const { return m_HintedCell; }

    uint32_t GetStateSize() const { return kStateSize; }
    void SaveState(qe::CBinaryWriter& writer) const;
    // An unknown state loads as ready and a negative elapsed time as 0, so a damaged
    // save never leaves a dead button; false only when the block is cut short.
    bool LoadState(qe::CBinaryReader& reader);

private:
    // True when the hint costs a recharge.
    bool ApplyHint();
    qe::CSceneObject* FindTarget(bool& costsRecharge, qe::CScene*& closeup);
    void MarkTarget(qe::CSceneObject* target);
    void SetClipsVisible(bool visible);
    void RestartShownClip();

    kt::misc::anim::CClip m_Clips[4];
    kt::misc::anim::CClip m_TargetGlow;
    qe::CSceneObject* m_TargetObject = nullptr;
    kt::misc::anim::CClip m_InventoryGlow;
    qe::CSceneObject* m_InventoryObject = nullptr;
    int32_t m_State = StateReady;
    bool m_Hovered = false;
    kt::core::CRect m_HitRect;
    int32_t m_Elapsed = 0;
    int m_HintedCell = -1;
    IPlayServices* m_Services = nullptr;
    int m_RechargeMs = kRechargeMs;
};

} // namespace game
