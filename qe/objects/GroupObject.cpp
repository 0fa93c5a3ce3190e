/*
 * Lets a list of scene objects act as one: updates and placement go to each child in turn, and
 * reads of placement come from the first child. Children are built from the quest record or cloned
 * from another group, and the group deletes them when it goes. Their order matters throughout: the
 * first is drawn last and so on top, and save and load walk the list in the same order. The typed
 * getters share one lookup by name and type, which gives the level's fallback object when no match
 * is found.
 */
#include "qe/objects/GroupObject.h"

#include "qe/objects/AreaObject.h"
#include "qe/state/BinaryReader.h"
#include "qe/objects/ClipObject.h"
#include "qe/state/BinaryWriter.h"
#include "qe/objects/ImageObject.h"
#include "qe/objects/VideoObject.h"
#include "qe/world/Level.h"
#include "qe/dump/NameField.h"
#include "qe/world/Scene.h"

namespace qe {

// The group is the sole owner of its children, so pointers taken from GetChildren or FindChild are
// dead after this.
CGroupObject::~CGroupObject()
{
    for (CSceneObject* child : m_Children)
        delete child;
}

void CGroupObject::LoadRecord(const SQuestObjectHeader* record)
{
    CSceneObject::LoadRecord(record);
    // Without a scene there is nothing to create children with, so the group keeps only its base
    // fields.
    if (!record || !m_Scene)
        return;
    const auto* payload = reinterpret_cast<const SQuestGroupPayload*>(record->GetPayload());
    // The first child record starts right behind the fixed-size group payload.
    const auto* cursor = reinterpret_cast<const SQuestObjectHeader*>(payload + 1);
    for (int32_t i = 0; i < payload->ChildCount; ++i) {
        // A record that yields no object is skipped, so the list can be shorter than ChildCount
        // and never holds a null from here.
        if (CSceneObject* child = m_Scene->CreatePrototype(cursor))
            m_Children.push_back(child);
    }
}

void CGroupObject::Update()
{
    for (CSceneObject* child : m_Children)
        child->Update();
}

bool CGroupObject::HitTest(const kt::core::CPoint& point)
{
    for (CSceneObject* child : m_Children) {
        // The child's own state is asked first: a hidden, disabled or unclickable child is never
        // hit-tested.
        if (child->IsClickable() && child->HitTest(point))
            return true;
    }
    return false;
}

// A deep copy: each child is cloned too, so the two groups never delete the same object.
// LoadRecord is not called on the clone, as it would build the children a second time.
CSceneObject* CGroupObject::Clone() const
{
    auto* clone = new CGroupObject(m_Scene);
    CopyBaseTo(*clone);
    for (const CSceneObject* child : m_Children)
        clone->m_Children.push_back(child->Clone());
    return clone;
}

// Every child gets the same centre; offsets between children are not kept.
void CGroupObject::SetPosition(float x, float y)
{
    for (CSceneObject* child : m_Children)
        child->SetPosition(x, y);
}

kt::core::CVector2 CGroupObject::GetPosition() const
{
    return m_Children.empty() ? kt::core::CVector2() : m_Children.front()->GetPosition();
}

kt::core::CVector2 CGroupObject::GetSize() const
{
    return m_Children.empty() ? kt::core::CVector2() : m_Children.front()->GetSize();
}

void CGroupObject::SetSize(float width, float height)
{
    for (CSceneObject* child : m_Children)
        child->SetSize(width, height);
}

float CGroupObject::GetAngle() const
{
    return m_Children.empty() ? 0.0f : m_Children.front()->GetAngle();
}

void CGroupObject::SetAngle(float radians)
{
    for (CSceneObject* child : m_Children)
        child->SetAngle(radians);
}

void CGroupObject::SaveState(CBinaryWriter& writer) const
{
    CSceneObject::SaveState(writer);
    // The count lets LoadState refuse data saved from a group with a different number of children.
    writer.WriteInt32(static_cast<int32_t>(m_Children.size()));
    for (const CSceneObject* child : m_Children)
        child->SaveState(writer);
}

bool CGroupObject::LoadState(CBinaryReader& reader)
{
    if (!CSceneObject::LoadState(reader))
        return false;
    const int32_t count = reader.ReadInt32();
    // Checked before any child reads, since each child takes its bytes by its place in the list.
    if (reader.HasFailed() || count != static_cast<int32_t>(m_Children.size()))
        return false;
    for (CSceneObject* child : m_Children) {
        // Stops at the first child that refuses; the group's state word and the children before it
        // have already been loaded by then.
        if (!child->LoadState(reader))
            return false;
    }
    return true;
}

uint32_t CGroupObject::GetStateSize() const
{
    // 12 bytes for the base part (guid 8, state word 4) and 4 for the child count. Two children of
    // 12 bytes each make 40 in all.
    uint32_t size = 16;
    for (const CSceneObject* child : m_Children)
        size += child->GetStateSize();
    return size;
}

void CGroupObject::Render(kt::graphics::CRenderer& renderer)
{
    // Backwards, so that the first child is painted over the others.
    for (auto it = m_Children.rbegin(); it != m_Children.rend(); ++it) {
        if ((*it)->IsVisible())
            (*it)->RenderWithOpacity(renderer);
    }
}

CSceneObject* CGroupObject::FindChild(const char* name) const
{
    // The first match wins; later children of the same name cannot be reached by name.
    for (CSceneObject* child : m_Children) {
        if (SameName(child->GetName(), name))
            return child;
    }
    return nullptr;
}

CSceneObject* CGroupObject::GetFirstClickableChild() const
{
    for (CSceneObject* child : m_Children) {
        if (child->IsClickable())
            return child;
    }
    return nullptr;
}

namespace {

// Sets out on both paths: the child when name and type match, else the fallback, which may be
// null. The type code is compared before the static_cast because the cast itself checks nothing.
template <typename T>
bool TryGetChild(const CGroupObject& group, const char* name, int type, T* fallback, T*& out)
{
    CSceneObject* child = group.FindChild(name);
    if (child && child->GetType() == type) {
        out = static_cast<T*>(child);
        return true;
    }
    out = fallback;
    return false;
}

// Null when there is no scene or the scene has no level; the callers then pass a null fallback.
const CFallbackObjects* Fallbacks(const CScene* scene)
{
    return scene && scene->GetLevel() ? &scene->GetLevel()->GetFallbackObjects() : nullptr;
}

} // namespace

bool CGroupObject::TryGetImage(const char* name, CImageObject*& out) const
{
    const CFallbackObjects* fallbacks = Fallbacks(m_Scene);
    return TryGetChild(*this, name, TypeImage, fallbacks ? fallbacks->Image : nullptr, out);
}

bool CGroupObject::TryGetClip(const char* name, CClipObject*& out) const
{
    const CFallbackObjects* fallbacks = Fallbacks(m_Scene);
    return TryGetChild(*this, name, TypeClip, fallbacks ? fallbacks->Clip : nullptr, out);
}

// On a miss it reports and still returns what TryGetClip put in out: the level's fallback, or null
// without a level.
CClipObject* CGroupObject::GetClip(const char* name) const
{
    CClipObject* out = nullptr;
    if (!TryGetClip(name, out))
        ReportMissingObject(name, "Clip", GetName().GetText());
    return out;
}

bool CGroupObject::TryGetArea(const char* name, CAreaObject*& out) const
{
    const CFallbackObjects* fallbacks = Fallbacks(m_Scene);
    return TryGetChild(*this, name, TypeArea, fallbacks ? fallbacks->Area : nullptr, out);
}

bool CGroupObject::TryGetVideo(const char* name, CVideoObject*& out) const
{
    const CFallbackObjects* fallbacks = Fallbacks(m_Scene);
    return TryGetChild(*this, name, TypeVideo, fallbacks ? fallbacks->Video : nullptr, out);
}

CVideoObject* CGroupObject::GetVideo(const char* name) const
{
    CVideoObject* out = nullptr;
    if (!TryGetVideo(name, out))
        ReportMissingObject(name, "Video", GetName().GetText());
    return out;
}

CImageObject* CGroupObject::GetImage(const char* name) const
{
    CImageObject* out = nullptr;
    if (!TryGetImage(name, out))
        ReportMissingObject(name, "Image", GetName().GetText());
    return out;
}

CAreaObject* CGroupObject::GetArea(const char* name) const
{
    CAreaObject* out = nullptr;
    if (!TryGetArea(name, out))
        ReportMissingObject(name, "Area", GetName().GetText());
    return out;
}

} // namespace qe
