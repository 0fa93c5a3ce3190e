#include "core/xml/XmlPool.h"

#include <cstdlib>
#include <mutex>

namespace kt::core {

// Block header; the storage follows it directly. The link is a full pointer, so the
// header is larger than two 32-bit words on 64-bit builds.
struct XmlPoolBlock {
    XmlPoolBlock* next;
    uint32_t freeBytes;
};

namespace {

constexpr uint32_t kHeaderSize = kXmlPoolHeaderSize;
static_assert(sizeof(XmlPoolBlock) == kXmlPoolHeaderSize, "pool header size");
constexpr uint32_t kInternedBlockSize = 65536;

char* StorageOf(XmlPoolBlock* block) {
    return reinterpret_cast<char*>(block) + kHeaderSize;
}

XmlPoolBlock* NewBlock(uint32_t blockSize) {
    auto* block = static_cast<XmlPoolBlock*>(std::malloc(blockSize));
    if (block) {
        block->next = nullptr;
        block->freeBytes = blockSize - kHeaderSize;
    }
    return block;
}

} // namespace

void* XmlPoolAlloc(XmlPoolBlock** head, uint32_t blockSize, uint32_t size) {
    if (!head || blockSize <= kHeaderSize || size > blockSize - kHeaderSize)
        return nullptr;
    const uint32_t storage = blockSize - kHeaderSize;
    XmlPoolBlock** link = head;
    while (*link && (*link)->freeBytes < size)
        link = &(*link)->next;
    if (!*link) {
        *link = NewBlock(blockSize);
        if (!*link)
            return nullptr;
    }
    XmlPoolBlock* block = *link;
    char* result = StorageOf(block) + (storage - block->freeBytes);
    block->freeBytes -= size;
    return result;
}

void XmlPoolFree(XmlPoolBlock** head) {
    if (!head)
        return;
    XmlPoolBlock* block = *head;
    while (block) {
        XmlPoolBlock* next = block->next;
        std::free(block);
        block = next;
    }
    *head = nullptr;
}

void* AllocInternedText(uint32_t size) {
    // Interned names live until the process ends; the pool is shared by every thread.
    static std::mutex mutex;
    static XmlPoolBlock* pool = nullptr;
    std::lock_guard<std::mutex> lock(mutex);
    return XmlPoolAlloc(&pool, kInternedBlockSize, size);
}

} // namespace kt::core
