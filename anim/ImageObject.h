#pragma once
#include "anim/ClipObject.h"

namespace kt::graphics {
class CImage;
}

namespace kt::misc::anim {

// Shows an image, animated when its frame table animates, mapped onto the element's quad.
// Moves below 0.1 pixel and turns of 0.001 radian or less are ignored, so the screen
// quad is rebuilt only when the element really moved.
class CImageObject : public CClipObject {
public:
    // An empty name finds no image.
    explicit CImageObject(const char* imageName = "");

    void Draw(graphics::CRenderer& renderer) override;
    void Update() override;
    const core::CNameString88& GetResourceName() const override;
    core::CVector2 GetPosition() const override { return m_Placement.Position; }
    void SetPosition(const core::CVector2& position) override;
    void SetQuad(const core::CQuad& quad) override;
    core::CQuad GetQuad() const override { return m_Placement.Quad; }
    void ResetQuad() override;
    void SetRotation(float angle) override;
    float GetRotation() const override { return m_Placement.Rotation; }
    void SetColor(const core::CColor& colour) override { m_Color = colour; }
    core::CColor GetColor() const override { return m_Color; }
    void SetAdditive(bool additive) override { m_Additive = additive; }
    bool GetAdditive() const override { return m_Additive; }
    uint32_t GetFlags() const override { return m_Mirror; }
    void SetFlags(uint32_t flags) override;
    CElementPlacement GetPlacement() const override { return m_Placement; }
    void RebindResources() override {}
    void Load(const ClipObjectDefinition* record, LoadPathHelper& paths) override;
    const char* TypeName() const override { return "image"; }
    CClipObject* Clone() const override { return new CImageObject(*this); }
    void Play() override;

    graphics::CImage* GetImage() const { return m_Image; }
    // The quad the picture is drawn onto, its corners in the picture's order (top-left,
    // top-right, bottom-right, bottom-left): the mirror flags have swapped them.
    core::CQuad GetDrawnQuad() const;
    int GetAnimationTime() const { return m_AnimationTime; }
    bool IsDirty() const { return m_Dirty; }

private:
    graphics::CImage* m_Image = nullptr;
    CElementPlacement m_Placement;
    core::CColor m_Color;
    int m_AnimationTime = 0;
    core::CQuad m_ScreenQuad;
    uint8_t m_Mirror = 0;
    bool m_Additive = false;
    bool m_Dirty = false;
};

} // namespace kt::misc::anim
