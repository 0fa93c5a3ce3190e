/*
 * Plays a video placed in a scene, and draws, hit-tests and saves it. LoadRecord takes placement
 * and flags from the record, Play builds a player from the payload's ids, Update steps it and
 * Render draws it. The player decides whether there is anything to draw or hit, while the playing
 * flag is what outlives a scene change and goes into the save. The two can differ: a video that
 * ran out has lost its player but not its flag.
 */
#include "qe/objects/VideoObject.h"

#include "core/math/Matrix3.h"
#include "graphics/Renderer.h"
#include "graphics/video/Video.h"
#include "graphics/video/VideoFactory.h"
#include "qe/state/BinaryReader.h"
#include "qe/state/BinaryWriter.h"

namespace qe {

namespace {
}

CVideoObject::~CVideoObject() = default;

void CVideoObject::LoadRecord(const SQuestObjectHeader* record)
{
    CSceneObject::LoadRecord(record);
    if (!record)
        return;
    // The payload is pointed to, not copied, and Play and IsLooped read it later, so the record
    // has to outlive this object and its clones.
    m_Payload = reinterpret_cast<const SQuestVideoPayload*>(record->GetPayload());
    m_Position = {m_Payload->Offset.X, m_Payload->Offset.Y};
    m_Size = {m_Payload->Size.X, m_Payload->Size.Y};
    m_Angle = m_Payload->Angle;
    m_Color = m_Payload->Color;
    m_Flags = (m_Payload->AlphaVideoId.IsEmpty() ? 0 : FlagTranslucent) |
              (m_Payload->PlayOnActivate ? FlagPlaying : 0) | (m_Payload->FlipH ? FlagFlipHorizontal : 0) |
              (m_Payload->FlipV ? FlagFlipVertical : 0);
}

CSceneObject* CVideoObject::Clone() const
{
    // The clone gets the flags but no player, so it shows nothing until Play or OnSceneActivated
    // runs on it.
    auto* clone = new CVideoObject(m_Scene);
    CopyPlacedTo(*clone);
    clone->m_Flags = m_Flags;
    clone->m_Payload = m_Payload;
    clone->m_Spare = m_Spare;
    return clone;
}

void CVideoObject::Play()
{
    // A video that does not loop starts without its flag being set here, so HasPlayer, not
    // IsPlaying, tells whether a player exists.
    if (IsLooped())
        m_Flags |= FlagPlaying;
    m_Player.reset();
    if (!m_Payload)
        return;
    if (m_Flags & FlagTranslucent)
        m_Player.reset(kt::graphics::CreateTranslucentVideo(m_Payload->VideoId.GetText(),
                                                            m_Payload->AlphaVideoId.GetText()));
    else
        m_Player.reset(kt::graphics::CreateOpaqueVideo(m_Payload->VideoId.GetText()));
    if (m_Player)
        m_Player->SetLoop(IsLooped());
}

void CVideoObject::Stop()
{
    m_Flags &= uint16_t(~FlagPlaying);
    m_Player.reset();
}

void CVideoObject::OnSceneActivated()
{
    if (IsPlaying())
        Play();
}

void CVideoObject::OnSceneDeactivated()
{
    m_Player.reset();
    // A looped video keeps its flag and gets a new player on the next activation.
    if (!IsLooped())
        m_Flags &= uint16_t(~FlagPlaying);
}

uint32_t CVideoObject::GetLength() const
{
    return m_Player ? m_Player->GetLength() : 0;
}

uint32_t CVideoObject::GetCurrentFrame() const
{
    return m_Player ? m_Player->GetPosition() : 0;
}

void CVideoObject::Update()
{
    if (!m_Player)
        return;
    if (!IsLooped() && m_Player->GetPosition() >= m_Player->GetLength()) {
        m_Player.reset(); // played to its end; the playing flag stays
        return;
    }
    m_Player->Update();
}

void CVideoObject::Render(kt::graphics::CRenderer& renderer)
{
    if (!m_Player)
        return;
    if (!(m_Flags & (FlagFlipHorizontal | FlagFlipVertical)) && IsUnrotated(m_Angle)) {
        // m_Position is the centre: at (400, 300) with size 200 by 100 the video is drawn from
        // (300, 250).
        m_Player->Draw(renderer, m_Position.X - m_Size.X / 2, m_Position.Y - m_Size.Y / 2, m_Size.X, m_Size.Y,
                       m_Color);
        return;
    }
    renderer.PushTransform();
    // The picture's centre is moved to the origin first, so that the placement turns and flips it
    // about its middle. HitTest uses the same GetPlacement, which keeps the hit area on the drawn
    // picture.
    renderer.MultiplyTransform(
        kt::core::CMatrix3::Multiply(kt::core::CMatrix3::Translation(-m_Size.X / 2, -m_Size.Y / 2), GetPlacement()));
    m_Player->Draw(renderer, 0, 0, m_Size.X, m_Size.Y, m_Color);
    renderer.PopTransform();
}

kt::core::CMatrix3 CVideoObject::GetPlacement() const
{
    return PicturePlacement(m_Position, m_Angle, (m_Flags & FlagFlipHorizontal) != 0,
                            (m_Flags & FlagFlipVertical) != 0);
}

bool CVideoObject::HitTest(const kt::core::CPoint& point)
{
    kt::core::CVector2 pixel;
    return m_Player && ScenePointToPicture(PixelCentre(point), GetPlacement(),
                                           m_Size,
                                           kt::core::CVector2(float(m_Player->GetWidth()), float(m_Player->GetHeight())),
                                           pixel);
}

void CVideoObject::SaveState(CBinaryWriter& writer) const
{
    SavePlayingState(writer, IsPlaying());
}

bool CVideoObject::LoadState(CBinaryReader& reader)
{
    return LoadPlayingFlag(reader, m_Flags, uint16_t(FlagPlaying));
}

} // namespace qe
