/*
 * Builds a run-time level from its quest record, finds scenes and objects in it, and saves and
 * restores its state. Init has to run before the script calls and the state calls, since it makes
 * the scenes and the script set they use without a check. Saving and loading both walk the scenes
 * in record order, so that order is part of the saved format. The level also owns the fallback
 * objects and the time group, which its scenes can reach through it.
 */
#include "qe/world/Level.h"

#include "core/diag/Log.h"
#include "core/time/TimeGroup.h"
#include "core/time/TimeSystem.h"
#include "qe/objects/AreaObject.h"
#include "qe/state/BinaryReader.h"
#include "qe/state/BinaryWriter.h"
#include "qe/objects/ClipObject.h"
#include "qe/objects/GroupObject.h"
#include "qe/objects/ImageObject.h"
#include "qe/objects/VideoObject.h"
#include "qe/dump/NameField.h"
#include "qe/world/Scene.h"
#include "qe/scripts/SceneScripts.h"
#include "qe/scripts/ScriptStore.h"

#include <cstring>
#include <string>

namespace qe {

CLevel::CLevel() : m_TimeGroup(kt::core::CTimeSystem::Instance().CreateGroup("", nullptr))
{
}

CLevel::~CLevel()
{
    // Scripts and scenes are released by hand, because as members they would go only after this
    // body, when the fallback objects and the time group are already gone.
    m_Scripts.reset();
    m_Scenes.reset();
    delete m_Fallbacks.Image;
    delete m_Fallbacks.Clip;
    delete m_Fallbacks.Video;
    delete m_Fallbacks.Area;
    delete m_Fallbacks.Group;
    kt::core::CTimeSystem::Instance().DestroyGroup(m_TimeGroup);
}

bool CLevel::Init(const SQuestLevelRecord* record, void* gameWindow, CSavableState* owner)
{
    m_Name = record->Name;
    m_SceneCount = static_cast<uint32_t>(record->SceneCount);
    // The array never grows, so the scene pointers held by the name index and handed out by
    // lookups stay good as long as it lives.
    m_Scenes.reset(new CScene[m_SceneCount]);
    const SQuestSceneRecord* scene = FirstSceneRecord(record);
    for (uint32_t i = 0; i < m_SceneCount; ++i, scene = NextSceneRecord(scene))
        m_Scenes[i].Init(this, scene);
    // Doors name their scenes: the hint search and the cursor ask for them by the hundred.
    m_ScenesByName.clear();
    // emplace keeps an entry that is already there, so of two scenes with one name the first is
    // found.
    for (uint32_t i = 0; i < m_SceneCount; ++i)
        m_ScenesByName.emplace(std::string_view(m_Scenes[i].GetName().GetText(), m_Scenes[i].GetName().GetLength()),
                               &m_Scenes[i]);
    // The level is passed on half built: its scenes and the name index are ready, but the owner
    // and the fallback objects are still null.
    m_Scripts.reset(scripts::CScriptStore::Instance().CreateLevelScripts(*this, gameWindow));
    if (!m_Scripts) {
        kt::core::CLog::Instance().Print("quest", kt::core::LogError,
                                         "level \"%s\" has no scripts in the script dump; it runs without any",
                                         m_Name.GetText());
        // An empty set stands in, so the rest of the class can use m_Scripts without asking for
        // null.
        m_Scripts.reset(new scripts::CLevelScripts());
    }
    m_Owner = owner;
    BuildFallbacks();
    // 4 bytes for the scene count and 8 for each scene's guid. With 10 bytes of script state and
    // two scenes of 32 and 20 bytes: 4 + 10 + 40 + 28 = 82.
    m_StateSize = 4 + m_Scripts->GetStateSize();
    for (uint32_t i = 0; i < m_SceneCount; ++i)
        m_StateSize += 8 + m_Scenes[i].GetStateSize();
    return true;
}

// LoadState reads exactly this sequence, so a change here needs the same change there and in the
// size summed up in Init.
void CLevel::SaveState(CBinaryWriter& writer)
{
    writer.WriteInt32(static_cast<int32_t>(m_SceneCount));
    for (uint32_t i = 0; i < m_SceneCount; ++i) {
        writer.WriteInt64(static_cast<int64_t>(m_Scenes[i].GetGuid()));
        m_Scenes[i].SaveState(writer);
    }
    m_Scripts->SaveState(writer);
}

bool CLevel::LoadState(const void* bytes, uint32_t size)
{
    CBinaryReader reader(bytes, size);
    const int32_t count = reader.ReadInt32();
    if (reader.HasFailed() || count != static_cast<int32_t>(m_SceneCount))
        return false;
    for (uint32_t i = 0; i < m_SceneCount; ++i) {
        const uint64_t guid = static_cast<uint64_t>(reader.ReadInt64());
        // Catches a save whose scenes were replaced or reordered although their number still fits.
        if (reader.HasFailed() || guid != m_Scenes[i].GetGuid())
            return false;
        if (!m_Scenes[i].LoadState(reader))
            return false;
    }
    return m_Scripts->LoadState(reader) && !reader.HasFailed();
}

// On the start scene; on scene 0 when there is none, so that no lookup ever hands out
// null; unattached in a level without scenes.
void CLevel::BuildFallbacks()
{
    CScene* scene = GetStartScene();
    if (!scene && m_SceneCount > 0)
        scene = &m_Scenes[0];
    m_Fallbacks.Image = new CImageObject(scene);
    m_Fallbacks.Clip = new CClipObject(scene);
    m_Fallbacks.Video = new CVideoObject(scene);
    m_Fallbacks.Area = new CAreaObject(scene);
    m_Fallbacks.Group = new CGroupObject(scene);
}

CScene* CLevel::GetScene(uint32_t index) const
{
    return index < m_SceneCount ? &m_Scenes[index] : nullptr;
}

CScene* CLevel::FindScene(const char* name) const
{
    // A null name is looked up as the empty one, since a string_view must not be built from null.
    const auto found = m_ScenesByName.find(name ? std::string_view(name) : std::string_view());
    return found != m_ScenesByName.end() ? found->second : nullptr;
}

CScene* CLevel::FindSceneByGuid(uint64_t guid) const
{
    for (uint32_t i = 0; i < m_SceneCount; ++i) {
        if (m_Scenes[i].GetGuid() == guid)
            return &m_Scenes[i];
    }
    return nullptr;
}

CSceneObject* CLevel::FindObjectByPath(const char* path) const
{
    const char* slash = path ? std::strchr(path, '/') : nullptr;
    if (!slash)
        return nullptr;
    // "room/box/lid" gives the scene "room" and the inner path "box/lid".
    const CScene* scene = FindScene(std::string(path, slash).c_str());
    return scene ? scene->FindObjectByInnerPath(slash + 1) : nullptr;
}

CScene* CLevel::GetStartScene() const
{
    for (uint32_t i = 0; i < m_SceneCount; ++i) {
        if (m_Scenes[i].HasFlags(SceneFlagStart))
            return &m_Scenes[i];
    }
    return nullptr;
}

void CLevel::UpdateScripts()
{
    m_Scripts->Update();
}

void CLevel::InitScripts()
{
    m_Scripts->Activate();
}

void CLevel::SetTooltipsEnabled(bool enabled)
{
    for (uint32_t i = 0; i < m_SceneCount; ++i)
        m_Scenes[i].SetTooltipsEnabled(enabled);
}

bool CLevel::IsScriptBusy() const
{
    return m_Scripts->IsBusy();
}

void CLevel::NotifyOwner()
{
    if (m_Owner)
        m_Owner->Snapshot();
}

void CLevel::SetTimePaused(bool paused)
{
    m_TimeGroup->SetPaused(paused);
}

bool CLevel::IsTimePaused() const
{
    return m_TimeGroup->IsPaused();
}

} // namespace qe
