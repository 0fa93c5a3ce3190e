#pragma once
#include "core/diag/Log.h"
#include "core/fs/FileSystem.h"
#include "core/fs/PackWriter.h"
#include "core/text/Utf.h"
#include "tests/support/TempFiles.h"
#include "tests/support/TestLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kt::core::testing {

namespace fs = std::filesystem;

inline std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

inline std::string Text(const uint8_t* bytes, uint32_t size)
{
    return bytes ? std::string(reinterpret_cast<const char*>(bytes), size) : std::string("<null>");
}

using kt::test::CTempFolder;
using kt::test::ReadDiskFile;
using kt::test::WriteDiskFile;

// Packs a name -> contents table into a file.
inline void WritePack(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& files)
{
    CPackWriter writer;
    std::string error;
    for (const auto& file : files)
        ASSERT_TRUE(writer.AddFile(file.first, Bytes(file.second), error)) << error;
    ASSERT_TRUE(writer.Write(path.string(), error)) << error;
}

// Points the log at a file of its own and reads back what was written from then on.
class CLogCapture {
public:
    CLogCapture() : m_Path(m_Folder / "capture.ktlog"), m_Start(kt::test::OpenTestLog(m_Path)) {}
    std::string Contents() { return kt::test::ReadTestLog(m_Path, m_Start); }
    size_t Count(const std::string& needle)
    {
        const std::string text = Contents();
        size_t count = 0;
        for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
            ++count;
        return count;
    }

private:
    CTempFolder m_Folder;
    fs::path m_Path;
    size_t m_Start;
};

// Runs the file system in a fresh working folder with the given locale, and puts the
// process back as it was afterwards.
class FileSystemFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_OldDirectory = fs::current_path();
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* value = std::getenv(name);
            m_OldLocale.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
        fs::current_path(m_Folder.Path());
        CFileSystem::Destroy();
    }
    void TearDown() override
    {
        CFileSystem::Destroy();
        fs::current_path(m_OldDirectory);
        for (const auto& [name, value] : m_OldLocale) {
            if (value)
                ::setenv(name, value->c_str(), 1);
            else
                ::unsetenv(name);
        }
    }
    // The file system as the program starts it, with the language of this locale.
    CFileSystem& Start(const char* locale)
    {
        CFileSystem::Destroy();
        if (locale)
            ::setenv("LC_ALL", locale, 1);
        else
            ::unsetenv("LC_ALL");
        return CFileSystem::Instance();
    }
    fs::path Here(const std::string& name) const { return m_Folder / name; }

    CTempFolder m_Folder;
    fs::path m_OldDirectory;
    std::vector<std::pair<const char*, std::optional<std::string>>> m_OldLocale;
};

} // namespace kt::core::testing
