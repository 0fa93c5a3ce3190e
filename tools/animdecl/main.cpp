// ktanimdecl: the clip and particle declarations of a game folder, for content authors.
//   ktanimdecl clips <folder>       properties/clips.xml (or clips/*.xml) -> properties/clips.bindump
//   ktanimdecl particles <folder>   properties/particle.xml (or properties/particles/*.xml)
//                                   -> properties/particles.bindump
//   ktanimdecl list <folder>        the declared clips, their elements and the particle
//                                   effects, as the game loads them
// The XML is read from the folder on disk; the log lines of the build go to standard error.
#include "core/decl/ClipDeclarations.h"
#include "core/decl/ParticleDeclarations.h"
#include "core/fs/FileSystem.h"
#include "tools/common/FolderCommand.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

using namespace kt;

// A dump of what came before the damage would lose the rest without a word: each
// damaged file is named and nothing is written.
void TellDamage(const core::CDeclarationDump& declarations)
{
    for (const std::string& damage : declarations.GetXmlDamage())
        std::fprintf(stderr, "ktanimdecl: %s\n", damage.c_str());
}

int BuildClips()
{
    core::CClipDeclarations& clips = core::CClipDeclarations::Instance();
    if (!clips.LoadFromXml()) {
        TellDamage(clips);
        return 1;
    }
    if (!clips.SaveDump())
        return 1;
    std::printf("properties/clips.bindump: %u clips, %u bytes\n",
                clips.GetDump().GetReader().Get<core::SClipDumpHeader>(0).Count, clips.GetDump().GetSize());
    return 0;
}

int BuildParticles()
{
    core::CParticleDeclarations& particles = core::CParticleDeclarations::Instance();
    if (!particles.LoadFromXml()) {
        TellDamage(particles);
        return 1;
    }
    if (!particles.SaveDump())
        return 1;
    std::printf("properties/particles.bindump: %u effects, %u bytes\n", particles.GetCount(),
                particles.GetDump().GetSize());
    return 0;
}

const char* KindName(int32_t kind)
{
    switch (kind) {
    case core::ClipElementPath:
        return "path";
    case core::ClipElementImage:
        return "image";
    case core::ClipElementParticle:
        return "particle";
    case core::ClipElementClip:
        return "clip";
    case core::ClipElementText:
        return "text";
    default:
        return "unknown";
    }
}

int List()
{
    core::CClipDeclarations& clips = core::CClipDeclarations::Instance();
    clips.Load();
    const core::CBinDump& dump = clips.GetDump();
    if (dump.IsEmpty()) {
        std::fprintf(stderr, "ktanimdecl: no usable clip declarations\n");
        return 1;
    }
    const core::CByteReader reader = dump.GetReader();
    const uint32_t count = reader.Get<core::SClipDumpHeader>(0).Count;
    for (uint32_t i = 0; i < count; ++i) {
        const auto entry =
            reader.Get<core::SClipDirectoryEntry>(sizeof(core::SClipDumpHeader) + i * sizeof(core::SClipDirectoryEntry));
        const core::SClipHead* head = clips.Find(entry.Id.GetText());
        std::printf("%s %gx%g%s\n", head->Id.GetText(), head->Width, head->Height,
                    (head->Flags & core::ClipAbsoluteTransform) ? " absolute" : "");
        const uint8_t* at = reinterpret_cast<const uint8_t*>(head) + sizeof(core::SClipHead);
        for (;;) {
            uint32_t size = 0;
            std::memcpy(&size, at, sizeof(size)); // the terminator is only these 4 bytes
            if (size == 0)
                break;
            core::SClipElementHead element;
            std::memcpy(static_cast<void*>(&element), at, sizeof(element));
            std::printf("  %s %s keypoints %u sounds %u events %u\n", KindName(element.Kind), element.Id.GetText(),
                        element.KeypointCount, element.SoundCount, element.EventCount);
            at += element.Size;
        }
    }
    core::CParticleDeclarations& particles = core::CParticleDeclarations::Instance();
    particles.Load();
    for (uint32_t i = 0; i < particles.GetCount(); ++i) {
        const auto record = particles.GetDump().GetReader().Get<core::SParticleRecord>(
            sizeof(core::SParticleDumpHeader) + uint64_t(i) * sizeof(core::SParticleRecord));
        std::printf("particle %s texture %s emission %g flags 0x%x\n", record.Id.GetText(),
                    record.TextureId.GetText(), record.Emission, unsigned(record.Flags));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return kt::tools::RunFolderCommand("ktanimdecl", argc, argv,
                                       {{"clips", BuildClips}, {"particles", BuildParticles}, {"list", List}});
}
