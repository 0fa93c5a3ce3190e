// fuzz-links: kt_wrapper
// Resolves arbitrary names from the movie in a save folder: a name that resolves must
// lie inside the folder, with no "." or ".." part and no NUL.
#include "wrapper/src/SaveFolder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = "/nonexistent/kt_fuzz_save/SAVE/";
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string name = bytes, path, why;
    if (wrapper::CSaveFolder::FindDataName(bytes, name) && name.size() > bytes.size())
        std::abort();
    for (const std::string& candidate : {bytes, name}) {
        if (!wrapper::CSaveFolder::ResolveName(folder, candidate, path, why))
            continue;
        const std::string tail = path.substr(folder.size());
        if (path.compare(0, folder.size(), folder) != 0 || tail.empty() || tail.front() == '/' ||
            tail.back() == '/' || path.find('\0') != std::string::npos || path.find("//", folder.size() - 1) != std::string::npos ||
            ("/" + tail + "/").find("/../") != std::string::npos || ("/" + tail + "/").find("/./") != std::string::npos)
            std::abort();
    }
    return 0;
}
