// fuzz-links: kt_anim kt_graphics kt_sound kt_core kt_platform
// The clip declarations from arbitrary bytes; the first byte picks the kind: a CLP dump,
// or the clip XML the dump is built from. A dump must be refused by its load check or
// give clips that load, play and copy without reading outside it; every dump the
// builder makes must pass that check.
#include "anim/Clip.h"
#include "core/decl/BinDump.h"
#include "core/decl/ClipDeclarations.h"
#include "core/decl/ClipsLoader.h"
#include "core/diag/MessageBox.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace kt;

// The declared clips played per input. Each may build up to
// CClip::kMaxNestedElementsPerInstance nested elements, so playing every clip of a fan-out
// dump builds tens of thousands per input.
// A clip reaches the others through its nested views and mutations bring any declaration
// to the front, so two explore the loader as all of them do; the second loads after the
// first, so a clip that spent its nested-element budget leaves the next one a fresh budget.
constexpr uint32_t kPlayedClips = 2;

// Loads the first declared clips and runs them through the timing operations.
void PlayFirstClips()
{
    const core::CBinDump& dump = core::CClipDeclarations::Instance().GetDump();
    const core::CByteReader reader = dump.GetReader();
    const uint32_t count = reader.Get<core::SClipDumpHeader>(0).Count;
    for (uint32_t i = 0; i < count && i < kPlayedClips; ++i) {
        const auto entry = reader.Get<core::SClipDirectoryEntry>(sizeof(core::SClipDumpHeader) +
                                                                 uint64_t(i) * sizeof(core::SClipDirectoryEntry));
        misc::anim::CClip clip;
        if (!clip.Load(entry.Id.GetText(), true))
            continue;
        for (int time : {0, 1, 499, 500, 1000, 2999})
            clip.Seek(time);
        clip.SetTime(1234);
        clip.Update();
        clip.Stop();
        clip.SetTime(77);
        clip.SetPosition(core::CVector2(10, 20));
        clip.SetRotation(0.5f);
        clip.SetSize(core::CVector2(30, 40));
        misc::anim::CClip copy(clip);
        copy.Play();
        copy.Seek(600);
        for (misc::anim::CClip::CChildIterator it = copy.ChildrenBegin(); !it.AtEnd(); it.Next())
            it.Current()->ContainsPoint(core::CVector2(1, 2));
    }
}

void Dump(const uint8_t* data, size_t size)
{
    core::CBinDump dump;
    dump.Adopt(std::vector<uint8_t>(data, data + size));
    if (core::CClipDeclarations::Instance().TakeDump(std::move(dump), "fuzz"))
        PlayFirstClips();
}

void Xml(const uint8_t* data, size_t size)
{
    core::ClipsLoader loader;
    loader.Parse(reinterpret_cast<const char*>(data), uint32_t(size));
    std::vector<uint8_t> built = loader.MakeDump();
    std::string problem;
    if (!core::CheckClipDump(core::CByteReader(built.data(), built.size()), problem))
        __builtin_trap();
    core::CBinDump dump;
    dump.Adopt(std::move(built));
    if (!core::CClipDeclarations::Instance().TakeDump(std::move(dump), "fuzz"))
        __builtin_trap();
    PlayFirstClips();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > UINT32_MAX)
        return 0;
    // An exact copy of the rest, so a read past the end meets the sanitizer's red zone.
    const std::vector<uint8_t> rest(data + 1, data + size);
    if (data[0] % 2 == 0)
        Dump(rest.data(), rest.size());
    else
        Xml(rest.data(), rest.size());
    core::CClipDeclarations::Instance().Clear();
    return 0;
}
