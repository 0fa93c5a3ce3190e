// fuzz-links: kt_core
// The sound declarations from arbitrary bytes; the first byte picks the kind: an "SNDS"
// dump as the audio manager reads it, or the sounds.xml it is built from. Every dump the
// builder makes must pass the load check and hold usable records only, each with the line
// of the text its element starts on.
#include "core/decl/SoundDeclarations.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace kt::core;

// Reads every record the way the audio manager does; true when each one was usable.
bool WalkSoundDump(const CByteReader& dump)
{
    bool allUsable = true;
    volatile size_t sink = 0;
    const uint32_t count = GetSoundRecordCount(dump);
    for (uint32_t i = 0; i < count; ++i) {
        SSoundRecord record;
        if (!ReadSoundRecord(dump, i, record))
            __builtin_trap(); // the check promised every record
        if (!IsSoundRecordUsable(record)) {
            allUsable = false;
            continue;
        }
        sink = sink + std::strlen(record.File.GetText()) + std::strlen(record.Id.GetText()) +
               std::strlen(record.GroupTemplate.GetText()) + size_t(record.Repeat);
    }
    (void)sink;
    return allUsable;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > UINT32_MAX)
        return 0;
    const std::vector<uint8_t> rest(data + 1, data + size);
    if (data[0] % 2 == 0) {
        const CByteReader dump(rest.data(), rest.size());
        std::string problem;
        if (CheckSoundDump(dump, problem))
            WalkSoundDump(dump);
        return 0;
    }
    const char* const xml = reinterpret_cast<const char*>(rest.data());
    const uint32_t length = uint32_t(rest.size());
    CDeclarationProblems problems("resdecl");
    CDeclarationValues values("properties/sounds.xml", xml, length, problems);
    std::vector<uint8_t> built;
    std::vector<int> lines;
    if (!BuildSoundDump(xml, length, built, nullptr, values, &lines))
        return 0;
    std::string problem;
    const CByteReader dump(built.data(), built.size());
    if (!CheckSoundDump(dump, problem) || !WalkSoundDump(dump) || lines.size() != GetSoundRecordCount(dump))
        __builtin_trap();
    const int lastLine = 1 + int(std::count(rest.begin(), rest.end(), '\n'));
    for (const int line : lines) {
        if (line < 1 || line > lastLine)
            __builtin_trap();
    }
    return 0;
}
