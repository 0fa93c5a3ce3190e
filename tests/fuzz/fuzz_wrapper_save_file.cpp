// fuzz-links: kt_wrapper kt_platform
// The movie's "options" and "players" files read back from arbitrary bytes (in any of
// the encodings the reader takes), as the wrapper hands them to the movie at start: the
// text must come back as lines each ending in CR LF, holding no other line break.
#include "tests/fuzz/FuzzTempFolder.h"
#include "tests/support/TempFiles.h"
#include "wrapper/src/SaveFolder.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void CheckLines(const std::string& text)
{
    for (size_t at = 0; at < text.size(); ++at) {
        const bool lineEnd = text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n';
        if (lineEnd) {
            ++at;
            continue;
        }
        if (text[at] == '\r' || text[at] == '\n')
            std::abort();
    }
    if (!text.empty() && text.size() < 2)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static wrapper::CSaveFolder* folder = [] {
        auto* made = new wrapper::CSaveFolder();
        if (!made->Prepare(kt::test::FuzzTempFolder("kt_fuzz_wrapper_save"), "fuzz"))
            std::abort();
        return made;
    }();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    kt::test::WriteDiskFile(folder->Path() + "options", bytes);
    kt::test::WriteDiskFile(folder->Path() + "players", bytes);
    std::string text;
    if (folder->ReadOptions(text))
        CheckLines(text);
    if (folder->ReadPlayers(text))
        CheckLines(text);
    return 0;
}
