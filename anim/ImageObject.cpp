/*
 * Draws one image, or the current frame of an animated one, on a quad placed by position, rotation
 * and mirror flags. The placement setters store a changed value and mark the element dirty; Draw
 * then rebuilds the screen quad once, however many setters ran before it. Colour and blending are
 * read at each Draw and need no rebuild.
 */
#include "anim/ImageObject.h"

#include "anim/ClipServices.h"
#include "core/time/TimeSystem.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"
#include "graphics/TextureManager.h"

#include <cmath>
#include <utility>

namespace kt::misc::anim {
namespace {

bool Near(float a, float b)
{
    // The setters compare with the stored value, so a slow drift is not lost: from 10, the
    // positions 10.04 and 10.08 are ignored and 10.12 is taken.
    return std::fabs(a - b) < 0.1f;
}

} // namespace

CImageObject::CImageObject(const char* imageName)
    : m_Image(imageName && *imageName ? graphics::CTextureManager::Instance().FindImage(imageName) : nullptr)
{
    ResetQuad();
}

const core::CNameString88& CImageObject::GetResourceName() const
{
    if (m_Image && m_Image->GetInfo())
        return m_Image->GetInfo()->Name;
    return CClipObject::GetResourceName();
}

void CImageObject::Update()
{
    // Grows whatever the play state is; Play sets it back to 0.
    m_AnimationTime += ClipTime().GetFrameDelta();
}

void CImageObject::Play()
{
    CClipObject::Play();
    m_AnimationTime = 0;
}

void CImageObject::SetPosition(const core::CVector2& position)
{
    if (Near(position.X, m_Placement.Position.X) && Near(position.Y, m_Placement.Position.Y))
        return;
    m_Placement.Position = position;
    m_Dirty = true;
}

void CImageObject::SetQuad(const core::CQuad& quad)
{
    bool same = true;
    for (int i = 0; i < 4; ++i)
        same = same && Near(quad.Corners[i].X, m_Placement.Quad.Corners[i].X) &&
               Near(quad.Corners[i].Y, m_Placement.Quad.Corners[i].Y);
    if (same)
        return;
    m_Placement.Quad = quad;
    m_Dirty = true;
}

void CImageObject::SetRotation(float angle)
{
    if (std::fabs(m_Placement.Rotation - angle) > 0.001f) {
        m_Placement.Rotation = angle;
        m_Dirty = true;
    }
}

void CImageObject::SetFlags(uint32_t flags)
{
    if (flags != m_Mirror) {
        m_Mirror = static_cast<uint8_t>(flags);
        m_Dirty = true;
    }
}

void CImageObject::ResetQuad()
{
    // Without an image there is no natural size, so the quad stays as it was.
    if (!m_Image)
        return;
    const float w = m_Image->GetWidth();
    const float h = m_Image->GetHeight();
    SetQuad(core::CQuad(-w / 2, -h / 2, w, h));
}

void CImageObject::Load(const ClipObjectDefinition* record, LoadPathHelper& paths)
{
    const core::CNameString88& name = record->GetResourceNameString();
    m_Image = name.IsEmpty() ? nullptr : graphics::CTextureManager::Instance().FindImage(name.GetText());
    CClipObject::Load(record, paths);
}

core::CQuad CImageObject::GetDrawnQuad() const
{
    core::CQuad quad = m_Placement.GetWorldQuad();
    core::CVector2* c = quad.Corners;
    // Flag 2 swaps top and bottom, flag 1 left and right. Both together give a half turn: the
    // corners 0, 1, 2, 3 become 2, 3, 0, 1.
    if (m_Mirror & 2) {
        std::swap(c[0], c[3]);
        std::swap(c[1], c[2]);
    }
    if (m_Mirror & 1) {
        std::swap(c[0], c[1]);
        std::swap(c[3], c[2]);
    }
    return quad;
}

void CImageObject::Draw(graphics::CRenderer& renderer)
{
    if (!IsVisible() || !m_Image)
        return;
    if (m_Dirty) {
        m_ScreenQuad = GetDrawnQuad();
        m_Dirty = false;
    }
    // The blend mode is renderer state, so it is pushed here and popped after drawing to leave
    // later elements unaffected.
    if (m_Additive) {
        renderer.PushBlendMode();
        renderer.SetBlendMode(graphics::BlendAdditive);
    }
    const graphics::CImageInfo* info = m_Image->GetInfo();
    if (info && info->AnimationType > 1)
        renderer.DrawImageQuad(m_Image, m_ScreenQuad, m_Image->GetFrameAtTime(m_AnimationTime), m_Color);
    else
        renderer.DrawImageFrameQuad(m_Image, m_ScreenQuad, m_Image->GetUVRect(), m_Color);
    if (m_Additive)
        renderer.PopBlendMode();
}

} // namespace kt::misc::anim
