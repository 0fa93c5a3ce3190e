#pragma once
#include "core/decl/BinDump.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kt::core {

// A declaration kind held as one dump of a three-letter magic and a version byte: the
// dump file when present, otherwise built from the XML source. A dump is copied to
// 4-byte alignment (records are read in place) and checked whole before it is held.
class CDeclarationDump {
public:
    struct SKind {
        const char* Letters;  // the magic, "CLP" or "PAR"
        uint8_t Version;
        const char* DumpFile; // read first, named in the refusal box, written by SaveDump
        const char* XmlFile;  // where a built dump says it came from
        const char* Channel;  // the log channel
        const char* LoadedLine; // logged (info) when Load is done; null for none
        CBinDump::Check Check;
    };

    CDeclarationDump(const CDeclarationDump&) = delete;
    CDeclarationDump& operator=(const CDeclarationDump&) = delete;

    // The dump file when present (an unusable one is reported and nothing is held),
    // otherwise built from the XML; an XML file that ends inside an open element is
    // logged, naming it, and what it held is used.
    bool Load();
    // Builds the dump from the XML even when a dump file is present (the authors' tool);
    // false too when an XML file ends inside an open element (see GetXmlDamage).
    bool LoadFromXml();
    // What is wrong with each XML file of the last build that ends inside an open element.
    const std::vector<std::string>& GetXmlDamage() const { return m_XmlDamage; }
    // Takes a dump (from a file or built); false, with the "Error" box, when its magic,
    // version or check fails. name says where it came from in the log.
    bool TakeDump(CBinDump dump, const char* name);
    // Writes a dump built from XML to the dump file.
    bool SaveDump() const;
    void Clear() { m_Dump.Release(); }
    const CBinDump& GetDump() const { return m_Dump; }

protected:
    explicit CDeclarationDump(SKind kind) : m_Kind(std::move(kind)) {}
    virtual ~CDeclarationDump() = default;

    // The dump block the kind builds from its XML files on disk.
    virtual std::vector<uint8_t> BuildFromXml() = 0;
    // Called by BuildFromXml for each source file the parser left open.
    void NoteXmlDamage(const std::string& file, const char* text, uint32_t length, int openAtEnd);

    CBinDump m_Dump;

private:
    bool TakeBuiltDump();

    SKind m_Kind;
    std::vector<std::string> m_XmlDamage;
};

} // namespace kt::core
