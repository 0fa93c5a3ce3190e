#pragma once
#include <cstddef>
#include <cstdint>

namespace kt::core {

// A chain of fixed-size blocks handing out storage front to back; nothing is freed
// singly. Callers of the XML parser carve the texts they keep from it.
struct XmlPoolBlock;

// Bytes at the front of every block (a link and a free count); a block of n bytes
// stores n - kXmlPoolHeaderSize.
inline constexpr uint32_t kXmlPoolHeaderSize = 2 * sizeof(void*);

// Returns null when the request is larger than a block's storage.
void* XmlPoolAlloc(XmlPoolBlock** head, uint32_t blockSize, uint32_t size);
void XmlPoolFree(XmlPoolBlock** head);

// Storage for interned names: one process-wide pool of 65536-byte blocks, never freed.
void* AllocInternedText(uint32_t size);

} // namespace kt::core
