// fuzz-links: kt_core
// Feeds arbitrary bytes to the string table as a stored block (both magics) and as the
// XML source; every block the checks accept is searched and every text read to its end.
#include "core/strings/StringBlock.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace kt::core;

volatile uint32_t g_Sink;

void ReadBlock(const std::vector<uint8_t>& block)
{
    uint32_t count = 0;
    std::memcpy(&count, block.data() + 4, 4);
    uint32_t sum = 0;
    for (uint32_t i = 0; i < count; ++i) {
        int32_t id = 0;
        std::memcpy(&id, block.data() + 8 + 8 * static_cast<size_t>(i), 4);
        const char16_t* text = FindStringInBlock(block.data(), id);
        for (; text && *text; ++text)
            sum += *text;
        // The id after it, which the block may not hold (none follows the largest).
        if (id < INT32_MAX)
            sum += FindStringInBlock(block.data(), id + 1) != nullptr;
    }
    sum += static_cast<uint32_t>(WidenStringBlock(block.data()).size());
    g_Sink = g_Sink + sum;
}

void TryStored(std::vector<uint8_t> bytes, const char (&magic)[4])
{
    if (bytes.size() >= 4)
        std::memcpy(bytes.data(), magic, 4);
    std::string problem;
    if (ValidateStringBlock(bytes.data(), bytes.size(), magic, problem))
        ReadBlock(bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    TryStored(bytes, kStringDumpMagic);
    TryStored(bytes, kStringBlockMagic);

    bool parsed = false;
    const std::vector<uint8_t> built = BuildStringBlock(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size), parsed);
    if (!built.empty()) {
        std::string problem;
        if (!ValidateStringBlock(built.data(), built.size(), kStringBlockMagic, problem))
            __builtin_trap(); // a block built here must pass its own checks
        ReadBlock(built);
    }
    return 0;
}
