#include "qe/scripts/ScriptStore.h"

#include "core/diag/Log.h"
#include "core/diag/MessageBox.h"
#include "core/settings/SettingsGroup.h"
#include "qe/dump/DumpImage.h"
#include "qe/dump/NameField.h"
#include "qe/world/Level.h"
#include "qe/scripts/SceneScripts.h"
#include "qe/scripts/ScriptDump.h"

namespace qe::scripts {

CScriptStore& CScriptStore::Instance()
{
    // Never destroyed: level scripts point into the image until the end.
    static CScriptStore* instance = new CScriptStore();
    return *instance;
}

void CScriptStore::Load()
{
    Clear();
    if (!m_Dump.Load(kScriptDumpFile)) {
        BuildFromXml();
        return;
    }
    std::string problem;
    if (!TakeCheckedImage(m_Dump, "QSC", kScriptDumpVersion, CheckScriptImage, problem)) {
        kt::core::CLog::Instance().Print("quest", kt::core::LogError, "%s is refused: %s", kScriptDumpFile,
                                         problem.c_str());
        m_Dump.Release();
        kt::core::ShowMessageBox("Error", "quest_script.bindump has incompatible version.");
    }
}

void CScriptStore::BuildFromXml()
{
    Clear();
    kt::core::CSettingsGroup document;
    document.LoadXml(kQuestXmlFile);
    m_Dump.Adopt(BuildScriptImage(document));
    m_Built = true;
}

bool CScriptStore::SaveDump() const
{
    return m_Built && WriteDumpFile(kScriptDumpFile, m_Dump);
}

void CScriptStore::Clear()
{
    m_Dump.Release();
    m_Built = false;
}

const SScriptLevelRecord* CScriptStore::FindLevelRecord(const char* name) const
{
    const uint8_t* image = GetImage();
    const uint32_t size = GetSize();
    for (uint32_t at = 4; image && at < size;) {
        const auto* level = reinterpret_cast<const SScriptLevelRecord*>(image + at);
        if (SameName(level->Name, name))
            return level;
        at += uint32_t(level->ByteSize);
    }
    return nullptr;
}

CLevelScripts* CScriptStore::CreateLevelScripts(CLevel& level, void* gameWindow) const
{
    const SScriptLevelRecord* record = FindLevelRecord(level.GetName().GetText());
    if (!record)
        return nullptr;
    auto* scripts = new CLevelScripts();
    scripts->Init(record, &level, gameWindow);
    return scripts;
}

} // namespace qe::scripts
