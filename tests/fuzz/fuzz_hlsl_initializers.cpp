// fuzz-links: kt_platform
// The reader of shader constants' initial values, on arbitrary text: it must finish
// without reading outside the text, whatever the brackets, numbers and annotations.
#include "platform/gpu/HlslInitializers.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string source(reinterpret_cast<const char*>(data), size);
    for (const kt::platform::gpu::HlslInitializer& found : kt::platform::gpu::FindGlobalInitializers(source)) {
        if (found.name.empty() || (!found.literal && !found.values.empty()))
            __builtin_trap();
    }
    return 0;
}
