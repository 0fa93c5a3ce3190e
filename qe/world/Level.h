#pragma once
#include "core/strings/NameString.h"
#include "qe/dump/QuestDumpFormat.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>

namespace kt::core {
class CTimeGroup;
}

namespace qe {

class CAreaObject;
class CClipObject;
class CBinaryReader;
class CBinaryWriter;
class CGroupObject;
class CImageObject;
class CScene;
class CSceneObject;
class CVideoObject;
namespace scripts {
class CLevelScripts;
}

// The level's owner: asked for a snapshot of the game's state when the level's scripts
// fall idle (the game window).
class CSavableState {
public:
    virtual ~CSavableState() = default;
    virtual bool Snapshot() = 0;
};

// One empty object of each kind that typed lookups hand out for a missing object, so
// that scripts and mini-games keep running against something harmless.
struct CFallbackObjects {
    CImageObject* Image = nullptr;
    CClipObject* Clip = nullptr;
    CVideoObject* Video = nullptr;
    CAreaObject* Area = nullptr;
    CGroupObject* Group = nullptr;
};

// The run-time level: its scenes in record order, its scripts, a time group for its
// animations and the fallback objects. Made by the quest structure, read from its
// image in place.
class CLevel {
public:
    CLevel();
    ~CLevel();
    CLevel(const CLevel&) = delete;
    CLevel& operator=(const CLevel&) = delete;

    // gameWindow is handed, opaque, to the scripts.
    bool Init(const SQuestLevelRecord* record, void* gameWindow, CSavableState* owner);

    const kt::core::CNameString88& GetName() const { return m_Name; }
    uint32_t GetSceneCount() const { return m_SceneCount; }
    CScene* GetScene(uint32_t index) const;
    CScene* FindScene(const char* name) const;
    CScene* FindSceneByGuid(uint64_t guid) const;
    // "<scene>/<object>": split at the first "/"; the rest is the object's path inside the
    // scene (CScene::FindObjectByInnerPath: "<group>/<child>" reaches into groups). Null
    // without a "/" or when either is missing.
    CSceneObject* FindObjectByPath(const char* path) const;
    // The first scene with flag 1; null when none.
    CScene* GetStartScene() const;

    // The level's saved state: every scene's objects (z order, state words) and the
    // scripts' block states. GetStateSize is fixed when the level is made; a load
    // answers false at the first count or guid that differs from this level's and
    // leaves the level partly loaded, for the caller to discard.
    void SaveState(CBinaryWriter& writer);
    bool LoadState(const void* bytes, uint32_t size);
    uint32_t GetStateSize() const { return m_StateSize; }

    void UpdateScripts();
    void InitScripts();
    void SetTooltipsEnabled(bool enabled);
    bool IsScriptBusy() const;
    void NotifyOwner();
    void SetTimePaused(bool paused);
    bool IsTimePaused() const;
    kt::core::CTimeGroup* GetTimeGroup() const { return m_TimeGroup; }
    const CFallbackObjects& GetFallbackObjects() const { return m_Fallbacks; }
    scripts::CLevelScripts* GetScripts() const { return m_Scripts.get(); }

private:
    void BuildFallbacks();

    std::unique_ptr<CScene[]> m_Scenes;
    uint32_t m_SceneCount = 0;
    // The first scene of each name (names point into the scenes' records).
    std::unordered_map<std::string_view, CScene*> m_ScenesByName;
    kt::core::CNameString88 m_Name;
    std::unique_ptr<scripts::CLevelScripts> m_Scripts;
    CSavableState* m_Owner = nullptr;
    CFallbackObjects m_Fallbacks;
    kt::core::CTimeGroup* m_TimeGroup = nullptr;
    uint32_t m_StateSize = 0;
};

} // namespace qe
