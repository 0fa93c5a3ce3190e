#pragma once
#include "core/math/Rect.h"
#include "core/math/Vector2.h"

#include <cstdint>
#include <map>
#include <memory>

namespace kt::graphics {
class CFont;
class CRenderer;
} // namespace kt::graphics

namespace qe {
class CSceneObject;
}

namespace qe::scripts {

class CActionBlock;
class CBlockBase;
class CMinigameBlock;
class CSceneBlock;
class CSceneScripts;

// A debug square over the object of a block.
struct CBlockTooltip {
    CBlockBase* Block = nullptr;
    CSceneObject* Object = nullptr;
    int32_t Available = 0; // white when not 0, else red
    kt::core::CRect Box{0, 0, 25, 25};
    bool Hovered = false;
    kt::core::CPoint TextPosition{0, 0};
};

// The tester's aid: a white square over each object a usable action block or open door
// waits on, a red one where it cannot be used yet; hovering shows the block's id in
// "cheatfont" and a click starts the block. Off until the level's switch turns it on.
class CBlockTooltips {
public:
    explicit CBlockTooltips(CSceneScripts* owner) : m_Owner(owner) {}

    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    bool IsEnabled() const { return m_Enabled; }

    void UpdateAction(CActionBlock* block, bool available);
    void UpdateScene(CSceneBlock* block, bool open);
    void UpdateMinigame(CMinigameBlock* block, bool open);

    void Render(kt::graphics::CRenderer& renderer);
    // Hover test; the first square under the point places its text.
    bool HitTest(const kt::core::CPoint& point);
    // Starts the block of the first square under the point (red ones first).
    bool Click(const kt::core::CPoint& point);

    // Ordered by block identity, at most one per block.
    using List = std::map<const CBlockBase*, std::unique_ptr<CBlockTooltip>>;
    const List& GetAvailable() const { return m_Available; }
    const List& GetUnavailable() const { return m_Unavailable; }

    // "cheatfont", looked up once for the whole run (a missing one is reported once).
    static kt::graphics::CFont* GetFont();
    // Tests: the next GetFont looks again.
    static void ForgetFont();

private:
    void Move(CBlockBase* block, CSceneObject* object, bool available);
    std::unique_ptr<CBlockTooltip> Make(CBlockBase* block, CSceneObject* object, bool available) const;

    bool m_Enabled = false;
    CSceneScripts* m_Owner;
    List m_Available;
    List m_Unavailable;
};

} // namespace qe::scripts
