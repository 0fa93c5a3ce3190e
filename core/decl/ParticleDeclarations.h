#pragma once
#include "core/decl/BinDump.h"
#include "core/decl/ParticleDumpFormat.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kt::core {

// The particle declarations: one record per effect, which emitters copy.
class CParticleDeclarations {
public:
    static CParticleDeclarations& Instance();

    // "properties/particles.bindump" when present (an unusable one is reported and
    // nothing is held), otherwise built from "properties/particle.xml" or
    // "properties/particles/*.xml" on disk.
    bool Load();
    // Builds the dump from the XML even when a dump file is present (the authors' tool).
    bool LoadFromXml();
    // Takes a dump; false, with the "Error" box, when it is not a usable PAR 1 dump.
    bool TakeDump(CBinDump dump, const char* name);
    // Writes a dump built from XML to "properties/particles.bindump".
    bool SaveDump() const;
    void Clear() { m_Dump.Release(); }

    // The record of the effect, or null.
    const SParticleRecord* Find(const char* id) const;
    uint32_t GetCount() const;
    const CBinDump& GetDump() const { return m_Dump; }

    CParticleDeclarations(const CParticleDeclarations&) = delete;
    CParticleDeclarations& operator=(const CParticleDeclarations&) = delete;

private:
    CParticleDeclarations() = default;

    CBinDump m_Dump;
};

// A record with the defaults of a declaration that gives no attributes.
SParticleRecord DefaultParticleRecord();
// The records of the "particle" elements of one document, appended in document order;
// false when it is not readable XML.
bool ParseParticleXml(const char* xml, uint32_t length, std::vector<SParticleRecord>& records);
// The PAR 1 dump of records sorted by id; of equal ids the first declared is kept.
std::vector<uint8_t> MakeParticleDump(std::vector<SParticleRecord> records);
// The check a dump passes before anything reads it.
bool CheckParticleDump(const CByteReader& dump, std::string& problem);

} // namespace kt::core
