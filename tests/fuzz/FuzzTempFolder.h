#pragma once
// What the fuzz targets that read files by name share: a private folder of the process's
// own, removed at exit, and a way to read in it by names relative to it.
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

// The folder is the working one while this lives, and the one before it is again after:
// the game reads its files by names relative to it, and libFuzzer reads each next input
// by the name it was given, which may be relative to where it was started.
class CWorkingFolder {
public:
    explicit CWorkingFolder(const std::string& folder) : m_Before(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~CWorkingFolder()
    {
        std::error_code error;
        std::filesystem::current_path(m_Before, error);
        if (error)
            std::abort();
    }
    CWorkingFolder(const CWorkingFolder&) = delete;
    CWorkingFolder& operator=(const CWorkingFolder&) = delete;

private:
    std::filesystem::path m_Before;
};

} // namespace kt::test
