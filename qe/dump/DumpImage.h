#pragma once
#include "core/decl/BinDump.h"
#include "core/settings/SettingsGroup.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qe {

class CQuestXmlSource;

// What tells one of the quest's two images (quest, scripts) from the other.
struct SDumpImageKind {
    const char* DumpFile;
    const char* Letters; // the magic's three letters
    uint8_t Version;
    // The check run once on a dump before its records are read in place.
    bool (*Check)(const kt::core::CByteReader& image, std::string& problem);
    std::vector<uint8_t> (*Build)(const kt::core::CSettingsGroup& document);
    // The box for a dump that is there but damaged.
    void (*TellDamaged)(const kt::core::CBinDump& dump);
    // Why an image whose records are whole cannot be played all the same (a level named
    // twice); empty when it can. Null: nothing to look for.
    std::string (*FindUnplayable)(const uint8_t* image, uint32_t size);
};

// One quest image for the whole run: its dump file read in place when it is there, else
// the same image built from the quest XML. A dump or an XML that cannot be read whole
// leaves no image and a problem that names the file; such a quest is never played in part.
class CDumpImage {
public:
    explicit CDumpImage(const SDumpImageKind& kind) : m_Kind(kind) {}

    // The dump when there is one; a damaged or unreadable one is logged and told in a box.
    void Load(CQuestXmlSource& xml);
    // The image built from the XML whatever dump exists. A quest XML that is not there
    // at all builds the header alone (no levels), with the problem set; one whose image
    // cannot be played is refused in a box and the log.
    void BuildFromXml(CQuestXmlSource& xml);
    // The built image of a quest XML already read, with the problem set when it cannot be
    // played, told nowhere.
    void BuildFromXml(const kt::core::CSettingsGroup& document);
    // Writes a built image to the dump file through the atomic file helper; false for an
    // image read from the dump, no image, or a failed write (logged).
    bool SaveDump() const;
    void Clear();
    // The image kept, but refused for play for what its records mean to the game above.
    void Refuse(const std::string& problem) { m_Problem = problem; }

    const uint8_t* GetBytes() const { return m_Dump.GetBytes(); }
    uint32_t GetSize() const { return m_Dump.GetSize(); }
    bool IsBuilt() const { return m_Built; }
    // Why the quest cannot be played from this image, naming the file; empty when it can.
    const std::string& GetProblem() const { return m_Problem; }
    // The file the image was read or built from, as messages about its records name it;
    // empty without an image.
    const std::string& GetSourceName() const { return m_SourceName; }

private:
    // The image of the document, with the problem naming fileRead when it cannot be played.
    void Build(const kt::core::CSettingsGroup& document, const std::string& fileRead);

    const SDumpImageKind& m_Kind;
    kt::core::CBinDump m_Dump;
    bool m_Built = false;
    std::string m_Problem;
    std::string m_SourceName;
};

} // namespace qe
