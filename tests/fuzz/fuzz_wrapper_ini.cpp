// fuzz-links: kt_wrapper
// Reads arbitrary bytes as the wrapper's configuration file (either encoding) and looks
// up every key it knows.
#include "wrapper/src/IniValues.h"
#include "wrapper/src/TextLines.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    wrapper::CIniValues ini;
    ini.LoadText(bytes);
    size_t total = 0;
    for (const char* key : {"SaveDir", "sharedDir", "title", "FlashWarning", "FlashLink", ""})
        total += ini.Value(key).size();
    // The save-file reading of the same bytes.
    const std::string text = wrapper::JoinLinesCrLf(wrapper::SplitLines(wrapper::DecodeTextBytes(bytes)));
    if (total > 6 * (text.size() + 1) * 3)
        std::abort();
    return 0;
}
