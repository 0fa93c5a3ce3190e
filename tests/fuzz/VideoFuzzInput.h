#pragma once
// What the video fuzz targets share: the players open files by name, so each input is
// written to a file of this process's own, and they draw on the null device.
#include "graphics/Direct3DDevice.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace kt::test {

// Once per process.
inline void UseNullDevice()
{
    static const bool created = [] {
        graphics::CDirect3DDevice::Instance().SetBackend(platform::gpu::EBackend::Null);
        return graphics::CDirect3DDevice::Instance().CreateOrReset(nullptr, 64, 64, false);
    }();
    (void)created;
}

// The input's bytes in a temporary file named after the target; the path, or empty when
// it could not be written.
inline std::string WriteVideoInput(const char* stem, const char* extension, const uint8_t* data, size_t size)
{
    static const std::string path =
        (std::filesystem::temp_directory_path() / (stem + std::to_string(::getpid()) + extension)).string();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return {};
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written ? path : std::string();
}

} // namespace kt::test
