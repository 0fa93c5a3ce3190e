/*
 * Places a particle emitter inside a clip and splits the element's position, rotation, scale and
 * mirroring between the emitter and the drawing matrix. Setters pass the emitter what it must
 * apply while emitting, and Draw puts the rest into a transform, so a value must not reach both.
 * m_FixedEmission and m_ScaleMode decide the split, and SetQuad derives emission and size from the
 * base values Load records. Play and SetControlFlags pause, restart and prewarm the emitter as the
 * clip runs.
 */
#include "anim/ParticleObject.h"

#include "core/math/Matrix3.h"
#include "core/time/Timer.h"
#include "graphics/Renderer.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kt::misc::anim {

constexpr int kPrewarmStep = 20;

core::CVector2 CParticleObject::BaseExtent() const
{
    // The floor keeps SetQuad from dividing by zero for a point emitter, and gives such an emitter
    // a quad with some area.
    return core::CVector2(std::max(m_BaseSize.X, 50.0f), std::max(m_BaseSize.Y, 50.0f));
}

void CParticleObject::SetPosition(const core::CVector2& position)
{
    m_Position = position;
    // Without fixed emission the emitter stays where it is, and Draw carries the finished picture
    // to m_Position.
    if (m_FixedEmission)
        m_Emitter.MoveTo(position);
}

core::CQuad CParticleObject::GetQuad() const
{
    const core::CVector2 b = BaseExtent();
    const float w = m_Scale.X * b.X;
    const float h = m_Scale.Y * b.Y;
    return core::CQuad(-w / 2, -h / 2, w, h);
}

void CParticleObject::SetQuad(const core::CQuad& quad)
{
    const core::CVector2 b = BaseExtent();
    // Scale is relative to BaseExtent, not to the raw base size: a base of 100 x 20 counts as 100
    // x 50, so a 200 x 100 quad gives a scale of (2, 2). The absolute value drops any flip, as
    // mirroring is kept in m_Mirror.
    m_Scale = core::CVector2(std::fabs(quad.Corners[2].X - quad.Corners[0].X) / b.X,
                             std::fabs(quad.Corners[2].Y - quad.Corners[0].Y) / b.Y);
    if (!m_ScaleMode) {
        // Emission follows the area so that density holds: at scale (2, 2) four times as many
        // particles fill four times the space.
        m_Emitter.SetEmission(m_BaseEmission * m_Scale.X * m_Scale.Y);
        m_Emitter.SetSpriteScale(core::CVector2(1, 1));
    } else if (m_FixedEmission) {
        m_Emitter.SetSpriteScale(m_Scale);
    } else {
        // Draw scales the whole effect by matrix in this mode, so the emitter gets its base values
        // back; scaled ones would be enlarged twice.
        m_Emitter.SetEmission(m_BaseEmission);
        m_Emitter.SetSpriteScale(core::CVector2(1, 1));
        m_Emitter.SetEmitterSize(m_BaseSize.X, m_BaseSize.Y);
    }
    if (m_FixedEmission || !m_ScaleMode)
        m_Emitter.SetEmitterSize(m_BaseSize.X * m_Scale.X, m_BaseSize.Y * m_Scale.Y);
}

void CParticleObject::ResetQuad()
{
    m_Scale = core::CVector2(1, 1);
    SetQuad(GetQuad());
}

void CParticleObject::SetRotation(float angle)
{
    m_Rotation = angle;
    // Without fixed emission Draw turns the whole effect by m_Rotation, so the emitter's own
    // offset must be zero or the angle would count twice.
    m_Emitter.SetRotationOffset(m_FixedEmission ? angle : 0.0f);
}

void CParticleObject::SetAdditive(bool additive)
{
    const int32_t flags = m_Emitter.GetFlags();
    m_Emitter.SetFlags(additive ? flags | ParticleAdditive : flags & ~ParticleAdditive);
}

void CParticleObject::SetControlFlags(uint32_t flags)
{
    // Bit 1 starts a paused emitter, bit 2 restarts a running one, and bit 4 restarts and then
    // holds it. The first match wins, so flags of 3 resume a paused emitter but restart a running
    // one.
    if (GetPlayState() != Playing) {
        m_Emitter.SetPaused(false);
    } else if ((flags & 1) && m_Emitter.IsPaused()) {
        m_Emitter.SetPaused(false);
        m_Emitter.Advance(m_Prewarm, kPrewarmStep);
    } else if ((flags & 2) && !m_Emitter.IsPaused()) {
        m_Emitter.Restart();
        m_Emitter.Advance(m_Prewarm, kPrewarmStep);
    } else if ((flags & 4) && !m_Emitter.IsPaused()) {
        m_Emitter.Restart();
        m_Emitter.SetPaused(true);
    }
    m_Control = flags;
}

void CParticleObject::RebindResources()
{
    // GetTextureName points into the emitter's own definition, so a copy is passed to keep the
    // name intact while SetTexture works.
    const std::string name = m_Emitter.GetTextureName();
    m_Emitter.SetTexture(name.c_str());
}

void CParticleObject::Load(const ClipObjectDefinition* record, LoadPathHelper& paths)
{
    const core::SClipParticlePart& part = *static_cast<const core::SClipParticlePart*>(record->GetResourceName());
    m_Emitter.Restart();
    if (!part.ParticleId.IsEmpty())
        m_Emitter.Load(part.ParticleId.GetText());
    m_Emitter.Advance(m_Prewarm, kPrewarmStep);
    m_BaseEmission = m_Emitter.GetDefinition().Emission;
    m_BaseSize = m_Emitter.GetDefinition().EmitterSize;
    m_Prewarm = part.PrewarmTime;
    m_FixedEmission = part.FixedEmission != 0;
    // The setters run again with unchanged values because what they hand to the emitter depends on
    // m_FixedEmission, which has just been read.
    SetPosition(GetPosition());
    m_Emitter.ClearMoved();
    SetRotation(GetRotation());
    SetQuad(GetQuad());
    m_ScaleMode = part.ScaleMode != 0;
    SetQuad(GetQuad());
    CClipObject::Load(record, paths);
}

void CParticleObject::Play()
{
    if (GetPlayState() == Stopped) {
        m_Emitter.Restart();
        // One keypoint with bit 1 is enough to hold the effect at the start; it then stays paused
        // until SetControlFlags receives that bit.
        bool waits = false;
        for (int i = 0; i < GetKeypointCount(); ++i)
            waits = waits || (GetKeypoints()[i].ControlFlags & 1);
        if (waits) {
            m_Emitter.SetPaused(true);
        } else {
            m_Emitter.SetPaused(false);
            m_Emitter.Advance(m_Prewarm, kPrewarmStep);
        }
    }
    CClipObject::Play();
}

void CParticleObject::AssignEmitter(const CParticleEmitter& emitter)
{
    m_Emitter = emitter;
    if (m_Emitter.GetTimer())
        m_Emitter.GetTimer()->SetElapsed(GetLocalTime());
}

void CParticleObject::Draw(graphics::CRenderer& renderer)
{
    if (!IsVisible() || m_Color.A == 0)
        return;
    const bool tinted = !m_Color.IsOpaqueWhite();
    if (tinted) {
        renderer.PushColor();
        renderer.SetColor(renderer.GetColor().Multiplied(m_Color));
    }
    const bool mirrorX = (m_Mirror & 1) != 0;
    const bool mirrorY = (m_Mirror & 2) != 0;
    // Fixed emission without mirroring already has its particles in clip coordinates, so no matrix
    // is needed.
    const bool carried = !(m_FixedEmission && !mirrorX && !mirrorY);
    if (carried) {
        const core::CVector2& at = m_Emitter.GetPosition();
        // Moves the emitter to the origin so that turning, scaling and mirroring happen about it,
        // then moves it to the element. With both at (100, 50) and X mirrored, a particle at (103,
        // 50) is drawn at (97, 50).
        core::CMatrix3 g = core::CMatrix3::Translation(-at.X, -at.Y);
        if (m_FixedEmission) {
            g *= core::CMatrix3::Scale(mirrorX ? -1.0f : 1.0f, mirrorY ? -1.0f : 1.0f);
        } else {
            g *= core::CMatrix3::Rotation(m_Rotation);
            if (m_ScaleMode)
                g *= core::CMatrix3::Scale((mirrorX ? -1.0f : 1.0f) * m_Scale.X, (mirrorY ? -1.0f : 1.0f) * m_Scale.Y);
        }
        g *= core::CMatrix3::Translation(m_Position.X, m_Position.Y);
        renderer.PushTransform();
        renderer.MultiplyTransform(g);
    }
    m_Emitter.Draw(renderer);
    if (carried)
        renderer.PopTransform();
    if (tinted)
        renderer.PopColor();
}

} // namespace kt::misc::anim
