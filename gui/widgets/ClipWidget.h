#pragma once
#include "anim/Clip.h"
#include "gui/tree/Widget.h"

namespace kt::gui {

// A declared clip in the widget tree: updated every frame, drawn scaled to the widget's
// size from its top-left corner, and played from its start whenever the widget is
// attached to a parent.
class CClipWidget : public CWidget {
public:
    explicit CClipWidget(const core::CNameString88& id = core::CNameString88(), uint32_t layer = 0,
                         uint32_t eventMask = 0);

    misc::anim::CClip& GetClip() { return m_Clip; }

    // The clip scales its declared rectangle to the size.
    void SetSize(float width, float height) override;
    // The clip's declared size.
    core::CVector2 GetPreferredSize() const override;
    // Instance "clip" (a declared clip's name); the widget takes the clip's size.
    void Load(const core::CSettingsGroup& instance, const core::CSettingsGroup& templates) override;
    // The clip only; children of a clip widget are not drawn.
    void Render(graphics::CRenderer& renderer) override;
    void OnUpdate() override;
    // Rewinds the clip and plays it, then attaches.
    void SetParent(CBaseWidget* parent) override;

private:
    misc::anim::CClip m_Clip;
};

} // namespace kt::gui
