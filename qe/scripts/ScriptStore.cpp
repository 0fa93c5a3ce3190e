/*
 * Keeps one script image for the process and makes level scripts from its records. Loading,
 * building, saving and releasing go to m_Image, which kScriptImage sets up with the file name,
 * tag, version, checker and builder. An image must be loaded or built before a level can be found
 * in it.
 */
#include "qe/scripts/ScriptStore.h"

#include "core/diag/MessageBox.h"
#include "qe/dump/QuestSource.h"
#include "qe/dump/NameField.h"
#include "qe/world/Level.h"
#include "qe/scripts/SceneScripts.h"
#include "qe/scripts/ScriptDump.h"

namespace qe::scripts {

namespace {

// The dump is not looked at, so the text is the same whatever was wrong with it.
void TellDamagedScriptDump(const kt::core::CBinDump&)
{
    kt::core::ShowMessageBox("Error", "quest_script.bindump has incompatible version.");
}

const qe::SDumpImageKind kScriptImage = {kScriptDumpFile,  "QSC", kScriptDumpVersion, CheckScriptImage,
                                         BuildScriptImage, TellDamagedScriptDump, nullptr};

} // namespace

CScriptStore& CScriptStore::Instance()
{
    // Never destroyed: level scripts point into the image until the end.
    static CScriptStore* instance = new CScriptStore();
    return *instance;
}

CScriptStore::CScriptStore() : m_Image(kScriptImage) {}

void CScriptStore::Load()
{
    CQuestXmlSource xml;
    Load(xml);
}

void CScriptStore::Load(CQuestXmlSource& xml)
{
    m_Image.Load(xml);
}

void CScriptStore::BuildFromXml()
{
    CQuestXmlSource xml;
    m_Image.BuildFromXml(xml);
}

void CScriptStore::BuildFromXml(const kt::core::CSettingsGroup& document)
{
    m_Image.BuildFromXml(document);
}

bool CScriptStore::SaveDump() const
{
    return m_Image.SaveDump();
}

// Level scripts point into the image, so they must be gone before this call.
void CScriptStore::Clear()
{
    m_Image.Clear();
}

const SScriptLevelRecord* CScriptStore::FindLevelRecord(const char* name) const
{
    const uint8_t* image = GetImage();
    const uint32_t size = GetSize();
    // Levels start at offset 4 and follow each other by ByteSize: a first level of 1000 bytes puts
    // the second at 1004. CheckLevel's rules for ByteSize are what make this step land on a
    // record. Without an image the loop does not run.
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
