#pragma once
#include "core/decl/BinDump.h"
#include "core/decl/DeclarationSource.h"
#include "core/decl/DeclarationValues.h"

#include <cstdint>
#include <functional>
#include <optional>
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
        std::vector<const char*> Roots; // the root elements a source file may have
    };

    CDeclarationDump(const CDeclarationDump&) = delete;
    CDeclarationDump& operator=(const CDeclarationDump&) = delete;

    // The dump file when present (a damaged one, or one that cannot be read, is told and
    // nothing is held), otherwise built from the XML. Every problem of the sources is
    // told as it is found (see GetProblems), and what they held is used. No box is shown:
    // what keeps declarations out (GetIncomplete) is the caller's to tell.
    bool Load();
    // Builds the dump from the XML even when a dump file is present (the authors' tool);
    // false when anything was wrong with the sources (see GetProblems).
    bool LoadFromXml();
    // What the last load found wrong, each told in the log as it was found.
    const CDeclarationProblems& GetProblems() const { return m_Problems; }
    // The first of them that leaves declarations out (a dump refused; a source file
    // missing, unreadable, refused or read in part); null when every declaration was
    // read. A number that could not be read, or a name that names nothing, leaves none
    // out.
    const SDeclarationProblem* GetIncomplete() const { return m_Incomplete ? &*m_Incomplete : nullptr; }
    // Takes a dump (from a file or built); false, told as a problem that leaves every
    // declaration out, when its magic, version or check fails: a dump of this version
    // cut short or damaged inside is named with what is wrong in it, another kind or
    // version with both versions. name says where it came from.
    bool TakeDump(CBinDump dump, const char* name);
    // Writes a dump built from XML to the dump file.
    bool SaveDump() const;
    void Clear() { m_Dump.Release(); }
    const char* GetDumpFile() const { return m_Kind.DumpFile; }
    const char* GetXmlFile() const { return m_Kind.XmlFile; }
    const CBinDump& GetDump() const { return m_Dump; }

    // Tells each texture image the held declarations name that isDeclared does not know,
    // once each, with the file that declares it (kept in GetProblems).
    using ImageCheck = std::function<bool(const char* image)>;
    void ReportUndeclaredImages(const ImageCheck& isDeclared);

protected:
    explicit CDeclarationDump(SKind kind) : m_Problems(kind.Channel), m_Kind(std::move(kind)) {}
    virtual ~CDeclarationDump() = default;

    // The dump block the kind builds from its XML files on disk.
    virtual std::vector<uint8_t> BuildFromXml() = 0;
    // Each declaration naming a texture image: the file it came from, who names it
    // ("clip \"door\"") and the image.
    struct SImageUse {
        std::string File;
        std::string User;
        std::string Image;
    };
    virtual std::vector<SImageUse> ListImageUses() const = 0;

    // Reads one source file from disk with parse(text, length, openAtEnd, values) (false:
    // not readable XML; values tells the numbers it cannot read with their lines),
    // telling what is wrong with it: missing (told only when reportMissing), unreadable,
    // refused (not readable XML, or a document of another kind), or read (damage is
    // told). parse reads into a part of the caller's own, which keep adds to what is
    // held only when the file was read: a refused file adds nothing.
    enum class ESourceRead { Missing, Unreadable, Refused, Read };
    using Parse = std::function<bool(const char* text, uint32_t length, int* openAtEnd, CDeclarationValues& values)>;
    ESourceRead ReadSource(const std::string& file, const Parse& parse, const std::function<void()>& keep,
                           bool reportMissing);
    // Tells a problem that leaves declarations out (see GetIncomplete).
    void ReportIncomplete(std::string file, std::string what);
    // Where the held dump came from: the dump file, or the XML it was built from.
    bool IsFromDumpFile() const { return m_FromDumpFile; }
    const SKind& Kind() const { return m_Kind; }

    CBinDump m_Dump;
    CDeclarationProblems m_Problems;

private:
    bool TakeBuiltDump();
    // The problem told last leaves declarations out.
    void MarkIncomplete();

    SKind m_Kind;
    bool m_FromDumpFile = false;
    std::optional<SDeclarationProblem> m_Incomplete;
};

} // namespace kt::core
