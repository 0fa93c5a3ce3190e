/*
 * Keeps the locking rules common to textures and leaves storage to the hooks BeginLock, EndLock
 * and WriteTexels. LockRect and UnlockRect come in pairs, tracked by m_Locked, and WriteLevel is
 * refused between them. Level 0 is the only one accepted.
 */
#include "platform/gpu/Resources.h"

#include <cstring>

namespace kt::platform::gpu {

Result CTexture::GetLevelDesc(uint32_t level, STextureDesc& desc) const
{
    if (level != 0)
        return ResultInvalidCall;
    desc = m_Desc;
    return ResultOk;
}

Result CTexture::LockRect(uint32_t level, SLockedRect& locked, uint32_t flags)
{
    locked = {};
    if (level != 0 || m_Locked)
        return ResultInvalidCall;
    uint8_t* bits = BeginLock((flags & LockDiscard) != 0);
    if (!bits)
        return ResultOutOfMemory;
    // Set only once there is memory, so a failed lock needs no unlock.
    m_Locked = true;
    locked.Bits = bits;
    locked.Pitch = RowPitch(m_Desc.Format, m_Desc.Width);
    return ResultOk;
}

Result CTexture::UnlockRect(uint32_t level)
{
    if (level != 0 || !m_Locked)
        return ResultInvalidCall;
    // Cleared first, so the texture is unlocked even when EndLock fails.
    m_Locked = false;
    return EndLock();
}

Result CTexture::WriteLevel(uint32_t level, const uint8_t* texels)
{
    if (level != 0 || m_Locked || !texels)
        return ResultInvalidCall;
    return WriteTexels(texels);
}

Result CTexture::WriteTexels(const uint8_t* texels)
{
    uint8_t* bits = BeginLock(true);
    if (!bits)
        return ResultOutOfMemory;
    std::memcpy(bits, texels, size_t(RowPitch(m_Desc.Format, m_Desc.Width)) * RowCount(m_Desc.Format, m_Desc.Height));
    return EndLock();
}

Result CTexture::GetSurfaceLevel(uint32_t level, std::shared_ptr<CSurface>& surface)
{
    surface.reset();
    if (level != 0)
        return ResultInvalidCall;
    // shared_from_this requires that a shared pointer already owns the texture.
    surface = std::make_shared<CSurface>(shared_from_this(), m_Desc.Width, m_Desc.Height);
    return ResultOk;
}

} // namespace kt::platform::gpu
