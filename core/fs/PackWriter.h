#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kt::core {

// Builds pack files: the directory sorted by name in byte order with every name's hash,
// then the data of each file in directory order, each starting on a 16-byte boundary
// so that records and UTF-16 texts inside can be used in place.
class CPackWriter {
public:
    // False, with the reason in error, for an empty name, one longer than a pack entry
    // holds, or one added before.
    bool AddFile(const std::string& name, std::vector<uint8_t> data, std::string& error);
    // Every file below the folder, named by its path relative to it with "/" separators;
    // files under "!langs/<language>/" so become that language's variants. What holds no
    // data to ship (a named pipe, a socket, a device, a link back to a folder it lies in)
    // is passed over, never opened, and told in GetPassedOver; a file that cannot be read
    // fails the whole folder.
    bool AddFolder(const std::string& folder, std::string& error);
    // One line per thing passed over: "<path> is a named pipe, not a file".
    const std::vector<std::string>& GetPassedOver() const { return m_PassedOver; }

    size_t GetFileCount() const { return m_Files.size(); }
    // The whole pack image; false when it would pass 4 GiB.
    bool Build(std::vector<uint8_t>& image, std::string& error) const;
    // Built and written so that a failure leaves no half-written pack behind.
    bool Write(const std::string& path, std::string& error) const;

private:
    // A folder being walked, by its identity on disk and its path as told.
    struct SOpenFolder {
        uint64_t Device;
        uint64_t Inode;
        std::string Path;
    };
    bool AddFolderBelow(const std::string& root, const std::string& relative, std::vector<SOpenFolder>& open,
                        std::string& error);

    std::map<std::string, std::vector<uint8_t>> m_Files; // byte order, as the directory needs
    std::vector<std::string> m_PassedOver;
};

} // namespace kt::core
