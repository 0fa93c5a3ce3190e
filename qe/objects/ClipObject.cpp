#include "qe/objects/ClipObject.h"

#include "anim/ClipViewObject.h"
#include "anim/ImageObject.h"
#include "core/diag/Log.h"
#include "core/math/Quad.h"
#include "graphics/Image.h"
#include "graphics/PictureHit.h"
#include "qe/state/BinaryReader.h"
#include "qe/state/BinaryWriter.h"
#include "qe/world/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qe {

namespace {

using kt::core::CVector2;
using kt::misc::anim::CClip;

// The extent the corners of an element's quad span.
CVector2 Extent(const kt::core::CQuad& quad)
{
    const kt::core::CRectF box = quad.GetBoundingRect();
    return {box.Width, box.Height};
}

// Whether the point falls on the clip's declared rectangle as the clip draws it (scaled,
// mirrored and turned), and where among its elements: a clip in absolute-transform mode
// has placed its elements in its parent's terms already.
bool PointInClip(const CClip& clip, const CVector2& point, CVector2& inner)
{
    const kt::core::CRectF& declared = clip.GetDeclaredRect();
    CVector2 unit;
    if (!kt::graphics::PointOnDrawnQuad(kt::core::CQuad(declared).Transformed(clip.GetDrawTransform()), point, unit))
        return false;
    inner = clip.IsAbsoluteTransform()
                ? point
                : CVector2(declared.X + unit.X * declared.Width, declared.Y + unit.Y * declared.Height);
    return true;
}

bool HitsElement(const CClip& clip, const CVector2& q);

bool HitsNestedClip(const kt::misc::anim::CClipViewObject& element, const CVector2& q)
{
    CVector2 inner;
    return PointInClip(element.GetClip(), q, inner) && HitsElement(element.GetClip(), inner);
}

// On the pixel the element shows there, mirrored as drawn.
bool HitsImage(const kt::misc::anim::CImageObject& element, const CVector2& q)
{
    kt::graphics::CImage* image = element.GetImage();
    CVector2 unit;
    if (!image || !kt::graphics::PointOnDrawnQuad(element.GetDrawnQuad(), q, unit))
        return false;
    const CVector2 extent = Extent(element.GetQuad());
    const CVector2 size = kt::graphics::PictureHitSize(*image, extent);
    if (size.X < 1.0f || size.Y < 1.0f)
        return false;
    return kt::graphics::HitsPicture(*image, element.GetResourceName().GetText(), static_cast<int>(unit.X * size.X),
                                     static_cast<int>(unit.Y * size.Y),
                                     image->GetFrameAtTime(element.GetAnimationTime()));
}

// Any visible image element with an opaque pixel under the point, in element order,
// nested clips followed. What a colour of alpha 0 leaves undrawn is not hit.
bool HitsElement(const CClip& clip, const CVector2& q)
{
    if (std::fabs(clip.GetSize().X) <= 0.1f || std::fabs(clip.GetSize().Y) <= 0.1f || clip.GetColor().A <= 0)
        return false;
    for (CClip::CChildIterator it = clip.ChildrenBegin(); !it.AtEnd(); it.Next()) {
        const kt::misc::anim::CClipObject* element = it.Current();
        if (!element->IsVisible() || element->GetColor().A <= 0 || !element->ContainsPoint(q))
            continue;
        const char* type = element->TypeName();
        if (std::strcmp(type, "clip") == 0) {
            if (HitsNestedClip(static_cast<const kt::misc::anim::CClipViewObject&>(*element), q))
                return true;
        } else if (std::strcmp(type, "image") == 0) {
            if (HitsImage(static_cast<const kt::misc::anim::CImageObject&>(*element), q))
                return true;
        }
    }
    return false;
}

} // namespace

CClipObject::CClipObject(const CClipObject& other)
    : CSceneObject(other.m_Scene), m_Clip(other.m_Clip), m_Active(other.m_Active), m_Flags(other.m_Flags)
{
    other.CopyBaseTo(*this);
}

CSceneObject* CClipObject::Clone() const
{
    return new CClipObject(*this);
}

void CClipObject::LoadRecord(const SQuestObjectHeader* record)
{
    CSceneObject::LoadRecord(record);
    if (!record)
        return;
    const auto& payload = *reinterpret_cast<const SQuestClipPayload*>(record->GetPayload());
    if (!m_Clip.Load(payload.ClipId.GetText(), true)) {
        kt::core::CLog::Instance().Print("quest", kt::core::LogWarning,
                                         "scene \"%s\": clip object \"%s\" shows the undeclared clip \"%s\"; it "
                                         "stays empty",
                                         m_Scene ? m_Scene->GetName().GetText() : "", record->Name.GetText(),
                                         payload.ClipId.GetText());
    }
    m_Flags = (payload.UseAlpha ? FlagPixelTest : 0) | (payload.Playing ? FlagPlaying : 0);
    m_Clip.SetColor(payload.Color);
    m_Clip.SetPosition({payload.Offset.X, payload.Offset.Y});
    m_Clip.SetSize({payload.Size.X, payload.Size.Y});
    m_Clip.SetRotation(payload.Angle);
    if (payload.FlipH)
        m_Clip.AddFlipFlags(1);
    if (payload.FlipV)
        m_Clip.AddFlipFlags(2);
}

// The clip view has no switch for its events: they fire whenever it is evaluated. So
// the setup is: evaluate the beginning, stand a playing clip at the end of what plays
// once, and silence what the evaluation started.
void CClipObject::InitialiseOnce()
{
    if (m_Flags & FlagInitialised)
        return;
    m_Flags |= FlagInitialised;
    m_Clip.Seek(0);
    if (IsPlaying()) {
        const int duration = GetMaxElementDuration();
        if (duration > 0)
            m_Clip.SetTime(duration);
    }
    m_Clip.StopSounds();
}

void CClipObject::Update()
{
    InitialiseOnce();
    if (IsPlaying())
        m_Clip.Update();
}

void CClipObject::Render(kt::graphics::CRenderer& renderer)
{
    InitialiseOnce();
    m_Clip.Draw(renderer);
}

void CClipObject::Play()
{
    m_Flags |= FlagPlaying;
    m_Clip.Stop(); // every element back to 0, held
    m_Clip.Seek(0);
    m_Clip.Play();
}

bool CClipObject::StartsPlaying() const
{
    const SQuestObjectHeader* record = GetRecord();
    return record && reinterpret_cast<const SQuestClipPayload*>(record->GetPayload())->Playing != 0;
}

void CClipObject::Stop()
{
    m_Flags &= uint8_t(~FlagPlaying);
    m_Clip.Stop();
}

int CClipObject::GetMaxElementDuration() const
{
    int longest = -1;
    for (CClip::CChildIterator it = m_Clip.ChildrenBegin(); !it.AtEnd(); it.Next()) {
        if (it.Current()->GetLoopMode() == kt::misc::anim::CClipObject::ELoopMode::Once)
            longest = std::max(longest, it.Current()->GetDuration());
    }
    return longest;
}

bool CClipObject::HitTest(const kt::core::CPoint& point)
{
    CVector2 inner;
    if (!PointInClip(m_Clip, PixelCentre(point), inner))
        return false;
    if (!UsesPixelTest())
        return true;
    InitialiseOnce();
    return HitsElement(m_Clip, inner);
}

void CClipObject::SaveState(CBinaryWriter& writer) const
{
    SavePlayingState(writer, IsPlaying());
}

bool CClipObject::LoadState(CBinaryReader& reader)
{
    if (!LoadPlayingFlag(reader, m_Flags, uint8_t(FlagPlaying)))
        return false;
    InitialiseOnce();
    return true;
}

} // namespace qe
