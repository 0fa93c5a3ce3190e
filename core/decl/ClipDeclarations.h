#pragma once
#include "core/decl/BinDump.h"
#include "core/decl/ClipDumpFormat.h"
#include "core/io/ByteReader.h"

#include <string>

namespace kt::core {

// The clip declarations: one dump of every declared clip, whose blocks clip instances
// read in place. The dump is checked whole when it is taken, so a block found here has
// element records that chain to their terminator inside it, with sizes that hold their
// kind parts and sub-records, and valid names.
class CClipDeclarations {
public:
    static CClipDeclarations& Instance();

    // "properties/clips.bindump" when present (an unusable one is reported and nothing is
    // held), otherwise built from "properties/clips.xml" or "clips/*.xml" on disk.
    bool Load();
    // Builds the dump from the XML even when a dump file is present (the authors' tool).
    bool LoadFromXml();
    // Takes a dump (from a file or built); false, with the "Error" box, when it is not a
    // usable CLP 2 dump. name says where it came from in the log.
    bool TakeDump(CBinDump dump, const char* name);
    // Writes a dump built from XML to "properties/clips.bindump".
    bool SaveDump() const;
    void Clear() { m_Dump.Release(); }

    // The clip's data block, or null.
    const SClipHead* Find(const char* id) const;
    const CBinDump& GetDump() const { return m_Dump; }

    CClipDeclarations(const CClipDeclarations&) = delete;
    CClipDeclarations& operator=(const CClipDeclarations&) = delete;

private:
    CClipDeclarations() = default;

    CBinDump m_Dump;
};

// The check a dump passes before anything reads it; false with what is wrong in problem.
bool CheckClipDump(const CByteReader& dump, std::string& problem);

} // namespace kt::core
