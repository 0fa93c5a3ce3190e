// ktanimdecl: the clip and particle declarations of a game folder, for content authors.
//   ktanimdecl clips <folder>       properties/clips.xml (or clips/*.xml) -> properties/clips.bindump
//   ktanimdecl particles <folder>   properties/particle.xml (or properties/particles/*.xml)
//                                   -> properties/particles.bindump
//   ktanimdecl list <folder>        the declared clips, their elements and the particle
//                                   effects, as the game loads them
// The XML is read from the folder on disk; the log lines of the build go to standard error.
// A language copy of a source that cannot be read is told as the game tells it.
// A source that cannot be read whole (a number it cannot read among it, named with its
// line), holds a document of another kind, or names a texture image the folder's
// texture declarations do not hold is refused: exit status 1 and nothing written.
#include "core/decl/ClipDeclarations.h"
#include "core/decl/ParticleDeclarations.h"
#include "core/decl/TextureDeclarations.h"
#include "core/fs/FileSystem.h"
#include "tools/common/FolderCommand.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

using namespace kt;

// Each problem of the sources, named with its file; false when there was one. A dump of
// what came before damage would lose the rest without a word: nothing is written then.
bool TellProblems(const core::CDeclarationDump& declarations)
{
    for (const core::SDeclarationProblem& problem : declarations.GetProblems().Get())
        std::fprintf(stderr, "ktanimdecl: %s\n", problem.Text().c_str());
    return declarations.GetProblems().IsEmpty();
}

// A texture image that no declaration holds draws nothing in the game, with no word at
// build time: the build fails on it as on a damaged source. The images are checked
// against the folder's texture declarations; without usable ones they cannot be.
void CheckImages(core::CDeclarationDump& declarations)
{
    core::CFileSystem& files = core::CFileSystem::Instance();
    if (!files.FileExists("properties/resources.bindump") && !files.FileExists("properties/resources.xml")) {
        std::fprintf(stderr, "ktanimdecl: warning: the texture images are not checked: the folder declares no "
                             "textures\n");
        return;
    }
    core::CTextureDeclarations& textures = core::CTextureDeclarations::Instance();
    // Only the names are needed: no picture is read for its size.
    textures.SetSurfaceInfoReader([](const char*, core::SSurfaceInfo&) { return true; });
    if (!textures.Load()) {
        std::fprintf(stderr, "ktanimdecl: warning: the texture images are not checked: %s\n",
                     textures.GetProblem().c_str());
        return;
    }
    declarations.ReportUndeclaredImages([&textures](const char* image) { return textures.FindImage(image) != nullptr; });
}

int Build(core::CDeclarationDump& declarations, const char* what, uint32_t count)
{
    if (!TellProblems(declarations))
        return 1;
    if (!declarations.SaveDump())
        return 1;
    std::printf("%s: %u %s, %u bytes\n", declarations.GetDumpFile(), count, what, declarations.GetDump().GetSize());
    return 0;
}

// The clip and particle sources are read from disk alone, as the game reads them, so a
// language copy beside one is never used. One that cannot be read (empty, a folder) is
// told by the file system's own check, in the words the game uses for the files it reads
// through it: once, with the base file read in its place.
void TellUnreadableLanguageCopy(const core::CDeclarationDump& declarations)
{
    core::CFileSystem& files = core::CFileSystem::Instance();
    uint32_t size = 0;
    if (const uint8_t* bytes = files.ReadFile(declarations.GetXmlFile(), size))
        files.ReleaseFile(bytes);
}

int BuildClips()
{
    core::CClipDeclarations& clips = core::CClipDeclarations::Instance();
    TellUnreadableLanguageCopy(clips);
    if (clips.LoadFromXml())
        CheckImages(clips);
    return Build(clips, "clips", clips.GetCount());
}

int BuildParticles()
{
    core::CParticleDeclarations& particles = core::CParticleDeclarations::Instance();
    TellUnreadableLanguageCopy(particles);
    if (particles.LoadFromXml())
        CheckImages(particles);
    return Build(particles, "effects", particles.GetCount());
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
    core::CParticleDeclarations& particles = core::CParticleDeclarations::Instance();
    particles.Load();
    // What the game would tell and play on with is refused here.
    if (!TellProblems(clips) || !TellProblems(particles))
        return 1;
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
