#pragma once
#include "AnimTestSupport.h"

#include "anim/ParticleEmitter.h"
#include "core/decl/BinDumpWriter.h"
#include "core/decl/ParticleDeclarations.h"

#include <string>
#include <vector>

namespace kt::misc::anim::test {

// Holds the particle declarations of the given "particle" elements.
inline bool DeclareParticles(const std::string& body)
{
    const std::string xml = "<?xml version=\"1.0\"?>\n<particles>" + body + "</particles>";
    std::vector<core::SParticleRecord> records;
    if (!core::ParseParticleXml(xml.data(), uint32_t(xml.size()), records))
        return false;
    core::CBinDump dump;
    dump.Adopt(core::MakeParticleDump(records));
    return core::CParticleDeclarations::Instance().TakeDump(std::move(dump), "test particles");
}

// The generator as the rules give it, written again here to check the emitter against.
class CReferenceRandom {
public:
    double Next()
    {
        m_Seed *= 16807u;
        return double((m_Seed >> 16) & 0x7FFF) / 32767.0;
    }
    // Draws until the index-th of the sequence (0 for the first).
    std::vector<double> Take(int count)
    {
        std::vector<double> draws;
        for (int i = 0; i < count; ++i)
            draws.push_back(Next());
        return draws;
    }

private:
    uint32_t m_Seed = 7;
};

} // namespace kt::misc::anim::test
