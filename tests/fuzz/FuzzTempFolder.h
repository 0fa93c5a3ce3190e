#pragma once
// What the fuzz targets that read files by name share: a private folder of the process's
// own, removed at exit.
#include "platform/fs/PrivateFile.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace kt::test {

// A fresh private folder, removed at exit. The path is leaked on purpose: the statics
// that hold it may be gone when the exit handler runs.
inline const std::string& FuzzTempFolder(const char* prefix)
{
    static const std::string* folder = [prefix] {
        std::string path, error;
        if (!platform::MakePrivateTempFolder(prefix, path, error))
            std::abort();
        auto* kept = new std::string(path);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(*folder, ignored);
        });
        return kept;
    }();
    return *folder;
}

} // namespace kt::test
