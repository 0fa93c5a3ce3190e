/*
 * Shows a picture, still or animated, at the object's centre, size and angle, and tests clicks
 * against its pixels. An animation time built up by Update picks the frame for both drawing and
 * hit tests, so the two stay in step. The picture itself comes from the texture manager by name
 * and is shared with clones.
 */
#include "qe/objects/ImageObject.h"

#include "core/math/Matrix3.h"
#include "core/math/Rect.h"
#include "graphics/Image.h"
#include "graphics/PictureHit.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"

#include <cmath>

namespace qe {

void CImageObject::LoadRecord(const SQuestObjectHeader* record)
{
    CSceneObject::LoadRecord(record);
    if (!record)
        return;
    const auto& payload = *reinterpret_cast<const SQuestImagePayload*>(record->GetPayload());
    m_Position = {payload.Offset.X, payload.Offset.Y};
    m_Size = {payload.Size.X, payload.Size.Y};
    m_Angle = payload.Angle;
    m_Color = payload.Color;
    // The name also goes to the hit test later, so SetImage stores it along with the picture.
    SetImage(payload.ImageId.GetText());
    m_Flip = (payload.FlipH ? FlipHorizontal : 0) | (payload.FlipV ? FlipVertical : 0);
}

void CImageObject::SetImage(const char* name)
{
    m_ImageName.Assign(name ? name : "");
    // A null or empty name clears the picture without asking the manager.
    m_Image = name && *name ? kt::graphics::CTextureManager::Instance().FindImage(name) : nullptr;
}

CSceneObject* CImageObject::Clone() const
{
    auto* clone = new CImageObject(m_Scene);
    CopyPlacedTo(*clone);
    clone->m_Image = m_Image;
    clone->m_ImageName = m_ImageName;
    clone->m_Flip = m_Flip;
    clone->m_Time = m_Time;
    clone->m_Speed = m_Speed;
    clone->m_Paused = m_Paused;
    return clone;
}

bool CImageObject::IsImageLoaded() const
{
    return m_Image && m_Image->GetTexture() &&
           !(m_Image->GetTexture()->GetFlags() & kt::graphics::CTexture::FlagNotLoaded);
}

void CImageObject::Update()
{
    // Time stands still until the texture is loaded, so an animation does not run ahead unseen.
    // The product is cut to a whole number: a delta of 15 at speed 0.5 adds 7.
    if (IsImageLoaded() && !m_Paused)
        m_Time += static_cast<int>(GetLevelFrameDelta() * m_Speed);
}

void CImageObject::SetFrame(int frame)
{
    const kt::graphics::CImageInfo* info = m_Image ? m_Image->GetInfo() : nullptr;
    m_Time = info ? info->GetFrameStartTime(frame) : 0;
}

int CImageObject::GetCurrentFrame() const
{
    return m_Image ? m_Image->GetFrameAtTime(m_Time) : -1;
}

int CImageObject::GetAnimationLength() const
{
    const kt::graphics::CImageInfo* info = m_Image ? m_Image->GetInfo() : nullptr;
    // Speed 0 would divide by zero. Otherwise a duration of 1000 at speed 2 gives 500.
    if (!info || m_Speed == 0.0f)
        return 0;
    return static_cast<int>(static_cast<uint16_t>(info->TotalDuration) / m_Speed);
}

kt::core::CMatrix3 CImageObject::GetPlacement() const
{
    return PicturePlacement(m_Position, m_Angle, (m_Flip & FlipHorizontal) != 0, (m_Flip & FlipVertical) != 0);
}

void CImageObject::Render(kt::graphics::CRenderer& renderer)
{
    if (!m_Image)
        return;
    const int frame = IsImageLoaded() ? m_Image->GetFrameAtTime(m_Time) : -1;
    // The plain case needs no transform: centre 100,50 and size 40 by 20 draw at 80,40.
    // GetPlacement ignores the same small angles, so hit tests still agree.
    if (m_Flip == 0 && IsUnrotated(m_Angle)) {
        renderer.DrawImageStretched(m_Image,
                                    kt::core::CRectF(m_Position.X - m_Size.X / 2, m_Position.Y - m_Size.Y / 2,
                                                     m_Size.X, m_Size.Y),
                                    frame, m_Color);
        return;
    }
    renderer.PushTransform();
    renderer.MultiplyTransform(GetPlacement());
    // The rectangle is centred on 0,0 because the placement turns and mirrors about the origin
    // before moving it to the centre.
    renderer.DrawImageStretched(m_Image, kt::core::CRectF(-m_Size.X / 2, -m_Size.Y / 2, m_Size.X, m_Size.Y), frame,
                                m_Color);
    renderer.PopTransform();
}

bool CImageObject::HitTest(const kt::core::CPoint& point)
{
    kt::core::CVector2 pixel;
    // The picture is checked first because PictureHitSize is given a reference to it. The point is
    // then taken back through the placement used for drawing, into the picture's own pixels.
    if (!m_Image || !ScenePointToPicture(PixelCentre(point), GetPlacement(), m_Size,
                                         kt::graphics::PictureHitSize(*m_Image, m_Size), pixel))
        return false;
    return kt::graphics::HitsPicture(*m_Image, m_ImageName.GetText(), static_cast<int>(pixel.X),
                                     static_cast<int>(pixel.Y), m_Image->GetFrameAtTime(m_Time));
}

} // namespace qe
