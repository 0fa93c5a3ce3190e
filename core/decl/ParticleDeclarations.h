#pragma once
#include "core/decl/DeclarationDump.h"
#include "core/decl/ParticleDumpFormat.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kt::core {

// The particle declarations: one record per effect, which emitters copy. The dump is
// "properties/particles.bindump" (PAR 1) when present, otherwise built from
// "properties/particle.xml" or "properties/particles/*.xml".
class CParticleDeclarations : public CDeclarationDump {
public:
    static CParticleDeclarations& Instance();

    // The record of the effect, or null.
    const SParticleRecord* Find(const char* id) const;
    uint32_t GetCount() const;

private:
    CParticleDeclarations();

    std::vector<uint8_t> BuildFromXml() override;
    std::vector<SImageUse> ListImageUses() const override;

    std::map<std::string, std::string> m_Sources; // of a build from XML: effect id -> its first file
};

// A record with the defaults of a declaration that gives no attributes.
SParticleRecord DefaultParticleRecord();
// The records of the "particle" elements of one document, appended in document order;
// false when it is not readable XML. openAtEnd, when given, receives how many elements
// the text left open; values tells the numbers it cannot read (without it they are
// logged as of properties/particle.xml).
bool ParseParticleXml(const char* xml, uint32_t length, std::vector<SParticleRecord>& records,
                      int* openAtEnd = nullptr);
bool ParseParticleXml(const char* xml, uint32_t length, std::vector<SParticleRecord>& records, int* openAtEnd,
                      CDeclarationValues& values);
// The PAR 1 dump of records sorted by id; of equal ids the first declared is kept.
std::vector<uint8_t> MakeParticleDump(std::vector<SParticleRecord> records);
// The check a dump passes before anything reads it.
bool CheckParticleDump(const CByteReader& dump, std::string& problem);

} // namespace kt::core
