/*
 * Maps whole disk files into memory and tracks them in a fixed table of slots. MapFileA claims a
 * free slot and hands out the view's address, which is then the key by which UnmapFile and
 * GetMappedFileSize find the slot again. Each of them holds the table's lock while it searches.
 */
#include "core/fs/MappedFile.h"

#include "core/text/Utf.h"
#include "platform/fs/DiskPath.h"
#include "platform/fs/FileMapping.h"

#include <array>
#include <mutex>

namespace kt::core {
namespace {

struct MappedSlot {
    platform::FileView view;
    uint32_t size = 0;
};

// The table is used from the main thread; worker threads only read the bytes. The lock
// keeps it sound should another thread map a file all the same.
struct MappedTable {
    std::mutex lock;
    std::array<MappedSlot, kMappedFileSlots> slots;
};

MappedTable& Table()
{
    static MappedTable* table = new MappedTable; // lives until the process ends
    return *table;
}

} // namespace

const uint8_t* MapFileA(const char* path, uint32_t* size)
{
    return MapFileA(path, size, nullptr);
}

const uint8_t* MapFileA(const char* path, uint32_t* size, std::string* problem)
{
    if (!path || !*path)
        return nullptr;
    MappedTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    MappedSlot* free = nullptr;
    for (MappedSlot& slot : table.slots) {
        // A null address marks a free slot, which is why UnmapFile resets the whole slot.
        if (!slot.view.bytes) {
            free = &slot;
            break;
        }
    }
    if (!free) {
        if (problem)
            *problem = "every one of the " + std::to_string(kMappedFileSlots) + " file mappings is in use";
        return nullptr;
    }
    std::string found;
    // Returns without a problem text, which is how callers tell a missing file from an unreadable
    // one.
    if (!platform::FindExistingPath(path, found))
        return nullptr;
    platform::FileView view;
    std::string why;
    if (platform::MapFileViewWithReason(found, view, why) != platform::MapOutcome::Mapped) {
        if (problem)
            *problem = why;
        return nullptr;
    }
    // Slots and callers keep sizes in 32 bits. The view is not in the table yet, so it has to be
    // unmapped here.
    if (view.size > UINT32_MAX) {
        platform::UnmapFileView(view);
        return nullptr;
    }
    free->view = view;
    free->size = static_cast<uint32_t>(view.size);
    if (size)
        *size = free->size;
    return view.bytes;
}

// Makes the text fit after a file name: "it is empty" loses its first three characters and becomes
// "is empty".
std::string DescribeMapProblem(const std::string& problem)
{
    if (problem.empty())
        return "is missing";
    // The platform says "it is empty", "it is a folder", "it is not a file".
    if (problem.rfind("it is ", 0) == 0)
        return problem.substr(3);
    return "cannot be read: " + problem;
}

const uint8_t* MapFileW(const std::u16string& path, uint32_t* size)
{
    // The converted path is a temporary that lives until the call returns.
    return MapFileA(WideToUtf8(path).c_str(), size);
}

void UnmapFile(const uint8_t* bytes)
{
    if (!bytes)
        return;
    MappedTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    for (MappedSlot& slot : table.slots) {
        if (slot.view.bytes == bytes) {
            // Unmapping needs the view, so the slot is cleared afterwards. An address that is not
            // in the table is ignored.
            platform::UnmapFileView(slot.view);
            slot = MappedSlot{};
            return;
        }
    }
}

uint32_t GetMappedFileSize(const uint8_t* bytes)
{
    if (!bytes)
        return 0;
    MappedTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    for (const MappedSlot& slot : table.slots) {
        if (slot.view.bytes == bytes)
            return slot.size;
    }
    return 0;
}

} // namespace kt::core
