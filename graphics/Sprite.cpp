/*
 * Draws an image with its own placement, transform, scale and colour, and keeps the playing time
 * of an animated one. Construction from an image and a restarting image change both go through
 * Reset, which settles the timer before the drawing state. The draw variants differ only in the
 * rectangle and transform they hand to DrawImpl, which picks the source area and calls the
 * renderer. The image is borrowed, so it has to outlive its use here.
 */
#include "graphics/Sprite.h"

#include "core/time/TimeSystem.h"
#include "core/time/Timer.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"

#include <cmath>

namespace kt::graphics {

// An undeclared name leads to a null image, with which the sprite draws nothing.
CSprite::CSprite(const char* imageName) : CSprite(CTextureManager::Instance().FindImage(imageName)) {}

CSprite::CSprite(CImage* image) : m_Image(image)
{
    Reset();
}

// The source rectangle is held by unique_ptr, so it is duplicated; changing one sprite's rectangle
// leaves the other's alone.
CSprite::CSprite(const CSprite& other)
    : m_Timer(other.m_Timer), m_Image(other.m_Image), m_Rect(other.m_Rect),
      m_SourceRect(other.m_SourceRect ? std::make_unique<core::CShortRect>(*other.m_SourceRect) : nullptr),
      m_Transform(other.m_Transform), m_Scale(other.m_Scale), m_Color(other.m_Color), m_Flags(other.m_Flags)
{
}

CSprite& CSprite::operator=(const CSprite& other)
{
    if (this == &other)
        return *this;
    m_Timer = other.m_Timer;
    m_Image = other.m_Image;
    m_Rect = other.m_Rect;
    m_SourceRect = other.m_SourceRect ? std::make_unique<core::CShortRect>(*other.m_SourceRect) : nullptr;
    m_Transform = other.m_Transform;
    m_Scale = other.m_Scale;
    m_Color = other.m_Color;
    m_Flags = other.m_Flags;
    return *this;
}

void CSprite::StartTimer()
{
    m_Timer.Attach(core::CTimeSystem::Instance().CreateTimer());
}

void CSprite::Reset()
{
    // The timer is settled before the image test, so a sprite whose image was set to null also
    // gives up its timer.
    if (!IsAnimated()) {
        m_Timer.Reset();
    } else if (m_Timer) {
        // An existing timer is rewound and set to normal speed instead of being replaced.
        m_Timer->SetElapsed(0);
        m_Timer->SetSpeed(1.0f);
    } else {
        StartTimer();
    }
    // Without an image the rectangle, transform, scale, colour and flags keep their values.
    if (!m_Image)
        return;
    m_Transform = core::CMatrix3();
    m_Scale = 1.0f;
    m_Color = core::CColor();
    // Zero sizes make SetRect take the image's own width and height.
    SetRect(0.0f, 0.0f, 0.0f, 0.0f);
    m_Flags = 0;
}

void CSprite::SetImage(CImage* image, bool restart)
{
    // Without a restart the rectangle and drawing state stay, and a running timer keeps its time;
    // one is created only if an animated image finds none.
    m_Image = image;
    if (restart)
        Reset();
    else if (IsAnimated() && !m_Timer)
        StartTimer();
}

void CSprite::SetImageByName(const char* name, bool restart)
{
    SetImage(CTextureManager::Instance().FindImage(name), restart);
}

void CSprite::SetRect(float x, float y, float width, float height)
{
    // Each side is filled in separately: width 0 and height 20 on a 64x32 image give 64x20.
    // Without an image a 0 stays 0.
    if (m_Image) {
        if (width == 0.0f)
            width = m_Image->GetWidth();
        if (height == 0.0f)
            height = m_Image->GetHeight();
    }
    m_Rect = core::CRectF(x, y, width, height);
}

void CSprite::SetSourceRect(const core::CRect& rect)
{
    if (IsAnimated())
        return;
    // One side of -1 is enough to drop the stored rectangle.
    if (rect.Width == -1 || rect.Height == -1) {
        m_SourceRect.reset();
        return;
    }
    m_SourceRect = std::make_unique<core::CShortRect>(rect);
}

core::CShortRect CSprite::GetSourceRect() const
{
    if (m_SourceRect)
        return *m_SourceRect;
    const CTexture* texture = m_Image ? m_Image->GetTexture() : nullptr;
    if (!texture)
        return {};
    // UVs are fractions of the texture: at 256 texels wide, Left 0.25 and Right 0.5 give X 64 and
    // width 64.
    const CUvRect uv = m_Image->GetUVRect();
    const auto w = static_cast<float>(texture->GetWidth());
    const auto h = static_cast<float>(texture->GetHeight());
    // Whole texels, kept to 16 bits; a rectangle without numbers gives 0.
    const auto floorOf = [](float value) {
        // The range is tested before the cast, as converting an out-of-range double to int is
        // undefined; NaN fails both comparisons and so gives 0 too.
        const double texels = std::floor(double(value));
        return texels >= -32768.0 && texels <= 32767.0 ? static_cast<int>(texels) : 0;
    };
    return core::CShortRect(core::CRect(floorOf(w * uv.Left), floorOf(h * uv.Top), floorOf(w * (uv.Right - uv.Left)),
                                        floorOf(h * (uv.Bottom - uv.Top))));
}

core::CPoint CSprite::GetSize() const
{
    return m_Image ? core::CPoint(m_Image->GetWidth(), m_Image->GetHeight()) : core::CPoint();
}

bool CSprite::IsAnimated() const
{
    return m_Image && m_Image->IsAnimated();
}

void CSprite::SetFrame(int position)
{
    // The position is turned into that frame's start time, since the current frame is derived from
    // elapsed time and not stored.
    if (m_Timer && m_Image && m_Image->GetInfo())
        m_Timer->SetElapsed(m_Image->GetInfo()->GetFrameStartTime(position));
}

void CSprite::SetElapsed(int ms)
{
    if (m_Timer)
        m_Timer->SetElapsed(ms);
}

void CSprite::SetPaused(bool paused)
{
    if (m_Timer)
        m_Timer->SetPaused(paused);
}

void CSprite::SetSpeed(float speed)
{
    if (m_Timer)
        m_Timer->SetSpeed(speed);
}

float CSprite::GetSpeed() const
{
    return m_Timer ? m_Timer->GetSpeed() : 1.0f;
}

int CSprite::GetCurrentFrame() const
{
    if (!IsAnimated())
        return 0;
    return m_Image->GetFrameAtTime(m_Timer ? m_Timer->GetElapsed() : 0);
}

void CSprite::DrawAt(CRenderer& renderer, float x, float y) const
{
    // Uses the image's size, not that of m_Rect; m_Scale is still applied in DrawImpl.
    const core::CPoint size = GetSize();
    DrawImpl(renderer, core::CRectF(x, y, static_cast<float>(size.X), static_cast<float>(size.Y)), m_Transform);
}

void CSprite::DrawImpl(CRenderer& renderer, core::CRectF rect, const core::CMatrix3& transform) const
{
    if (!m_Image)
        return;
    // Only the size is scaled, so the sprite grows from its top left corner: 64x32 at (10, 10)
    // with scale 2 covers 128x64 from the same point.
    rect.Width *= m_Scale;
    rect.Height *= m_Scale;
    // Leaving before PushTransform keeps pushes and pops paired; a return added further down would
    // need its own PopTransform.
    if (rect.Width == 0.0f || rect.Height == 0.0f)
        return;
    renderer.PushTransform();
    renderer.MultiplyTransform(transform);
    // Cut after scaling, so the final size is whole: 33 at scale 0.5 is 16.5 and becomes 16.
    // Truncation goes towards zero, so -1.5 becomes -1.
    if (m_Flags & FlagWholePixels) {
        rect.X = std::trunc(rect.X);
        rect.Y = std::trunc(rect.Y);
        rect.Width = std::trunc(rect.Width);
        rect.Height = std::trunc(rect.Height);
    }
    const bool nineGrid = (m_Flags & FlagNineGrid) != 0;
    // A stored source rectangle takes precedence over the frame's UVs.
    if (m_SourceRect) {
        if (nineGrid)
            renderer.DrawImageRegionNineGrid(m_Image, rect, *m_SourceRect, m_Color);
        else
            renderer.DrawImageRegion(m_Image, rect, *m_SourceRect, m_Color);
    } else {
        const CUvRect uv = IsAnimated() ? m_Image->GetFrameUV(GetCurrentFrame()) : m_Image->GetUVRect();
        if (nineGrid)
            renderer.DrawNineGrid(m_Image, rect, uv, m_Color);
        else
            renderer.DrawImageFrameRect(m_Image, rect, uv, m_Color);
    }
    renderer.PopTransform();
}

} // namespace kt::graphics
