/*
 * Unpacks LZO1X data after holding the size stated in its last 4 bytes against the fixed limit,
 * the caller's limit and what the packed length can yield. Small results go into one static
 * buffer, which an atomic flag lends to one unpacker at a time; otherwise the unpacker allocates
 * its own. Release gives the buffer back, and both the destructor and the next Unpack call it.
 */
#include "graphics/image/PvrLzo.h"

#include "core/diag/Log.h"

#include <lzo/lzo1x.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace kt::graphics {
namespace {

uint8_t g_SharedBuffer[kPvrSharedBufferSize];
std::atomic<bool> g_SharedInUse{false};

bool InitLzo()
{
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = lzo_init() == LZO_E_OK; });
    return ready;
}

bool Refuse(const char* name, const char* why)
{
    core::CLog::Instance().Print("texman", core::LogError, "%s: %s", name ? name : "pvrlzo", why);
    return false;
}

} // namespace

bool CPvrLzoUnpacker::Unpack(const uint8_t* file, uint32_t size, const char* name, uint32_t maxSize)
{
    Release();
    if (!InitLzo())
        return Refuse(name, "the LZO library cannot start");
    if (!file || size < 8)
        return Refuse(name, "too short for an LZO-packed file");
    uint32_t stated = 0;
    std::memcpy(&stated, file + size - 4, sizeof(stated));
    if (stated == 0 || stated > kMaxPvrFileSize || stated > maxSize)
        return Refuse(name, "unpacked size out of range");
    // The sum is made in 64 bits; a file of 1008 bytes may state at most 1000 * 256 + 1024 =
    // 257024.
    if (stated > (uint64_t(size) - 8) * kLzoMaxExpansion + 1024)
        return Refuse(name, "unpacked size larger than the packed data can hold");
    // The size is tested first, so a large file never claims the flag; exchange returns the old
    // value, so only the caller that found it false gets the buffer.
    if (stated <= kPvrSharedBufferSize && !g_SharedInUse.exchange(true)) {
        m_Data = g_SharedBuffer;
        m_Shared = true;
    } else {
        m_Own.reset(new uint8_t[stated]);
        m_Data = m_Own.get();
    }
    // The safe decompressor never writes past the stated size.
    lzo_uint unpacked = stated;
    const int result = lzo1x_decompress_safe(file, size - 8, m_Data, &unpacked, nullptr);
    if (result != LZO_E_OK && result != LZO_E_INPUT_NOT_CONSUMED) {
        Release();
        return Refuse(name, "damaged LZO data");
    }
    // The data may unpack to less than the stated size, so the actual count is kept.
    m_Size = static_cast<uint32_t>(unpacked);
    return true;
}

void CPvrLzoUnpacker::Release()
{
    if (m_Shared)
        g_SharedInUse.store(false);
    m_Shared = false;
    m_Own.reset();
    m_Data = nullptr;
    m_Size = 0;
}

} // namespace kt::graphics
