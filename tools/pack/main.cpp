// ktpack: packs a folder of game data into a pack file, or lists a pack.
//   ktpack create <folder> <out.pack>
//   ktpack list <file.pack>
// Files under "!langs/<language>/" in the folder become that language's variants; what
// holds no data (a named pipe, a socket, a device, a link looping back) is passed over
// with its name, as archivers do, so a stray one never stops a pack from being made.
#include "core/fs/MappedFile.h"
#include "core/fs/PackDirectory.h"
#include "core/fs/PackWriter.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: ktpack create <folder> <out.pack>\n"
                         "       ktpack list <file.pack>\n");
    return 2;
}

int Create(const char* folder, const char* packPath)
{
    kt::core::CPackWriter writer;
    std::string error;
    const bool added = writer.AddFolder(folder, error);
    for (const std::string& passed : writer.GetPassedOver())
        std::fprintf(stderr, "ktpack: %s: passed over\n", passed.c_str());
    if (!added || !writer.Write(packPath, error)) {
        std::fprintf(stderr, "ktpack: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: %zu files\n", packPath, writer.GetFileCount());
    return 0;
}

int List(const char* packPath)
{
    uint32_t size = 0;
    std::string why;
    const uint8_t* bytes = kt::core::MapFileA(packPath, &size, &why);
    if (!bytes) {
        std::fprintf(stderr, "ktpack: %s %s\n", packPath, kt::core::DescribeMapProblem(why).c_str());
        return 1;
    }
    kt::core::CPackDirectory directory;
    std::string problem;
    if (!directory.Attach(bytes, size, problem)) {
        std::fprintf(stderr, "ktpack: %s is invalid: %s\n", packPath, problem.c_str());
        kt::core::UnmapFile(bytes);
        return 1;
    }
    for (uint32_t i = 0; i < directory.GetCount(); ++i)
        std::printf("%10u %10u %s\n", directory.GetDataOffset(i), directory.GetDataSize(i), directory.GetName(i));
    kt::core::UnmapFile(bytes);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "create") == 0)
        return Create(argv[2], argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "list") == 0)
        return List(argv[2]);
    return Usage();
}
