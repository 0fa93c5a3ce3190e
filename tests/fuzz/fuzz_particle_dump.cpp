// fuzz-links: kt_anim kt_graphics kt_sound kt_core kt_platform
// The particle declarations from arbitrary bytes; the first byte picks the kind: a PAR
// dump, or the particle XML the dump is built from. A dump must be refused by its load
// check or give emitters that load and run; every dump the builder makes must pass.
#include "anim/ParticleEmitter.h"
#include "core/decl/BinDump.h"
#include "core/decl/ParticleDeclarations.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace kt;

void RunEveryEffect()
{
    core::CParticleDeclarations& declarations = core::CParticleDeclarations::Instance();
    const core::CByteReader reader = declarations.GetDump().GetReader();
    for (uint32_t i = 0; i < declarations.GetCount() && i < 16; ++i) {
        const auto record = reader.Get<core::SParticleRecord>(sizeof(core::SParticleDumpHeader) +
                                                              uint64_t(i) * sizeof(core::SParticleRecord));
        misc::CParticleEmitter emitter;
        if (!emitter.Load(record.Id.GetText()))
            continue;
        emitter.Update(16);
        emitter.MoveTo(10, 20);
        emitter.Update(70000);
        emitter.MoveTo(-5, 3);
        emitter.Advance(100, 20);
        emitter.SetEmission(1000);
        emitter.Update(33);
        emitter.IsFinished();
        misc::CParticleEmitter copy(emitter);
        copy.Restart();
        copy.Update(16);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > UINT32_MAX)
        return 0;
    const std::vector<uint8_t> rest(data + 1, data + size);
    misc::SetParticleRandomSeed(7);
    if (data[0] % 2 == 0) {
        core::CBinDump dump;
        dump.Adopt(rest);
        if (core::CParticleDeclarations::Instance().TakeDump(std::move(dump), "fuzz"))
            RunEveryEffect();
    } else {
        std::vector<core::SParticleRecord> records;
        core::ParseParticleXml(reinterpret_cast<const char*>(rest.data()), uint32_t(rest.size()), records);
        std::vector<uint8_t> built = core::MakeParticleDump(records);
        std::string problem;
        if (!core::CheckParticleDump(core::CByteReader(built.data(), built.size()), problem))
            __builtin_trap();
        core::CBinDump dump;
        dump.Adopt(std::move(built));
        if (!core::CParticleDeclarations::Instance().TakeDump(std::move(dump), "fuzz"))
            __builtin_trap();
        RunEveryEffect();
    }
    core::CParticleDeclarations::Instance().Clear();
    return 0;
}
