#pragma once
#include "core/settings/SettingsGroup.h"

#include <string>

namespace qe {

// Reads "properties/quest.xml" through the file system, whole or not at all: false with
// what is wrong in problem, starting with the file's name (missing, there but not
// readable, not XML, cut short with the line of the element left open, or a document of
// another kind, whose root element is named). What a refused file held is not kept.
// fileRead, when given, takes the name of the file read (a language copy, a pack's entry).
bool LoadQuestXml(kt::core::CSettingsGroup& document, std::string& problem, std::string* fileRead = nullptr);

// The quest XML read once for everything built from it: the first Get reads it; a file
// that cannot be read whole is logged and shown to the player then, and only then.
class CQuestXmlSource {
public:
    // The document; null when it cannot be read whole.
    const kt::core::CSettingsGroup* Get();
    // Why Get gave null; empty before it is read or when it was read whole.
    const std::string& GetProblem() const { return m_Problem; }
    // Whether the file is absent (as far as Get found).
    bool IsMissing() const { return m_Missing; }
    // The name of the file Get read, as messages name it; empty before.
    const std::string& GetFileRead() const { return m_FileRead; }

private:
    kt::core::CSettingsGroup m_Document;
    std::string m_Problem;
    std::string m_FileRead;
    bool m_Read = false;
    bool m_Whole = false;
    bool m_Missing = false;
};

} // namespace qe
