// fuzz-links: kt_core
// Opens a pack image from arbitrary bytes and looks names up in it: a damaged pack must
// be refused or read without touching a byte outside the image.
#include "core/fs/PackDirectory.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact copy, so any read past the end hits the sanitizer's red zone.
    std::vector<uint8_t> image(data, data + size);
    kt::core::CPackDirectory directory;
    std::string problem;
    if (!directory.Attach(image.data(), image.size(), problem))
        return 0;
    volatile uint8_t sink = 0;
    for (uint32_t i = 0; i < directory.GetCount(); ++i) {
        const char* name = directory.GetName(i);
        const uint32_t size = directory.GetDataSize(i);
        if (size > 0)
            sink = sink + directory.GetBytes()[directory.GetDataOffset(i) + size - 1];
        directory.Find(name);
        // The name's own prefixes, some of them past the end of one run.
        const std::string text = name;
        for (size_t cut : {size_t(0), text.size() / 2, text.size()}) {
            uint32_t first = 0, end = 0;
            directory.FindPrefixRange(text.substr(0, cut).c_str(), first, end);
            if (end > directory.GetCount())
                __builtin_trap();
        }
    }
    directory.Find("properties/strings.xml");
    directory.Find(std::string(300, 'a').c_str());
    uint32_t first = 0, end = 0;
    directory.FindPrefixRange("!langs/de/", first, end);
    (void)sink;
    return 0;
}
