#pragma once
#include "platform/gpu/Result.h"
#include "platform/gpu/Types.h"

#include <memory>

// The objects a device creates. Holders keep them by shared pointer, as reference
// counts decide their lifetime; the device keeps what is bound alive.
namespace kt::platform::gpu {

class CSurface;

// A texture of one level.
class CTexture : public std::enable_shared_from_this<CTexture> {
public:
    virtual ~CTexture() = default;
    CTexture(const CTexture&) = delete;
    CTexture& operator=(const CTexture&) = delete;

    const STextureDesc& GetDesc() const { return m_Desc; }
    Result GetLevelDesc(uint32_t level, STextureDesc& desc) const;

    // The level's texels as RowCount rows of RowPitch bytes, top row first. Without
    // LockDiscard the current contents are read back first. Unlock hands them to the
    // GPU.
    Result LockRect(uint32_t level, SLockedRect& locked, uint32_t flags);
    Result UnlockRect(uint32_t level);
    bool IsLocked() const { return m_Locked; }
    // Replaces the whole level with RowCount packed rows of RowPitch bytes: what a
    // discarding lock, a copy and an unlock do, without the copy where the device can
    // take the texels straight from memory (a video's frame each frame).
    Result WriteLevel(uint32_t level, const uint8_t* texels);

    // Level 0 as a surface, to become a render target; it keeps the texture alive.
    Result GetSurfaceLevel(uint32_t level, std::shared_ptr<CSurface>& surface);

protected:
    explicit CTexture(const STextureDesc& desc) : m_Desc(desc) {}
    // Room for the level's texels; filled from the GPU unless discard.
    virtual uint8_t* BeginLock(bool discard) = 0;
    virtual Result EndLock() = 0;
    // By default through a discarding lock.
    virtual Result WriteTexels(const uint8_t* texels);

private:
    STextureDesc m_Desc;
    bool m_Locked = false;
};

// A render target: the back buffer, or level 0 of a render-target texture.
class CSurface {
public:
    CSurface(std::shared_ptr<CTexture> texture, uint32_t width, uint32_t height)
        : m_Texture(std::move(texture)), m_Width(width), m_Height(height)
    {
    }
    // Null for the back buffer.
    CTexture* GetTexture() const { return m_Texture.get(); }
    uint32_t GetWidth() const { return m_Width; }
    uint32_t GetHeight() const { return m_Height; }

private:
    std::shared_ptr<CTexture> m_Texture;
    uint32_t m_Width;
    uint32_t m_Height;
};

// A marker in the command stream; GetData tells whether the GPU has passed it.
class CQuery {
public:
    virtual ~CQuery() = default;
    virtual Result IssueEnd() = 0;
    // ResultOk once passed, ResultNotReady before; flush pushes pending work to the GPU.
    virtual Result GetData(bool flush) = 0;
};

class CPixelShader {
public:
    virtual ~CPixelShader() = default;
};

} // namespace kt::platform::gpu
