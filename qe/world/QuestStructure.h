#pragma once
#include "core/decl/BinDump.h"
#include "qe/dump/QuestDumpFormat.h"

#include <cstdint>

namespace qe {

class CLevel;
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

    // The dump when there is one (a wrong header or a damaged file: a message and no
    // image), else the image built from the XML.
    void Load();
    // The image built from the XML whatever dump exists (what the dump tool writes).
    void BuildFromXml();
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

    const uint8_t* GetImage() const { return m_Dump.GetBytes(); }
    uint32_t GetSize() const { return m_Dump.GetSize(); }
    bool IsBuilt() const { return m_Built; }

private:
    kt::core::CBinDump m_Dump;
    bool m_Built = false;
};

} // namespace qe
