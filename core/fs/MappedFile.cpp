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
    if (!path || !*path)
        return nullptr;
    MappedTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    MappedSlot* free = nullptr;
    for (MappedSlot& slot : table.slots) {
        if (!slot.view.bytes) {
            free = &slot;
            break;
        }
    }
    if (!free)
        return nullptr;
    std::string found;
    if (!platform::FindExistingPath(path, found))
        return nullptr;
    platform::FileView view;
    if (!platform::MapFileView(found, view))
        return nullptr;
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

const uint8_t* MapFileW(const std::u16string& path, uint32_t* size)
{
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
