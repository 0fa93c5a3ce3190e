#pragma once
#include "qe/dump/DumpImage.h"
#include "qe/dump/QuestDumpFormat.h"

#include <cstdint>

namespace qe {

class CLevel;
class CQuestXmlSource;
class CSavableState;

// The whole quest as one read-only image in the quest dump's layout: the file
// "properties/quest.bindump" read in place when it exists, else the same image built
// from "properties/quest.xml". Run-time levels, scenes and objects point into it, so
// it lives until the process ends. Main thread only.
class CQuestStructure {
public:
    // The process's quest, created on first use and kept to the end of the process.
    static CQuestStructure& Instance();

    CQuestStructure();
    ~CQuestStructure();
    CQuestStructure(const CQuestStructure&) = delete;
    CQuestStructure& operator=(const CQuestStructure&) = delete;

    // The dump when there is one (a wrong header, a damaged or unreadable file: a message
    // and no image), else the image built from the XML (none from an XML that cannot be
    // read whole). xml is the quest XML shared with the scripts, read only when needed.
    void Load();
    void Load(CQuestXmlSource& xml);
    // The image built from the XML whatever dump exists.
    void BuildFromXml();
    // The image built from a quest XML already read (what the dump tool writes).
    void BuildFromXml(const kt::core::CSettingsGroup& document);
    // Writes a built image to "properties/quest.bindump"; false for an image read from
    // the dump, no image, or a failed write (logged).
    bool SaveDump() const;
    // Releases the image.
    void Clear();
    // A new run-time level from the first level record of that name (the caller owns
    // it); null without an image or such a level. gameWindow goes, opaque, to the
    // level's scripts; owner is asked for snapshots.
    CLevel* CreateLevel(const char* name, void* gameWindow, CSavableState* owner) const;

    uint32_t GetLevelCount() const;
    // Null past the end or without an image.
    const SQuestLevelRecord* GetLevelRecord(uint32_t index) const;
    // The first level record of that name; null when none.
    const SQuestLevelRecord* FindLevelRecord(const char* name) const;

    const uint8_t* GetImage() const { return m_Image.GetBytes(); }
    uint32_t GetSize() const { return m_Image.GetSize(); }
    bool IsBuilt() const { return m_Image.IsBuilt(); }
    // Why the quest cannot be played, naming the file; empty when it can.
    const std::string& GetProblem() const { return m_Image.GetProblem(); }
    // The file the quest was read from, as messages name it ("properties/quest.xml in
    // game.pack"); empty without a quest.
    const std::string& GetSourceName() const { return m_Image.GetSourceName(); }

private:
    CDumpImage m_Image;
};

} // namespace qe
