#pragma once
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/TempFiles.h"
#include "tools/common/RgbaImage.h"

namespace kt::tools {

// Shown by failed expectations on colours.
inline std::ostream& operator<<(std::ostream& os, const Rgba& c)
{
    return os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}

} // namespace kt::tools

namespace kt::tools::testing {

namespace fs = std::filesystem;

using TempFolder = kt::test::CTempFolder;
using kt::test::ReadDiskFile;
using kt::test::WriteDiskFile;

// Decoded back to RGBA; false when the file is not a readable picture.
bool ReadPng(const fs::path& path, RgbaImage& image);
bool ReadJpeg(const fs::path& path, RgbaImage& image);

struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

ToolRun RunFontGenTool(const std::vector<std::string>& args);
ToolRun RunImageGenTool(const std::vector<std::string>& args);

constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

} // namespace kt::tools::testing
