#pragma once
#include "core/math/Vector2.h"
#include "core/strings/NameString.h"
#include "qe/dump/QuestDumpFormat.h"
#include "qe/world/CursorKind.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kt::graphics {
class CRenderer;
}

namespace qe {

class CAreaObject;
class CClipObject;
class CBinaryReader;
class CBinaryWriter;
class CGroupObject;
class CImageObject;
class CLevel;
class CScene;
class CSceneObject;
class CVideoObject;
namespace scripts {
class CSceneScripts;
}

// Reports a typed lookup that failed: the message box "Error" with the name, the kind
// word and where it was looked for.
void ReportMissingObject(const char* name, const char* kind, const char* where);

// Custom object types: a creator per "ctype" name, making an object of the record's
// kind (a subclass). The game registers none.
class CCustomTypeRegistry {
public:
    using Creator = CSceneObject* (*)(CScene* scene);
    static void Register(const char* name, Creator creator);
    static void Unregister(const char* name);
    // Null when the name is not registered.
    static Creator Find(const char* name);

private:
    static std::map<std::string, Creator>& Creators();
};

// One scene of a level: its objects in z order (index 0 the front), their prototypes,
// queued insertions and removals, and its scripts. Objects are updated in list order,
// drawn back to front and offered clicks front to back.
class CScene {
public:
    CScene() = default;
    ~CScene();
    CScene(const CScene&) = delete;
    CScene& operator=(const CScene&) = delete;

    // From a checked scene record of the level's image.
    void Init(CLevel* level, const SQuestSceneRecord* record);

    const kt::core::CNameString88& GetName() const { return m_Name; }
    uint64_t GetGuid() const { return m_Guid; }
    void GetSize(int& width, int& height) const;
    void GetWorkArea(int& x, int& y, int& width, int& height) const;
    int32_t GetFlags() const { return m_Flags; }
    bool HasFlags(int32_t bits) const { return (m_Flags & bits) != 0; }
    CLevel* GetLevel() const { return m_Level; }
    int GetActivationCount() const { return m_ActivationCount; }
    const std::vector<CSceneObject*>& GetObjects() const { return m_Objects; }

    // The first live object of that name, front first.
    CSceneObject* FindObject(const char* name) const;
    // An object by its path inside the scene: the whole path as a name first (names may
    // hold "/"), else "<group>/<rest>" looked up among that group's children, as deep as
    // the path goes. Null when none.
    CSceneObject* FindObjectByInnerPath(const char* path) const;
    // The path FindObjectByInnerPath finds the object by: its name after the names of the
    // groups that hold it. Empty when the scene holds it nowhere.
    std::string GetInnerPath(const CSceneObject* object) const;
    // A new copy of the prototype of that name (the caller owns it); null when none.
    CSceneObject* CreateObjectCopy(const char* name) const;
    // List changes, carried out at the next Update. AddObject takes ownership, unless
    // RemoveObject cancels the queued insertion: the object then stays its caller's.
    void AddObject(CSceneObject* object);
    void RemoveObject(CSceneObject* object);
    void InsertBefore(CSceneObject* object, CSceneObject* reference);
    void InsertAfter(CSceneObject* object, CSceneObject* reference);
    void SetSortOnUpdate(bool sort) { m_SortOnUpdate = sort; }

    // Objects by name and kind; a missing or mistyped one is reported and the level's
    // fallback object of the kind is returned.
    CImageObject* GetImage(const char* name) const;
    CClipObject* GetClip(const char* name) const;
    CAreaObject* GetArea(const char* name) const;
    CGroupObject* GetGroup(const char* name) const;
    CVideoObject* GetVideo(const char* name) const;
    // The same without the message.
    bool TryGetImage(const char* name, CImageObject*& out) const;
    bool TryGetClip(const char* name, CClipObject*& out) const;
    bool TryGetArea(const char* name, CAreaObject*& out) const;
    bool TryGetGroup(const char* name, CGroupObject*& out) const;
    bool TryGetVideo(const char* name, CVideoObject*& out) const;

    void Update();
    void Render(kt::graphics::CRenderer& renderer);
    // point in scene coordinates; heldItem the path of the item on the pointer (empty
    // for none). True when an object or a block took the click.
    bool OnClick(const kt::core::CPoint& point, const char* heldItem);
    // A tester's hook: with an item held, a hit object that takes no click has the item
    // names its available action blocks expect passed to it. Process-wide; none by
    // default.
    using DebugClickHook = void (*)(const char* expectedItem);
    static void SetDebugClickHook(DebugClickHook hook);
    bool ClickTooltip(const kt::core::CPoint& point);
    void SetTooltipsEnabled(bool enabled);

    // Script queries (the scene's available blocks); false, null or 0 without scripts.
    // True when a debug tooltip is under the point, else the cursor query runs.
    bool UpdateCursorTarget(const kt::core::CPoint& point, const char* heldItem);
    // The cursor kind of the last query and its object.
    ECursorKind GetCursorTarget(CSceneObject*& object) const;
    CScene* GetCursorTargetScene() const;
    CSceneObject* FindHintTarget(const char* item) const;
    // A mini-game of the scene is solved and only waits on its pause to report it.
    bool HasPendingSolve() const;
    int GetExitScenes(CScene** out, int capacity) const;
    int GetExitObjects(CSceneObject** out, int capacity) const;
    int GetCloseupExitScenes(CScene** out, int capacity) const;
    int GetCloseupExitObjects(CSceneObject** out, int capacity) const;

    // The scene became current (the count stops at 2) / stopped being current.
    void Activate();
    void Deactivate(bool stopVideos);

    // The scene's part of the level's saved state: object and activation counts, the z
    // table, then every object's state, in list order. Loading sorts the list by the
    // restored z values before it reads the object states.
    void SaveState(CBinaryWriter& writer);
    bool LoadState(CBinaryReader& reader);
    uint32_t GetStateSize() const;

    void SetSceneScripts(scripts::CSceneScripts* scripts) { m_Scripts = scripts; }
    scripts::CSceneScripts* GetSceneScripts() const { return m_Scripts; }

    // The object of the record at cursor, which moves past the record (its children
    // included). A record of no known kind gives none; an unregistered custom type is
    // built as its record's kind. Both are logged.
    CSceneObject* CreatePrototype(const SQuestObjectHeader*& cursor);

    // The list order: a before b when its z is greater; within one float epsilon, when
    // its guid is greater.
    static bool CompareZ(const CSceneObject* a, const CSceneObject* b);

private:
    struct SInsertion {
        CSceneObject* Object;
        CSceneObject* Reference;
        bool After;
    };
    bool Contains(const CSceneObject* object) const;
    template <typename T>
    bool TryGet(const char* name, int type, T* fallback, T*& out) const;

    kt::core::CNameString88 m_Name;
    uint64_t m_Guid = 0;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_WorkArea[4] = {};
    int32_t m_Flags = 0;
    std::vector<CSceneObject*> m_Objects;
    std::vector<CSceneObject*> m_Prototypes;
    int m_ActivationCount = 0;
    scripts::CSceneScripts* m_Scripts = nullptr;
    CLevel* m_Level = nullptr;
    bool m_SortOnUpdate = false;
    std::vector<SInsertion> m_Insertions;
    std::vector<CSceneObject*> m_Removals;
};

} // namespace qe
