#include "qe/objects/ClipObject.h"

#include "anim/ClipViewObject.h"
#include "anim/ImageObject.h"
#include "core/diag/Log.h"
#include "core/math/Matrix3.h"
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

using kt::core::CMatrix3;
using kt::core::CVector2;
using kt::misc::anim::CClip;

// Written so that NaN fails too.
bool Inside(const CVector2& q, float width, float height)
{
    return q.X >= 0 && q.X < width && q.Y >= 0 && q.Y < height;
}

// The width and height the corners of an element's quad span.
CVector2 Extent(const kt::core::CQuad& quad)
{
    float minX = quad.Corners[0].X, maxX = minX, minY = quad.Corners[0].Y, maxY = minY;
    for (const CVector2& corner : quad.Corners) {
        minX = std::min(minX, corner.X);
        maxX = std::max(maxX, corner.X);
        minY = std::min(minY, corner.Y);
        maxY = std::max(maxY, corner.Y);
    }
    return {maxX - minX, maxY - minY};
}

// The point among the clip's elements: a point of the clip's native rectangle measured
// from its corner is moved to where the declaration places that corner. A clip in
// absolute-transform mode has placed its elements in its parent's terms already.
CVector2 ElementSpace(const CClip& clip, const CVector2& native, const CVector2& parent)
{
    if (clip.IsAbsoluteTransform())
        return parent;
    return {native.X + clip.GetDeclaredRect().X, native.Y + clip.GetDeclaredRect().Y};
}

bool HitsElement(const CClip& clip, const CVector2& q);

bool HitsNestedClip(const kt::misc::anim::CClipViewObject& element, const CVector2& q)
{
    const CClip& nested = element.GetClip();
    const CVector2 displayed = nested.GetSize();
    if (std::fabs(displayed.X) <= 0.1f || std::fabs(displayed.Y) <= 0.1f)
        return false;
    const CVector2 native = nested.GetDeclaredSize();
    CVector2 local = (q - nested.GetPosition()).Transformed(CMatrix3::Rotation(-nested.GetRotation()));
    local = {local.X * (native.X / displayed.X), local.Y * (native.Y / displayed.Y)};
    local = local + native / 2.0f;
    return HitsElement(nested, ElementSpace(nested, local, q));
}

bool HitsImage(const kt::misc::anim::CImageObject& element, const CVector2& q)
{
    kt::graphics::CImage* image = element.GetImage();
    const CVector2 extent = Extent(element.GetQuad());
    if (!image || std::fabs(extent.X) <= 0.1f || std::fabs(extent.Y) <= 0.1f)
        return false;
    const CVector2 size = kt::graphics::PictureHitSize(*image, {std::fabs(extent.X), std::fabs(extent.Y)});
    const int width = static_cast<int>(size.X);
    const int height = static_cast<int>(size.Y);
    CVector2 local = (q - element.GetPosition()).Transformed(CMatrix3::Rotation(-element.GetRotation()));
    local = {local.X * (width / extent.X) + width / 2, local.Y * (height / extent.Y) + height / 2};
    if (!Inside(local, width, height))
        return false;
    return kt::graphics::HitsPicture(*image, element.GetResourceName().GetText(), static_cast<int>(local.X),
                                     static_cast<int>(local.Y), image->GetFrameAtTime(element.GetAnimationTime()));
}

// Any visible image element with an opaque pixel under the point, in element order,
// nested clips followed.
bool HitsElement(const CClip& clip, const CVector2& q)
{
    if (std::fabs(clip.GetSize().X) <= 0.1f || std::fabs(clip.GetSize().Y) <= 0.1f)
        return false;
    for (CClip::CChildIterator it = clip.ChildrenBegin(); !it.AtEnd(); it.Next()) {
        const kt::misc::anim::CClipObject* element = it.Current();
        if (!element->IsVisible() || !element->ContainsPoint(q))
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
    const CVector2 displayed = m_Clip.GetSize();
    const CVector2 native = m_Clip.GetDeclaredSize();
    const CVector2 p(static_cast<float>(point.X), static_cast<float>(point.Y));
    CVector2 q;
    if (!ScenePointToPicture(p, m_Clip.GetPosition(), m_Clip.GetRotation(), displayed, native, q))
        return false;
    if (!UsesPixelTest())
        return true;
    InitialiseOnce();
    return HitsElement(m_Clip, ElementSpace(m_Clip, q, p));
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
