/*
 * Keeps a scene's objects in one list, front to back: clicks walk it forwards and drawing walks it
 * backwards. Init makes two objects from a record, a prototype kept for later copies and a live
 * clone that is shown. Changes to the list are queued, except for an object added to an empty
 * list, and Update carries them out before it updates and sorts the objects. Questions about
 * clicks, cursor, hints and exits go to the scene's scripts and get an empty answer when it has
 * none. Saved state depends on the order of the list, so saving and loading must agree on it.
 */
#include "qe/world/Scene.h"

#include "core/diag/Log.h"
#include "core/diag/MessageBox.h"
#include "qe/objects/AreaObject.h"
#include "qe/state/BinaryReader.h"
#include "qe/state/BinaryWriter.h"
#include "qe/objects/ClipObject.h"
#include "qe/objects/GroupObject.h"
#include "qe/objects/ImageObject.h"
#include "qe/objects/VideoObject.h"
#include "qe/world/Level.h"
#include "qe/dump/NameField.h"
#include "qe/scripts/Blocks.h"
#include "qe/scripts/SceneScripts.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qe {

namespace {

int TypeOfKind(int kind)
{
    switch (kind) {
    case ObjectKindGroup:
        return CSceneObject::TypeGroup;
    case ObjectKindArea:
        return CSceneObject::TypeArea;
    case ObjectKindImage:
        return CSceneObject::TypeImage;
    case ObjectKindClip:
        return CSceneObject::TypeClip;
    case ObjectKindVideo:
        return CSceneObject::TypeVideo;
    default:
        // Marks a kind the engine does not build. CreatePrototype then says nothing of an
        // unregistered custom type, because it reports the unknown kind itself.
        return -1;
    }
}

} // namespace

// The name and the scene may be null and are shown as empty; the kind goes into the text as it is
// and must not be null.
void ReportMissingObject(const char* name, const char* kind, const char* where)
{
    kt::core::ShowMessageBoxFormat("Error", "Can't find object or object has different type.\nId: '%s'  Type: '%s'  "
                                            "Scene: '%s'.",
                                   name ? name : "", kind, where ? where : "");
}

std::map<std::string, CCustomTypeRegistry::Creator>& CCustomTypeRegistry::Creators()
{
    // Made at the first call and never destroyed, so types can be registered and unregistered from
    // static constructors and destructors of other files, in whatever order those run.
    static auto* creators = new std::map<std::string, Creator>();
    return *creators;
}

void CCustomTypeRegistry::Register(const char* name, Creator creator)
{
    if (name && creator)
        Creators()[name] = creator;
}

void CCustomTypeRegistry::Unregister(const char* name)
{
    if (name)
        Creators().erase(name);
}

CCustomTypeRegistry::Creator CCustomTypeRegistry::Find(const char* name)
{
    const auto found = Creators().find(name ? name : "");
    return found == Creators().end() ? nullptr : found->second;
}

CScene::~CScene()
{
    // The scene also owns objects that are still queued and were never put in the list. One that
    // is in the list already is left to the next loop.
    for (const SInsertion& insertion : m_Insertions) {
        if (!Contains(insertion.Object))
            delete insertion.Object;
    }
    // Objects waiting for removal stay in this list until Update, so m_Removals needs no loop of
    // its own.
    for (CSceneObject* object : m_Objects)
        delete object;
    for (CSceneObject* prototype : m_Prototypes)
        delete prototype;
}

void CScene::Init(CLevel* level, const SQuestSceneRecord* record)
{
    m_Level = level;
    m_Name = record->Name;
    m_Guid = record->Guid.Get();
    m_Width = record->Width;
    m_Height = record->Height;
    for (int i = 0; i < 4; ++i)
        m_WorkArea[i] = record->WorkArea[i];
    m_Flags = record->Flags;
    // Leaves room to insert as many objects again before the list has to reallocate.
    m_Objects.reserve(size_t(record->ObjectCount) * 2);
    m_Prototypes.reserve(size_t(record->ObjectCount));
    const SQuestObjectHeader* cursor = FirstObjectRecord(record);
    // Three objects get -1, -2 and -3. CompareZ puts the higher z first, so the order of the
    // records is the order from front to back and a sort keeps it. A record that is left out uses
    // up no z.
    float z = -1.0f;
    for (int32_t i = 0; i < record->ObjectCount; ++i) {
        CSceneObject* prototype = CreatePrototype(cursor);
        if (!prototype)
            continue;
        m_Prototypes.push_back(prototype);
        CSceneObject* live = prototype->Clone();
        live->SetZ(z);
        z -= 1.0f;
        m_Objects.push_back(live);
    }
}

// Tries the record's custom type first and falls back on the built-in kind when that type is
// unregistered, makes nothing or makes an object of another type. Null comes back only for a kind
// the engine does not build, and Init then skips the record.
CSceneObject* CScene::CreatePrototype(const SQuestObjectHeader*& cursor)
{
    const SQuestObjectHeader* record = cursor;
    // Moved on before anything can fail, so the caller stands at the next record even when this
    // one is left out.
    cursor = NextObjectRecord(record);
    const int type = TypeOfKind(record->Kind);
    CSceneObject* object = nullptr;
    if (!record->CustomType.IsEmpty()) {
        if (CCustomTypeRegistry::Creator creator = CCustomTypeRegistry::Find(record->CustomType.GetText())) {
            object = creator(this);
            // The type has to fit: the object is about to load a record of that kind, and TryGet
            // later casts by what GetType answers.
            if (object && object->GetType() != type) {
                kt::core::CLog::Instance().Print("quest", kt::core::LogError,
                                                 "scene \"%s\": the custom type \"%s\" of object \"%s\" is not of "
                                                 "its record's kind; the built-in kind is used",
                                                 m_Name.GetText(), record->CustomType.GetText(),
                                                 record->Name.GetText());
                delete object;
                object = nullptr;
            }
        } else if (type >= 0) {
            kt::core::CLog::Instance().Print("quest", kt::core::LogWarning,
                                             "scene \"%s\": object \"%s\" has the unregistered custom type \"%s\"; "
                                             "the built-in kind is used",
                                             m_Name.GetText(), record->Name.GetText(), record->CustomType.GetText());
        }
    }
    if (!object) {
        switch (record->Kind) {
        case ObjectKindGroup:
            object = new CGroupObject(this);
            break;
        case ObjectKindArea:
            object = new CAreaObject(this);
            break;
        case ObjectKindImage:
            object = new CImageObject(this);
            break;
        case ObjectKindClip:
            object = new CClipObject(this);
            break;
        case ObjectKindVideo:
            object = new CVideoObject(this);
            break;
        default:
            kt::core::CLog::Instance().Print("quest", kt::core::LogError,
                                             "scene \"%s\": object \"%s\" is of no kind the engine builds (%d); it "
                                             "is left out",
                                             m_Name.GetText(), record->Name.GetText(), record->Kind);
            return nullptr;
        }
    }
    object->LoadRecord(record);
    return object;
}

void CScene::GetSize(int& width, int& height) const
{
    width = m_Width;
    height = m_Height;
}

void CScene::GetWorkArea(int& x, int& y, int& width, int& height) const
{
    x = m_WorkArea[0];
    y = m_WorkArea[1];
    width = m_WorkArea[2];
    height = m_WorkArea[3];
}

// Compares addresses in the scene's own list only: a group's child or an object still queued for
// insertion is not contained.
bool CScene::Contains(const CSceneObject* object) const
{
    return std::find(m_Objects.begin(), m_Objects.end(), object) != m_Objects.end();
}

// Does not look into groups. Of several objects with one name the one nearest the front is found,
// which can change when the list is sorted.
CSceneObject* CScene::FindObject(const char* name) const
{
    for (CSceneObject* object : m_Objects) {
        if (SameName(object->GetName(), name))
            return object;
    }
    return nullptr;
}

namespace {

CSceneObject* FindAmong(const std::vector<CSceneObject*>& objects, const char* path)
{
    for (CSceneObject* object : objects) {
        if (SameName(object->GetName(), path))
            return object;
    }
    // The whole path was tried as a plain name first, so a name may itself hold a "/". Then each
    // slash is tried as the split: "a/b/c" means "b/c" in group "a", else "c" in group "a/b". A
    // group without the rest does not end the search.
    for (const char* slash = std::strchr(path, '/'); slash; slash = std::strchr(slash + 1, '/')) {
        const std::string groupName(path, slash);
        for (CSceneObject* object : objects) {
            if (object->GetType() != CSceneObject::TypeGroup || !SameName(object->GetName(), groupName.c_str()))
                continue;
            if (CSceneObject* found = FindAmong(static_cast<CGroupObject*>(object)->GetChildren(), slash + 1))
                return found;
        }
    }
    return nullptr;
}

// Searches depth first by address and builds the path on the way back out: "lid" is found in the
// group "box" and becomes "box/lid". The path is written only on success. It holds names alone, so
// where siblings share a name it leads FindAmong to the first match.
bool PathAmong(const std::vector<CSceneObject*>& objects, const CSceneObject* target, std::string& path)
{
    for (const CSceneObject* object : objects) {
        std::string inner;
        if (object == target)
            path = object->GetName().GetText();
        else if (object->GetType() == CSceneObject::TypeGroup &&
                 PathAmong(static_cast<const CGroupObject*>(object)->GetChildren(), target, inner))
            path = std::string(object->GetName().GetText()) + "/" + inner;
        else
            continue;
        return true;
    }
    return false;
}

} // namespace

CSceneObject* CScene::FindObjectByInnerPath(const char* path) const
{
    return path ? FindAmong(m_Objects, path) : nullptr;
}

std::string CScene::GetInnerPath(const CSceneObject* object) const
{
    std::string path;
    if (!object || !PathAmong(m_Objects, object, path))
        path.clear();
    return path;
}

// Clones the prototype, not the live object, so the copy starts from the record's state and can be
// had even after the live object was removed. The copy is in no list yet: the caller adds it to a
// scene or deletes it.
CSceneObject* CScene::CreateObjectCopy(const char* name) const
{
    for (CSceneObject* prototype : m_Prototypes) {
        if (SameName(prototype->GetName(), name))
            return prototype->Clone();
    }
    return nullptr;
}

// Puts the object in front of the present front object. Two objects A and B added before the same
// Update both refer to the old front F, which gives A, B, F. With m_SortOnUpdate set, their z then
// decides the final place.
void CScene::AddObject(CSceneObject* object)
{
    if (!object || Contains(object))
        return;
    // An empty list has no front object to refer to, so the object goes in at once.
    if (m_Objects.empty()) {
        m_Objects.push_back(object);
        return;
    }
    m_Insertions.push_back({object, m_Objects.front(), false});
}

// An object in the list is only marked here and stays valid until the next Update, which deletes
// it; the caller must not delete it too.
void CScene::RemoveObject(CSceneObject* object)
{
    if (!object)
        return;
    if (!Contains(object)) {
        const auto queued = std::find_if(m_Insertions.begin(), m_Insertions.end(),
                                         [object](const SInsertion& i) { return i.Object == object; });
        // Cancelling a queued insertion hands the object back: its owner deletes it.
        if (queued != m_Insertions.end())
            m_Insertions.erase(queued);
        return;
    }
    if (std::find(m_Removals.begin(), m_Removals.end(), object) == m_Removals.end())
        m_Removals.push_back(object);
}

// The reference is not looked up until Update, so it may itself be an object queued earlier.
void CScene::InsertBefore(CSceneObject* object, CSceneObject* reference)
{
    if (object)
        m_Insertions.push_back({object, reference, false});
}

void CScene::InsertAfter(CSceneObject* object, CSceneObject* reference)
{
    if (object)
        m_Insertions.push_back({object, reference, true});
}

// Sets out in either case: to the object, or to the level's fallback on a miss. The fallback is
// null without a level, and also while CLevel::Init has not yet built the fallbacks. The type is
// checked on the first object of that name only, so a later one of the right type is not found
// behind it.
template <typename T>
bool CScene::TryGet(const char* name, int type, T* fallback, T*& out) const
{
    CSceneObject* object = FindObject(name);
    if (object && object->GetType() == type) {
        out = static_cast<T*>(object);
        return true;
    }
    out = fallback;
    return false;
}

bool CScene::TryGetImage(const char* name, CImageObject*& out) const
{
    return TryGet(name, CSceneObject::TypeImage, m_Level ? m_Level->GetFallbackObjects().Image : nullptr, out);
}

bool CScene::TryGetClip(const char* name, CClipObject*& out) const
{
    return TryGet(name, CSceneObject::TypeClip, m_Level ? m_Level->GetFallbackObjects().Clip : nullptr, out);
}

// A miss is shown in a message box, yet the caller still gets the fallback to work on. GetVideo,
// GetImage, GetArea and GetGroup do the same for their types.
CClipObject* CScene::GetClip(const char* name) const
{
    CClipObject* out = nullptr;
    if (!TryGetClip(name, out))
        ReportMissingObject(name, "Clip", m_Name.GetText());
    return out;
}

bool CScene::TryGetArea(const char* name, CAreaObject*& out) const
{
    return TryGet(name, CSceneObject::TypeArea, m_Level ? m_Level->GetFallbackObjects().Area : nullptr, out);
}

bool CScene::TryGetVideo(const char* name, CVideoObject*& out) const
{
    return TryGet(name, CSceneObject::TypeVideo, m_Level ? m_Level->GetFallbackObjects().Video : nullptr, out);
}

CVideoObject* CScene::GetVideo(const char* name) const
{
    CVideoObject* out = nullptr;
    if (!TryGetVideo(name, out))
        ReportMissingObject(name, "Video", m_Name.GetText());
    return out;
}

bool CScene::TryGetGroup(const char* name, CGroupObject*& out) const
{
    return TryGet(name, CSceneObject::TypeGroup, m_Level ? m_Level->GetFallbackObjects().Group : nullptr, out);
}

CImageObject* CScene::GetImage(const char* name) const
{
    CImageObject* out = nullptr;
    if (!TryGetImage(name, out))
        ReportMissingObject(name, "Image", m_Name.GetText());
    return out;
}

CAreaObject* CScene::GetArea(const char* name) const
{
    CAreaObject* out = nullptr;
    if (!TryGetArea(name, out))
        ReportMissingObject(name, "Area", m_Name.GetText());
    return out;
}

CGroupObject* CScene::GetGroup(const char* name) const
{
    CGroupObject* out = nullptr;
    if (!TryGetGroup(name, out))
        ReportMissingObject(name, "Group", m_Name.GetText());
    return out;
}

void CScene::Update()
{
    // Insertions come before removals, so a reference that is about to go still marks the place:
    // inserting B after A while A is queued for removal leaves B where A was. They run in the
    // order they were queued, so a later one can refer to an earlier one.
    for (const SInsertion& insertion : m_Insertions) {
        if (Contains(insertion.Object))
            continue; // never twice in the list
        // A reference that is null or no longer in the list gives the end, and the object goes
        // behind the others.
        auto at = std::find(m_Objects.begin(), m_Objects.end(), insertion.Reference);
        if (at != m_Objects.end() && insertion.After)
            ++at;
        m_Objects.insert(at, insertion.Object);
    }
    m_Insertions.clear();
    // Takes the object out of the list before deleting it, so that nothing below walks over a dead
    // pointer.
    for (CSceneObject* object : m_Removals) {
        const auto at = std::find(m_Objects.begin(), m_Objects.end(), object);
        if (at == m_Objects.end())
            continue;
        m_Objects.erase(at);
        delete object;
    }
    m_Removals.clear();
    // Adding or removing from an object's own Update only queues while the list has objects, so
    // this loop is not disturbed and the change waits for the next call.
    for (CSceneObject* object : m_Objects)
        object->Update();
    // Sorted after the objects' updates, so a z changed there counts at the next drawing. The
    // stable sort keeps the order of objects that compare equal.
    if (m_SortOnUpdate)
        std::stable_sort(m_Objects.begin(), m_Objects.end(), CompareZ);
}

void CScene::Render(kt::graphics::CRenderer& renderer)
{
    // Draws from the back of the list, so the front object comes last and covers the others; the
    // tooltips go over them.
    for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it) {
        if ((*it)->IsVisible())
            (*it)->RenderWithOpacity(renderer);
    }
    if (m_Scripts)
        m_Scripts->RenderTooltips(renderer);
}

namespace {
// One hook serves the scenes together: setting another replaces it, and null turns it off.
CScene::DebugClickHook g_DebugClickHook = nullptr;
}

void CScene::SetDebugClickHook(DebugClickHook hook)
{
    g_DebugClickHook = hook;
}

// Offers the click to the objects from front to back until one takes it. Each object hit is asked
// first, if it is clickable, and then the scripts with the held item. Visibility is not checked
// here, and without scripts even a clickable object gets no click.
bool CScene::OnClick(const kt::core::CPoint& point, const char* heldItem)
{
    if (!m_Scripts)
        return false;
    // From here on null and the empty text mean the same: no item is held.
    const char* held = heldItem ? heldItem : "";
    // A copy: what a click sets off may queue list changes, never carried out here, but
    // the walk must not depend on that.
    const std::vector<CSceneObject*> objects = m_Objects;
    for (CSceneObject* object : objects) {
        if (!object->HitTest(point))
            continue;
        if (object->IsClickable() && object->OnClick(point))
            return true;
        if (m_Scripts->OnClick(object, held))
            return true;
        // Reached only when neither the object nor the scripts took the click. The walk then goes
        // on, so one click can call the hook for several objects and blocks.
        if (held[0] != '\0' && g_DebugClickHook) {
            // A copy: the hook may do anything.
            const std::vector<scripts::CActionBlock*> available = m_Scripts->GetAvailableBlocks().GetActions();
            for (const scripts::CActionBlock* block : available) {
                if (SameName(object->GetName(), block->GetObjectName()))
                    g_DebugClickHook(block->GetActiveObject().GetText());
            }
        }
    }
    return false;
}

bool CScene::ClickTooltip(const kt::core::CPoint& point)
{
    return m_Scripts && m_Scripts->ClickTooltip(point);
}

void CScene::SetTooltipsEnabled(bool enabled)
{
    if (m_Scripts)
        m_Scripts->SetTooltipsEnabled(enabled);
}

bool CScene::UpdateCursorTarget(const kt::core::CPoint& point, const char* heldItem)
{
    return m_Scripts && m_Scripts->UpdateCursorTarget(point, heldItem);
}

ECursorKind CScene::GetCursorTarget(CSceneObject*& object) const
{
    // Cleared first, so without scripts the caller reads null and not a leftover pointer.
    object = nullptr;
    return m_Scripts ? m_Scripts->GetAvailableBlocks().GetCursorTarget(object) : CursorNone;
}

CScene* CScene::GetCursorTargetScene() const
{
    return m_Scripts ? m_Scripts->GetAvailableBlocks().GetCursorTargetScene() : nullptr;
}

CSceneObject* CScene::FindHintTarget(const char* item) const
{
    return m_Scripts ? m_Scripts->GetAvailableBlocks().FindHintTarget(item) : nullptr;
}

bool CScene::HasPendingSolve() const
{
    return m_Scripts && m_Scripts->GetAvailableBlocks().HasPendingSolve();
}

// Without scripts nothing is written to out and the count is 0; the three methods below answer the
// same way.
int CScene::GetExitScenes(CScene** out, int capacity) const
{
    return m_Scripts ? m_Scripts->GetAvailableBlocks().GetExitScenes(out, capacity) : 0;
}

int CScene::GetExitObjects(CSceneObject** out, int capacity) const
{
    return m_Scripts ? m_Scripts->GetAvailableBlocks().GetExitObjects(out, capacity) : 0;
}

int CScene::GetCloseupExitScenes(CScene** out, int capacity) const
{
    return m_Scripts ? m_Scripts->GetAvailableBlocks().GetCloseupExitScenes(out, capacity) : 0;
}

int CScene::GetCloseupExitObjects(CSceneObject** out, int capacity) const
{
    return m_Scripts ? m_Scripts->GetAvailableBlocks().GetCloseupExitObjects(out, capacity) : 0;
}

namespace {

// Videos of the list and of its groups, one level deep.
template <typename Call>
void ForEachVideo(const std::vector<CSceneObject*>& objects, Call call)
{
    for (CSceneObject* object : objects) {
        if (object->GetType() == CSceneObject::TypeVideo) {
            call(static_cast<CVideoObject*>(object));
        } else if (object->GetType() == CSceneObject::TypeGroup) {
            for (CSceneObject* child : static_cast<CGroupObject*>(object)->GetChildren()) {
                if (child->GetType() == CSceneObject::TypeVideo)
                    call(static_cast<CVideoObject*>(child));
            }
        }
    }
}

} // namespace

void CScene::Activate()
{
    // Stops counting at 2, so it tells never, once and more than once apart: after five
    // activations it is still 2. LoadState refuses higher numbers, so a new limit has to be
    // changed there too.
    if (m_ActivationCount < 2)
        ++m_ActivationCount;
    ForEachVideo(m_Objects, [](CVideoObject* video) { video->OnSceneActivated(); });
    if (m_Scripts)
        m_Scripts->OnSceneShown(true);
}

// With stopVideos false the videos are not told, but the scripts learn in either case that the
// scene is no longer shown.
void CScene::Deactivate(bool stopVideos)
{
    if (stopVideos)
        ForEachVideo(m_Objects, [](CVideoObject* video) { video->OnSceneDeactivated(); });
    if (m_Scripts)
        m_Scripts->OnSceneShown(false);
}

// Writes the object count and the activation count, then a table of guid and z for each object,
// then the objects' state words. Objects still queued for insertion are not saved.
void CScene::SaveState(CBinaryWriter& writer)
{
    writer.WriteInt32(static_cast<int32_t>(m_Objects.size()));
    writer.WriteInt32(m_ActivationCount);
    // Both loops below have to walk the list in one and the same order, so the sort comes before
    // them.
    if (m_SortOnUpdate)
        std::stable_sort(m_Objects.begin(), m_Objects.end(), CompareZ);
    for (const CSceneObject* object : m_Objects) {
        writer.WriteInt64(static_cast<int64_t>(object->GetGuid()));
        const float z = object->GetZ();
        int32_t bits;
        // Stores the float's bits, so z comes back exactly: -1.0 is written as 0xBF800000.
        std::memcpy(&bits, &z, sizeof bits);
        writer.WriteInt32(bits);
    }
    for (const CSceneObject* object : m_Objects)
        object->SaveState(writer);
}

bool CScene::LoadState(CBinaryReader& reader)
{
    const int32_t count = reader.ReadInt32();
    const int32_t activations = reader.ReadInt32();
    if (reader.HasFailed())
        return false;
    // Only 0, 1 and 2 are ever saved; anything else is not this game's file.
    if (activations < 0 || activations > 2)
        return false;
    m_ActivationCount = activations;
    // Compared before the loop, so a negative or huge count from a damaged file never drives it.
    if (count != static_cast<int32_t>(m_Objects.size()))
        return false;
    std::map<uint64_t, float> zByGuid;
    for (int32_t i = 0; i < count; ++i) {
        const uint64_t guid = static_cast<uint64_t>(reader.ReadInt64());
        const float z = reader.ReadFloat();
        // No order holds a NaN: sorting by it is undefined.
        if (std::isnan(z))
            return false;
        zByGuid[guid] = z;
    }
    // Asked before the objects are touched, so a table that is cut short changes no z.
    if (reader.HasFailed())
        return false;
    for (CSceneObject* object : m_Objects) {
        const auto found = zByGuid.find(object->GetGuid());
        // An object missing from the table gets 0, which is in front of the negative z values that
        // Init gives out.
        object->SetZ(found != zByGuid.end() ? found->second : 0.0f);
    }
    // The state words carry no guid and are handed out in list order, so the list must be in its
    // restored order before the first object reads.
    std::stable_sort(m_Objects.begin(), m_Objects.end(), CompareZ);
    for (CSceneObject* object : m_Objects) {
        if (!object->LoadState(reader))
            return false;
    }
    return true;
}

// Has to match what SaveState writes: 8 bytes for the two counts, and 12 for each object's guid
// and z besides its own state. Three objects with 4 bytes of state each make 8 + 3 * 16 = 56.
uint32_t CScene::GetStateSize() const
{
    uint32_t size = 8;
    for (const CSceneObject* object : m_Objects)
        size += 12 + object->GetStateSize();
    return size;
}

// True when a belongs in front of b: the higher z goes first, and z values that are practically
// equal are decided by the higher guid. Two objects with the same z and guid compare as equal.
bool CScene::CompareZ(const CSceneObject* a, const CSceneObject* b)
{
    const float dz = static_cast<float>(a->GetZ() - b->GetZ());
    if (std::fabs(dz) < 1.1920928955078125e-07f) {
        const uint64_t ga = a->GetGuid();
        const uint64_t gb = b->GetGuid();
        // The upper half is compared signed and the lower half unsigned, which together orders the
        // guids as signed 64-bit numbers. A guid with its top bit set therefore comes after one
        // without it.
        const int32_t highA = static_cast<int32_t>(ga >> 32);
        const int32_t highB = static_cast<int32_t>(gb >> 32);
        if (highA != highB)
            return highA > highB;
        return static_cast<uint32_t>(ga) > static_cast<uint32_t>(gb);
    }
    return a->GetZ() > b->GetZ();
}

} // namespace qe
