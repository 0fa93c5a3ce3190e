#pragma once
#include "anim/ClipObject.h"
#include "core/math/Rect.h"

#include <string>

namespace kt::graphics {
class CFont;
class CImage;
}

namespace kt::misc::anim {

// A localisable text in a bitmap font inside a layout rectangle, optionally over a
// nine-grid background, mapped onto the element's quad. The layout rectangle grows to
// fit the text, and the quad and every keypoint quad grow with it, anchored as the text
// flags say.
class CTextObject : public CClipObject {
public:
    enum : uint32_t {
        AlignLeft = 0x1,
        AlignCentre = 0x2,
        AlignRight = 0x4,
        AlignTop = 0x8,
        AlignMiddle = 0x10,
        AlignBottom = 0x20,
        GrowKeepLeft = 0x40,
        GrowKeepCentre = 0x80,
        GrowKeepRight = 0x100,
        GrowKeepTop = 0x200,
        GrowKeepMiddle = 0x400,
        GrowKeepBottom = 0x800,
        WordWrap = 0x1000,
        DefaultFlags = 0x1492, // centred both ways, wrapping, growing about the centre
    };

    CTextObject();

    // The text with its "$" references expanded by the string table, then fitted.
    void SetText(const char* text);
    void SetWideText(const std::u16string& text) { m_Text = text; }
    const std::u16string& GetText() const { return m_Text; }
    const std::string& GetSourceText() const { return m_Source; }
    // A name that finds no font leaves the font as it was.
    void SetFont(const char* name);
    void SetFont(graphics::CFont* font) { m_Font = font; }
    const graphics::CFont* GetFont() const { return m_Font; }
    void SetBackground(const char* name);
    const graphics::CImage* GetBackground() const { return m_Background; }
    void SetBackgroundColor(const core::CColor& colour) { m_BackgroundColor = colour; }
    const core::CColor& GetBackgroundColor() const { return m_BackgroundColor; }
    void SetInsets(float left, float top, float right, float bottom);
    const float* GetInsets() const { return m_Insets; }
    void SetTextFlags(uint32_t flags) { m_TextFlags = flags; }
    uint32_t GetTextFlags() const { return m_TextFlags; }
    void AddTextFlags(uint32_t mask) { m_TextFlags |= mask; }
    void RemoveTextFlags(uint32_t mask) { m_TextFlags &= ~mask; }
    // The text layout flags the renderer gets for the text flags.
    uint32_t GetLayoutFlags() const;
    // With rescale, the placement and every keypoint grow by the change of size.
    void SetLayoutRect(const core::CRectF& rect, bool rescale);
    const core::CRectF& GetLayoutRect() const { return m_Layout; }
    // Grows the layout rectangle (never below its size) to hold the text.
    void FitText();
    void RescalePlacement(CElementPlacement& placement, float fx, float fy) const;

    void Draw(graphics::CRenderer& renderer) override;
    core::CVector2 GetPosition() const override { return m_Placement.Position; }
    void SetPosition(const core::CVector2& position) override { m_Placement.Position = position; }
    void SetQuad(const core::CQuad& quad) override { m_Placement.Quad = quad; }
    core::CQuad GetQuad() const override { return m_Placement.Quad; }
    void ResetQuad() override;
    void SetRotation(float angle) override { m_Placement.Rotation = angle; }
    float GetRotation() const override { return m_Placement.Rotation; }
    void SetColor(const core::CColor& colour) override { m_Color = colour; }
    core::CColor GetColor() const override { return m_Color; }
    void SetAdditive(bool additive) override { m_Additive = additive; }
    bool GetAdditive() const override { return m_Additive; }
    uint32_t GetFlags() const override { return m_Mirror; }
    void SetFlags(uint32_t flags) override { m_Mirror = flags; }
    CElementPlacement GetPlacement() const override { return m_Placement; }
    void RebindResources() override {}
    void Load(const ClipObjectDefinition* record, LoadPathHelper& paths) override;
    const char* TypeName() const override { return "text"; }
    CClipObject* Clone() const override { return new CTextObject(*this); }

private:
    CElementPlacement m_Placement;
    core::CColor m_Color;
    bool m_Additive = false;
    uint32_t m_Mirror = 0;
    graphics::CFont* m_Font = nullptr;
    std::string m_Source;
    std::u16string m_Text;
    uint32_t m_TextFlags = DefaultFlags;
    core::CRectF m_Layout;
    float m_Insets[4] = {5.0f, 5.0f, 5.0f, 5.0f};
    graphics::CImage* m_Background = nullptr;
    core::CColor m_BackgroundColor;
};

} // namespace kt::misc::anim
