/*
 * Collects named files in memory and lays them out as one pack image. Files come in singly or from
 * a recursive walk of a folder, and both ways end in AddFile, which enforces the name rules. Build
 * first computes the total size and then fills the image in a second pass over the same sorted
 * map, so both passes must round offsets alike. When AddFolder fails, the files added before the
 * failure stay in the writer.
 */
#include "core/fs/PackWriter.h"

#include "core/fs/PackFormat.h"
#include "core/text/Format.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/DiskPath.h"
#include "platform/fs/FileKind.h"
#include "platform/fs/FileMapping.h"

#include <algorithm>
#include <cstring>

namespace kt::core {
namespace {

constexpr uint64_t kDataAlignment = 16;

} // namespace

bool CPackWriter::AddFile(const std::string& name, std::vector<uint8_t> data, std::string& error)
{
    // Names may have up to 111 bytes, which leaves room for the closing zero in the 112 of an
    // entry. A zero inside is refused because lookups take names as C strings, which would end
    // there.
    if (name.empty() || name.size() > kPackMaxNameLength || name.find('\0') != std::string::npos) {
        error = FormatString("\"%s\": a pack entry name holds 1 to %zu characters", name.c_str(), kPackMaxNameLength);
        return false;
    }
    // emplace leaves an existing entry as it is, so the data added first stays.
    if (!m_Files.emplace(name, std::move(data)).second) {
        error = FormatString("\"%s\" is added twice", name.c_str());
        return false;
    }
    return true;
}

bool CPackWriter::AddFolder(const std::string& folder, std::string& error)
{
    const platform::FileStatus status = platform::ProbePath(folder);
    if (status.kind != platform::FileKind::Folder) {
        error = FormatString("%s is not a folder", folder.c_str());
        return false;
    }
    // The root is on the list from the start, so a link back to it is noticed as well.
    std::vector<SOpenFolder> open{{status.device, status.inode, folder}};
    return AddFolderBelow(folder, "", open, error);
}

// Walks depth first. open holds just the chain of folders from the root down to this one, not
// every folder seen: a folder reached through two sibling links is packed under both names, while
// a link to one of its own outer folders would never end and is passed over.
bool CPackWriter::AddFolderBelow(const std::string& root, const std::string& relative, std::vector<SOpenFolder>& open,
                                 std::string& error)
{
    const std::string folder = relative.empty() ? root : root + "/" + relative;
    std::vector<platform::DirectoryItem> items;
    if (!platform::ListDirectory(folder, items)) {
        error = FormatString("cannot list %s", folder.c_str());
        return false;
    }
    for (const platform::DirectoryItem& item : items) {
        const std::string name = relative.empty() ? item.name : relative + "/" + item.name;
        const std::string path = root + "/" + name;
        const platform::FileStatus status = platform::ProbePath(path);
        // This test comes before any read, since opening a named pipe can block until something
        // writes to it.
        if (const char* special = platform::DescribeSpecialFile(status.kind)) {
            m_PassedOver.push_back(FormatString("%s is %s, not a file", path.c_str(), special));
            continue;
        }
        if (status.kind == platform::FileKind::LinkLoop) {
            m_PassedOver.push_back(FormatString("%s is a link that loops", path.c_str()));
            continue;
        }
        if (status.kind == platform::FileKind::Folder) {
            const auto outer = std::find_if(open.begin(), open.end(), [&status](const SOpenFolder& walked) {
                return walked.Device == status.device && walked.Inode == status.inode;
            });
            if (outer != open.end()) {
                m_PassedOver.push_back(
                    FormatString("%s is a link that loops back to %s", path.c_str(), outer->Path.c_str()));
                continue;
            }
            open.push_back({status.device, status.inode, path});
            const bool added = AddFolderBelow(root, name, open, error);
            // Popped before the result is looked at, so the chain is right again on failure too.
            open.pop_back();
            if (!added)
                return false;
            continue;
        }
        std::vector<uint8_t> data;
        std::string why;
        if (!platform::ReadRegularFile(path, data, why)) {
            error = FormatString("cannot read %s: %s", path.c_str(), why.c_str());
            return false;
        }
        if (!AddFile(name, std::move(data), error))
            return false;
    }
    return true;
}

bool CPackWriter::Build(std::vector<uint8_t>& image, std::string& error) const
{
    const uint64_t directoryEnd = sizeof(PackHeader) + uint64_t(m_Files.size()) * sizeof(PackEntry);
    uint64_t total = directoryEnd;
    // Two files of 5 and 20 bytes: the directory ends at 12 + 2 * 128 = 268, the first file lies
    // at 272 to 277, the second at 288 to 308, so the total is 308.
    for (const auto& file : m_Files)
        total = (total + kDataAlignment - 1) / kDataAlignment * kDataAlignment + file.second.size();
    // The sum is kept in 64 bits and checked here, so the casts to 32 bits below lose nothing. The
    // entry count fits as well, as each entry adds 128 bytes.
    if (total > UINT32_MAX) {
        error = "the pack would pass 4 GiB";
        return false;
    }
    // Filled with zeros, so the gaps between files have fixed contents and equal input gives equal
    // images.
    image.assign(total, 0);

    PackHeader header;
    std::memcpy(header.Magic, kPackMagic, sizeof(kPackMagic));
    header.Version = kPackVersion;
    header.EntryCount = static_cast<uint32_t>(m_Files.size());
    header.TotalSize = static_cast<uint32_t>(total);
    std::memcpy(image.data(), &header, sizeof(header));

    uint64_t entryAt = sizeof(PackHeader);
    uint64_t dataAt = directoryEnd;
    for (const auto& file : m_Files) {
        // This must stay the same rounding as in the sizing loop, or the copies would run past the
        // end of the image.
        dataAt = (dataAt + kDataAlignment - 1) / kDataAlignment * kDataAlignment;
        PackEntry entry{}; // zero padding: no stray bytes in the file
        entry.Name.Assign(file.first.c_str(), file.first.size());
        entry.Name.UpdateHash(); // stored: readers never compute it
        entry.Size = static_cast<uint32_t>(file.second.size());
        entry.Offset = static_cast<uint32_t>(dataAt);
        std::memcpy(image.data() + entryAt, &entry, sizeof(entry));
        // data() of an empty vector may be null, which memcpy does not allow even for zero bytes.
        if (!file.second.empty())
            std::memcpy(image.data() + dataAt, file.second.data(), file.second.size());
        entryAt += sizeof(PackEntry);
        dataAt += file.second.size();
    }
    return true;
}

bool CPackWriter::Write(const std::string& path, std::string& error) const
{
    // The image is complete in memory before the disk is touched, so a pack that is too large
    // leaves the file at path alone.
    std::vector<uint8_t> image;
    if (!Build(image, error))
        return false;
    // Packs ship with the game: the umask decides who reads them.
    return platform::WriteFileAtomically(path, image.data(), image.size(), error, platform::NewFileMode::kFromUmask);
}

} // namespace kt::core
