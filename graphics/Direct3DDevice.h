#pragma once
#include "platform/gpu/Gpu.h"

#include <memory>

namespace kt::platform {
class CWindow;
}

namespace kt::graphics {

// Holds the process's device objects: the entry object, the device, its capabilities
// and the back buffer as it was after the last create or reset.
class CDirect3DDevice {
public:
    // Created on first use, never destroyed.
    static CDirect3DDevice& Instance();

    // Creates the device, or resets the one that exists, for a back buffer of the
    // window's size (windowed) or the given size (full screen). Failures are logged.
    bool CreateOrReset(platform::CWindow* window, int width, int height, bool fullscreen);
    // Releases the back-buffer reference; unless keepDevice, also the device and the
    // entry object.
    void ReleaseObjects(bool keepDevice);
    void ReleaseAll() { ReleaseObjects(false); }

    platform::gpu::CDevice* GetDevice() const { return m_Device.get(); }
    const std::shared_ptr<platform::gpu::CSurface>& GetBackBuffer() const { return m_BackBuffer; }
    platform::gpu::CGpu* GetDirect3D() const { return m_Direct3D.get(); }
    const platform::gpu::SDeviceCaps& GetCaps() const { return m_Caps; }

    // Which implementation the entry object is made for; changing it releases
    // everything. Tests and benchmarks run headless on the null one.
    void SetBackend(platform::gpu::EBackend backend);
    platform::gpu::EBackend GetBackend() const { return m_Backend; }

    CDirect3DDevice(const CDirect3DDevice&) = delete;
    CDirect3DDevice& operator=(const CDirect3DDevice&) = delete;

private:
    CDirect3DDevice();

    platform::gpu::EBackend m_Backend = platform::gpu::EBackend::OpenGl;
    std::unique_ptr<platform::gpu::CGpu> m_Direct3D;
    std::unique_ptr<platform::gpu::CDevice> m_Device;
    platform::gpu::SDeviceCaps m_Caps;
    std::shared_ptr<platform::gpu::CSurface> m_BackBuffer;
};

} // namespace kt::graphics
