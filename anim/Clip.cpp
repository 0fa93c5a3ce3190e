/*
 * Builds a clip from its declaration, then passes playback, sound, placement and drawing on to the
 * elements it owns. Load reads the records twice, paths first, so that elements can look their
 * path up by name. Loads of nested clips share one per-thread record that stops cycles, deep
 * nesting and runaway element counts. In absolute mode the clip's placement is written into the
 * elements themselves; otherwise they keep declared coordinates and Draw places them with one
 * matrix. Each frame expects Update, which moves the timelines, and then Draw.
 */
#include "anim/Clip.h"

#include "anim/ClipViewObject.h"
#include "anim/ImageObject.h"
#include "anim/ParticleObject.h"
#include "anim/TextObject.h"
#include "core/decl/ClipDeclarations.h"
#include "core/diag/Log.h"
#include "core/math/Matrix3.h"
#include "core/math/Quad.h"
#include "graphics/Renderer.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace kt::misc::anim {
namespace {

// GetName dereferences m_Name without a check, so a clip that has not loaded anything needs a
// real, lasting name to point at.
const core::CNameString88& EmptyName()
{
    static const core::CNameString88 empty;
    return empty;
}

// The instance being loaded: the names of its clips being loaded, outermost first, and
// how many elements its nested copies have built so far.
struct SInstanceLoad {
    std::vector<std::string> Chain;
    int NestedElements = 0;
    bool Refused = false;

    // False, with one log line per instance, once the nested copies have spent the budget.
    bool MayBuildNested()
    {
        if (NestedElements < CClip::kMaxNestedElementsPerInstance)
            return true;
        // Chain.front() is the outermost clip. Load asks only when nested, so the chain holds at
        // least that name here.
        if (!Refused)
            core::CLog::Instance().Print("anim", core::LogError,
                                         "clip '%s' builds more than %d elements in nested clips; the rest stay empty",
                                         Chain.front().c_str(), CClip::kMaxNestedElementsPerInstance);
        Refused = true;
        return false;
    }
};

// One record per thread, so loads running on different threads do not see each other's chain or
// budget.
SInstanceLoad& InstanceLoad()
{
    static thread_local SInstanceLoad load;
    return load;
}

class CLoadPathHelper : public CClipObject::LoadPathHelper {
public:
    explicit CLoadPathHelper(CClip& clip) : m_Clip(clip) {}
    CPathObject* FindPath(const char* name) override
    {
        // CClip::FindPath compares with strcmp, so a null name has to be stopped here.
        return name && *name ? m_Clip.FindPath(name) : nullptr;
    }

private:
    CClip& m_Clip;
};

// The caller owns the result. Path records are not elements and give null, as does a kind not
// listed here.
CClipObject* CreateElement(int32_t kind)
{
    switch (kind) {
    case core::ClipElementImage:
        return new CImageObject();
    case core::ClipElementParticle:
        return new CParticleObject();
    case core::ClipElementClip:
        return new CClipViewObject();
    case core::ClipElementText:
        return new CTextObject();
    default:
        return nullptr;
    }
}

} // namespace

CClip::CClip() : m_Name(&EmptyName()) {}

// Copies the paths by value and clones the elements. Sounds already playing stay registered to the
// original's elements.
CClip::CClip(const CClip& other)
    : m_Paths(other.m_Paths), m_Declared(other.m_Declared), m_Name(other.m_Name), m_Position(other.m_Position),
      m_Size(other.m_Size), m_Rotation(other.m_Rotation), m_Color(other.m_Color), m_Flip(other.m_Flip),
      m_Additive(other.m_Additive), m_Muted(other.m_Muted), m_Absolute(other.m_Absolute)
{
    m_Elements.reserve(other.m_Elements.size());
    for (const CClipObject* element : other.m_Elements) {
        CClipObject* copy = element->Clone();
        // Follow this clip's own paths, never the original's.
        if (const CPathObject* path = element->GetPath())
            copy->SetPath(FindPath(path->GetName().GetText()));
        m_Elements.push_back(copy);
    }
}

CClip::~CClip()
{
    Clear();
}

// Elements hold pointers into m_Paths, so they go first. The name, declared rectangle and
// placement stay as they were.
void CClip::Clear()
{
    for (CClipObject* element : m_Elements)
        delete element;
    m_Elements.clear();
    m_Paths.clear();
}

// The name must not be null. Of several paths with one name the first declared is found.
CPathObject* CClip::FindPath(const char* name)
{
    for (CPathObject& path : m_Paths) {
        if (std::strcmp(path.GetName().GetText(), name) == 0)
            return &path;
    }
    return nullptr;
}

// The result is also false, with the clip empty, when nesting is refused. A failed load keeps the
// former name and placement, since these are written only past the checks.
bool CClip::Load(const char* name, bool resetPlacement)
{
    Clear();
    const core::SClipHead* declaration = core::CClipDeclarations::Instance().Find(name);
    if (!declaration)
        return false;
    SInstanceLoad& load = InstanceLoad();
    std::vector<std::string>& chain = load.Chain;
    const bool nested = !chain.empty();
    if (!nested) {
        load.NestedElements = 0;
        load.Refused = false;
    }
    // The chain holds the clips still being loaded above this one. If A shows B and B shows A, the
    // chain is A, B when A comes up again, and that inner copy is refused. With 16 names in the
    // chain a further level is refused too.
    if (chain.size() >= size_t(kMaxNesting) || std::find(chain.begin(), chain.end(), name) != chain.end()) {
        core::CLog::Instance().Print("anim", core::LogError,
                                     "clip '%s' nests clips too deep or contains itself; the nested copy stays empty",
                                     name);
        return false;
    }
    // Depth alone does not bound a chain whose clips each hold many views of the next.
    if (nested && !load.MayBuildNested())
        return false;
    // From here to pop_back there must be no early return: a name left behind would make later
    // loads on this thread count as nested.
    chain.push_back(name);
    // This points into the declaration, which therefore has to outlive the clip's use of its name.
    m_Name = &declaration->Id;
    m_Absolute = (declaration->Flags & core::ClipAbsoluteTransform) != 0;
    m_Declared = core::CRectF(declaration->X, declaration->Y, declaration->Width, declaration->Height);
    CLoadPathHelper paths(*this);
    // A record of size 0 ends the list. Paths go in first, so an element can follow a path that is
    // declared after it.
    for (const ClipObjectDefinition* record = FirstRecord(declaration); record->Size != 0; record = NextRecord(record)) {
        if (record->Kind != core::ClipElementPath)
            continue;
        m_Paths.emplace_back();
        m_Paths.back().Load(record, paths);
    }
    for (const ClipObjectDefinition* record = FirstRecord(declaration); record->Size != 0; record = NextRecord(record)) {
        // Records declared invisible build no element, so FindElement cannot find them later.
        if (record->Kind == core::ClipElementPath || !record->Visible)
            continue;
        // Leaving the loop rather than the method keeps the elements built so far and still
        // reaches pop_back.
        if (nested && !load.MayBuildNested())
            break;
        if (CClipObject* element = CreateElement(record->Kind)) {
            // Counted before the element loads, so that a clip nested inside it starts from a
            // budget that already includes its view.
            load.NestedElements += nested ? 1 : 0;
            element->Load(record, paths);
            m_Elements.push_back(element);
        }
    }
    chain.pop_back();
    // The fields are set directly because the new elements already stand at their declared places.
    // In absolute mode the setters would shift them by the difference from the old placement.
    if (resetPlacement) {
        m_Position = core::CVector2();
        m_Size = GetDeclaredSize();
        m_Rotation = 0.0f;
        m_Color = core::CColor();
        m_Additive = false;
        m_Flip = 0;
        m_Muted = false;
    }
    // Play comes second: it sets each element's last time to one before its clock, so with the
    // clock at 0 a keypoint at 0 is still due on the next Update.
    SetTime(0);
    Play();
    return true;
}

// In absolute mode keypoints must be carried into the clip's placement as they are applied.
// Otherwise they stay in declared coordinates, as Draw's matrix does that work.
CPlacementTransform CClip::Transform() const
{
    return m_Absolute ? CPlacementTransform::FromClip(*this) : CPlacementTransform::MakeIdentity();
}

void CClip::Update()
{
    const CPlacementTransform transform = Transform();
    for (CClipObject* element : m_Elements) {
        element->Update();
        element->DispatchEvents(transform);
    }
}

// The declared centre is moved to the origin first, so scaling, mirroring and turning happen
// around it and it lands on m_Position. For a declared rectangle 0, 0, 100, 50, size 200 x 50,
// flip 1, no rotation and position (300, 100), sx is -2 and sy is 1: corner (0, 0) goes to (-50,
// -25), (100, -25) and then (400, 75).
core::CMatrix3 CClip::GetDrawTransform() const
{
    const float fx = (m_Flip & 1) ? -1.0f : 1.0f;
    const float fy = (m_Flip & 2) ? -1.0f : 1.0f;
    const core::CRectF& d = m_Declared;
    // A declared extent of 0 leaves that axis unscaled.
    const float sx = d.Width != 0.0f ? m_Size.X / d.Width * fx : fx;
    const float sy = d.Height != 0.0f ? m_Size.Y / d.Height * fy : fy;
    core::CMatrix3 m = core::CMatrix3::Translation(-(d.X + d.Width / 2), -(d.Y + d.Height / 2));
    m *= core::CMatrix3::Scale(sx, sy);
    m *= core::CMatrix3::Rotation(m_Rotation);
    m *= core::CMatrix3::Translation(m_Position.X, m_Position.Y);
    return m;
}

void CClip::Draw(graphics::CRenderer& renderer)
{
    graphics::CRenderer::PushTransformScope scope(renderer);
    const core::CRectF& d = m_Declared;
    const core::CMatrix3 m = GetDrawTransform();
    // Absolute elements already carry the placement, so the matrix serves only the clip rectangle
    // and is popped before they draw. Left in place, it would apply the placement twice.
    if (m_Absolute) {
        renderer.PushTransform();
        renderer.MultiplyTransform(m);
        renderer.SetClipRect(d);
        renderer.PopTransform();
    } else {
        renderer.MultiplyTransform(m);
        renderer.SetClipRect(d);
    }
    // The clip's colour multiplies the one already set, so a tint from the caller carries through.
    renderer.SetColor(renderer.GetColor().Multiplied(m_Color));
    if (m_Additive)
        renderer.SetBlendMode(graphics::BlendAdditive);
    for (CClipObject* element : m_Elements)
        element->Draw(renderer);
}

void CClip::Play()
{
    for (auto it = m_Elements.rbegin(); it != m_Elements.rend(); ++it)
        (*it)->Play();
}

void CClip::Pause()
{
    for (auto it = m_Elements.rbegin(); it != m_Elements.rend(); ++it)
        (*it)->Pause();
}

void CClip::Stop()
{
    for (auto it = m_Elements.rbegin(); it != m_Elements.rend(); ++it)
        (*it)->Stop();
}

// Unlike SetTime, this skips the keypoints between the old and new time; only one lying exactly on
// the new time can still fire its sound and event.
void CClip::Seek(int time)
{
    const CPlacementTransform transform = Transform();
    for (auto it = m_Elements.rbegin(); it != m_Elements.rend(); ++it)
        (*it)->Seek(time, true, transform);
}

void CClip::SetTime(int time)
{
    const CPlacementTransform transform = Transform();
    for (auto it = m_Elements.rbegin(); it != m_Elements.rend(); ++it)
        (*it)->SetTime(time, true, transform);
}

void CClip::SetMuted(bool muted)
{
    m_Muted = muted;
    for (CClipObject* element : m_Elements)
        element->SetMuted(muted);
}

void CClip::StopSounds()
{
    for (CClipObject* element : m_Elements)
        element->StopSounds();
}

void CClip::SetPosition(const core::CVector2& position)
{
    if (m_Absolute) {
        // The step is taken from the old position, so m_Position may change only after the loop.
        const core::CVector2 d = position - m_Position;
        for (CClipObject* element : m_Elements)
            element->SetPositionSnapped(element->GetPosition() + d);
    }
    m_Position = position;
}

void CClip::SetSize(const core::CVector2& size)
{
    // From a size of 0 there is no factor to scale by: the elements stay as they are.
    if (m_Absolute && m_Size.X != 0.0f && m_Size.Y != 0.0f) {
        const core::CVector2 factor(size.X / m_Size.X, size.Y / m_Size.Y);
        for (CClipObject* element : m_Elements) {
            // Corners are relative to the element's own axes, but the factor applies along the
            // clip's. Each corner is turned into the clip's axes, scaled and turned back. For an
            // element a quarter turn from the clip and a factor of (2, 1), corner (10, 0) lies
            // along the clip's y and comes back unchanged.
            const float turn = element->GetRotation() - m_Rotation;
            core::CQuad quad = element->GetQuad();
            for (core::CVector2& corner : quad.Corners) {
                const core::CVector2 c = Rotate(corner, turn);
                corner = Rotate(core::CVector2(c.X * factor.X, c.Y * factor.Y), -turn);
            }
            element->SetQuad(quad);
            // The offset from the clip's position is scaled in unrotated axes. With the clip at
            // (100, 100), no rotation and a factor of (2, 1), an element at (110, 120) has offset
            // (10, 20) and moves to (120, 120).
            const core::CVector2 local = Rotate(element->GetPosition() - m_Position, -m_Rotation);
            element->SetPositionSnapped(
                m_Position + Rotate(core::CVector2(local.X * factor.X, local.Y * factor.Y), m_Rotation));
        }
    }
    m_Size = size;
}

void CClip::SetRotation(float angle)
{
    if (m_Absolute) {
        // Elements turn by the change in angle and also circle the clip's position by it, which
        // keeps the group rigid.
        const float d = angle - m_Rotation;
        for (CClipObject* element : m_Elements) {
            element->SetRotation(element->GetRotation() + d);
            element->SetPositionSnapped(m_Position + Rotate(element->GetPosition() - m_Position, d));
        }
    }
    m_Rotation = angle;
}

void CClip::RebindResources()
{
    for (CClipObject* element : m_Elements)
        element->RebindResources();
    for (CPathObject& path : m_Paths)
        path.RebindResources();
}

CClipObject* CClip::FindElement(const char* name) const
{
    for (CClipObject* element : m_Elements) {
        if (std::strcmp(element->GetName().GetText(), name) == 0)
            return element;
    }
    return nullptr;
}

// With duplicate names this finds the last declared, which is drawn over the others; FindElement
// finds the first.
CClipObject* CClip::FindElementFromBack(const char* name) const
{
    for (auto it = m_Elements.rbegin(); it != m_Elements.rend(); ++it) {
        if (std::strcmp((*it)->GetName().GetText(), name) == 0)
            return *it;
    }
    return nullptr;
}

} // namespace kt::misc::anim
