/*
 * Forwards an element's calls to the clip nested inside it. Calls for time, play state, mute and
 * sounds go to the CClipObject part first and then to the nested clip, so both timelines get the
 * same time. Loading runs the other way round: the nested clip first, then the element's record.
 */
#include "anim/ClipViewObject.h"

#include <cmath>

namespace kt::misc::anim {

void CClipViewObject::Draw(graphics::CRenderer& renderer)
{
    if (IsVisible())
        m_Clip.Draw(renderer);
}

void CClipViewObject::SetQuad(const core::CQuad& quad)
{
    // A quad from (-50, -20) to (50, 20) gives the size 100 by 40; fabs keeps it positive when the
    // corners are mirrored.
    m_Clip.SetSize(core::CVector2(std::fabs(quad.Corners[2].X - quad.Corners[0].X),
                                  std::fabs(quad.Corners[2].Y - quad.Corners[0].Y)));
}

core::CQuad CClipViewObject::GetQuad() const
{
    const core::CVector2& size = m_Clip.GetSize();
    return core::CQuad(-size.X / 2, -size.Y / 2, size.X, size.Y);
}

void CClipViewObject::ResetQuad()
{
    const core::CVector2 size = m_Clip.GetDeclaredSize();
    SetQuad(core::CQuad(-size.X / 2, -size.Y / 2, size.X, size.Y));
}

void CClipViewObject::Load(const ClipObjectDefinition* record, LoadPathHelper& paths)
{
    m_ClipName = record->GetResourceNameString();
    m_Clip.Load(m_ClipName.GetText(), true);
    CClipObject::Load(record, paths);
}

void CClipViewObject::Seek(int time, bool evaluateNow, const CPlacementTransform& transform)
{
    CClipObject::Seek(time, evaluateNow, transform);
    // The nested clip gets just the time; evaluateNow and the transform go to the element's own
    // part.
    m_Clip.Seek(time);
}

void CClipViewObject::SetTime(int time, bool evaluateNow, const CPlacementTransform& transform)
{
    CClipObject::SetTime(time, evaluateNow, transform);
    m_Clip.SetTime(time);
}

void CClipViewObject::Play()
{
    CClipObject::Play();
    m_Clip.Play();
}

void CClipViewObject::Pause()
{
    CClipObject::Pause();
    m_Clip.Pause();
}

void CClipViewObject::Stop()
{
    CClipObject::Stop();
    m_Clip.Stop();
}

void CClipViewObject::SetMuted(bool muted)
{
    CClipObject::SetMuted(muted);
    m_Clip.SetMuted(muted);
}

void CClipViewObject::StopSounds()
{
    CClipObject::StopSounds();
    m_Clip.StopSounds();
}

} // namespace kt::misc::anim
