#pragma once
#include "qe/dump/DumpImage.h"
#include "qe/scripts/ScriptDumpFormat.h"

#include <cstdint>

namespace qe {
class CLevel;
class CQuestXmlSource;
}

namespace qe::scripts {

class CLevelScripts;

// The quest's scripts as one read-only image in the script dump's layout: the file
// "properties/quest_script.bindump" read in place when it exists, else the same image
// built from "properties/quest.xml". Level scripts are built on its records in place,
// so it lives until the process ends. Main thread only.
class CScriptStore {
public:
    // The process's store, created on first use and kept to the end of the process.
    static CScriptStore& Instance();

    CScriptStore();
    CScriptStore(const CScriptStore&) = delete;
    CScriptStore& operator=(const CScriptStore&) = delete;

    // The dump when there is one (a wrong header, a damaged or unreadable file: a message
    // and no image), else the image built from the XML (none from an XML that cannot be
    // read whole). xml is the quest XML shared with the quest, read only when needed.
    void Load();
    void Load(CQuestXmlSource& xml);
    // The image built from the XML whatever dump exists.
    void BuildFromXml();
    // The image built from a quest XML already read (what the dump tool writes).
    void BuildFromXml(const kt::core::CSettingsGroup& document);
    // Writes a built image to "properties/quest_script.bindump"; false for an image read
    // from the dump, no image, or a failed write (logged).
    bool SaveDump() const;
    // Releases the image.
    void Clear();

    // The first level record of that name; null when none.
    const SScriptLevelRecord* FindLevelRecord(const char* name) const;
    // The scripts of the level (the caller owns them); null without an image or a record
    // for the level. gameWindow goes, opaque, to the blocks and commands.
    CLevelScripts* CreateLevelScripts(CLevel& level, void* gameWindow) const;

    const uint8_t* GetImage() const { return m_Image.GetBytes(); }
    uint32_t GetSize() const { return m_Image.GetSize(); }
    bool IsBuilt() const { return m_Image.IsBuilt(); }
    // Why no level can be played with these scripts, naming the file; empty when they can.
    const std::string& GetProblem() const { return m_Image.GetProblem(); }
    // Refused for play by the game, for what it finds in the scripts (problem names the file).
    void Refuse(const std::string& problem) { m_Image.Refuse(problem); }
    // The file the scripts were read or built from, for messages about their records.
    const std::string& GetSourceName() const { return m_Image.GetSourceName(); }

private:
    CDumpImage m_Image;
};

} // namespace qe::scripts
