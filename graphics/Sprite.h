#pragma once
#include "core/math/Color.h"
#include "core/math/Matrix3.h"
#include "core/math/Rect.h"
#include "core/math/Vector2.h"
#include "core/time/TimerHandle.h"

#include <cstdint>
#include <memory>

namespace kt::graphics {

class CImage;
class CRenderer;

// The drawable that widgets and screens keep: an image (not owned) with a destination
// rectangle, a transform, a scale, a colour, an optional pixel source rectangle and draw
// flags. An animated image gets a timer of the time system, which selects the frame.
class CSprite {
public:
    enum : uint32_t {
        FlagNineGrid = 1,    // draw as a nine grid
        FlagWholePixels = 2, // cut the destination rectangle to whole pixels
    };

    // The declared image of that name (none when undeclared).
    explicit CSprite(const char* imageName);
    explicit CSprite(CImage* image = nullptr);
    // Every field copied; the timer is cloned, the source rectangle copied.
    CSprite(const CSprite& other);
    CSprite& operator=(const CSprite& other);
    ~CSprite() = default;

    // Default transform, scale, colour, flags and the image's own size; a timer from 0
    // for an animated image.
    void Reset();
    void SetImage(CImage* image, bool restart);
    void SetImageByName(const char* name, bool restart);
    CImage* GetImage() const { return m_Image; }

    // A width or height of 0 takes the image's.
    void SetRect(float x, float y, float width, float height);
    const core::CRectF& GetRect() const { return m_Rect; }
    // Pixels of the texture to draw instead of the frame; a width or height of -1 goes
    // back to the frame. Ignored for animated images.
    void SetSourceRect(const core::CRect& rect);
    bool HasSourceRect() const { return m_SourceRect != nullptr; }
    // The stored source rectangle, otherwise the first frame in texels.
    core::CShortRect GetSourceRect() const;

    void SetFlags(uint32_t flags) { m_Flags = flags; }
    uint32_t GetFlags() const { return m_Flags; }
    void SetTransform(const core::CMatrix3& transform) { m_Transform = transform; }
    const core::CMatrix3& GetTransform() const { return m_Transform; }
    void SetScale(float scale) { m_Scale = scale; }
    float GetScale() const { return m_Scale; }
    void SetColor(const core::CColor& colour) { m_Color = colour; }
    const core::CColor& GetColor() const { return m_Color; }

    // The image's logical size; (0, 0) without an image.
    core::CPoint GetSize() const;
    bool IsAnimated() const;

    // The animation's timer: frame-order position, elapsed ms, pause and speed.
    void SetFrame(int position);
    void SetElapsed(int ms);
    void SetPaused(bool paused);
    void SetSpeed(float speed);
    float GetSpeed() const;
    // Held only while the image is animated.
    core::CTimer* GetTimer() const { return m_Timer.Get(); }
    // The frame to draw now: the timer's for an animated image, else 0.
    int GetCurrentFrame() const;

    void Draw(CRenderer& renderer) const { DrawImpl(renderer, m_Rect, m_Transform); }
    void DrawAt(CRenderer& renderer, float x, float y) const;
    void DrawInRect(CRenderer& renderer, const core::CRectF& rect) const { DrawImpl(renderer, rect, m_Transform); }
    void DrawTransformed(CRenderer& renderer, const core::CMatrix3& transform) const
    {
        DrawImpl(renderer, m_Rect, transform);
    }
    void DrawInRectTransformed(CRenderer& renderer, const core::CRectF& rect, const core::CMatrix3& transform) const
    {
        DrawImpl(renderer, rect, transform);
    }
    void DrawImpl(CRenderer& renderer, core::CRectF rect, const core::CMatrix3& transform) const;

private:
    void StartTimer();

    core::CTimerHandle m_Timer;
    CImage* m_Image = nullptr;
    core::CRectF m_Rect;
    std::unique_ptr<core::CShortRect> m_SourceRect;
    core::CMatrix3 m_Transform;
    float m_Scale = 1.0f;
    core::CColor m_Color;
    uint32_t m_Flags = 0;
};

} // namespace kt::graphics
