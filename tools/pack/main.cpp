// ktpack: packs a folder of game data into a pack file, or lists a pack.
//   ktpack create <folder> <out.pack>
//   ktpack list <file.pack>
// Files under "!langs/<language>/" in the folder become that language's variants; what
// holds no data (a named pipe, a socket, a device, a link looping back) is passed over
// with its name, as archivers do, so a stray one never stops a pack from being made.
// A pack the game reads (game.pack, episode34.pack, episode56.pack) whose quest, beside
// the packs already in the folder it is written to, would leave levels of theirs
// unplayed is refused, the quests named: an episode carries the whole quest.
#include "core/fs/MappedFile.h"
#include "core/fs/PackDirectory.h"
#include "core/fs/PackWriter.h"
#include "tools/pack/EpisodeQuests.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: ktpack create <folder> <out.pack>\n"
                         "       ktpack list <file.pack>\n");
    return 2;
}

int Create(const char* folder, const char* packPath)
{
    const std::vector<std::string> dropped = kt::tools::FindDroppedLevels(folder, packPath);
    for (const std::string& text : dropped)
        std::fprintf(stderr, "ktpack: %s\n", text.c_str());
    if (!dropped.empty()) {
        std::fprintf(stderr, "ktpack: %s is not written: a player's game in a level it drops could not go on\n",
                     packPath);
        return 1;
    }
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
