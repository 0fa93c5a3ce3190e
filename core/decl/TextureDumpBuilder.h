#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kt::core {

// What a texture file's header says, read without decoding the file.
struct SSurfaceInfo {
    int Width = 0;
    int Height = 0;
    int Format = 0; // texture format id: 1 for picture files
    // When the file cannot be read: its name and what is wrong with it.
    std::string Problem;
};

// Reads a texture file's size and format (the image library does it; the core cannot
// decode pictures). False when the file cannot be read; info then holds what was read.
using SurfaceInfoReader = std::function<bool(const char* path, SSurfaceInfo& info)>;

// Builds the texture declaration dump ("TEX" 1) from the text of "resources.xml",
// computing every frame rectangle, delay and frame order. Declarations that cannot be
// stored are logged and left out; false when nothing usable results (no XML, or a dump
// larger than 16 MiB). Without a reader, sizes that must come from files are unknown.
// openAtEnd, when given, receives how many elements the text left open.
bool BuildTextureDump(const char* xml, uint32_t length, const SurfaceInfoReader& reader, std::vector<uint8_t>& dump,
                      int* openAtEnd = nullptr);

} // namespace kt::core
