#pragma once
#include "core/decl/ClipDumpFormat.h"
#include "core/decl/DeclarationDump.h"
#include "core/io/ByteReader.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kt::core {

// The clip declarations: one dump of every declared clip, whose blocks clip instances
// read in place. The dump is checked whole when it is taken, so a block found here has
// element records that chain to their terminator inside it, with sizes that hold their
// kind parts and sub-records, and valid names. The dump is "properties/clips.bindump"
// (CLP 2) when present, otherwise built from "properties/clips.xml" or "clips/*.xml".
class CClipDeclarations : public CDeclarationDump {
public:
    static CClipDeclarations& Instance();

    // The clip's data block, or null.
    const SClipHead* Find(const char* id) const;
    uint32_t GetCount() const;

private:
    CClipDeclarations();

    std::vector<uint8_t> BuildFromXml() override;
    std::vector<SImageUse> ListImageUses() const override;

    std::map<std::string, std::string> m_Sources; // of a build from XML: clip id -> its file
};

// The check a dump passes before anything reads it; false with what is wrong in problem.
bool CheckClipDump(const CByteReader& dump, std::string& problem);

} // namespace kt::core
