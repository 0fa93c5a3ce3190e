/*
 * Owns the graphics entry object and the device made from it, and brings them up, resets them or
 * tears them down. CreateOrReset makes whichever of the two is missing, so it also works after
 * ReleaseObjects or SetBackend has dropped the device.
 */
#include "graphics/Direct3DDevice.h"

#include "core/diag/Log.h"
#include "graphics/CheckResult.h"

namespace kt::graphics {

namespace gpu = platform::gpu;

CDirect3DDevice& CDirect3DDevice::Instance()
{
    static CDirect3DDevice* holder = new CDirect3DDevice();
    return *holder;
}

// m_Backend is declared before m_Direct3D, so its default is in place when Create reads it;
// swapping the two members would break that.
CDirect3DDevice::CDirect3DDevice() : m_Direct3D(gpu::CGpu::Create(m_Backend)) {}

bool CDirect3DDevice::CreateOrReset(platform::CWindow* window, int width, int height, bool fullscreen)
{
    if (!m_Direct3D)
        m_Direct3D = gpu::CGpu::Create(m_Backend);
    if (!m_Direct3D)
        return false;

    gpu::SPresentParameters params;
    // Windowed, a zero size follows the window's drawable.
    params.BackBufferWidth = fullscreen ? static_cast<uint32_t>(width) : 0;
    params.BackBufferHeight = fullscreen ? static_cast<uint32_t>(height) : 0;
    params.BackBufferFormat = gpu::EFormat::X8R8G8B8;
    params.BackBufferCount = 1;
    params.Windowed = !fullscreen;
    params.PresentImmediately = true;

    if (m_Device) {
        m_BackBuffer.reset(); // a reset makes a new one
        if (CheckResult(m_Device->Reset(params), "Reset D3D device", core::LogError))
            return false;
    } else if (CheckResult(m_Direct3D->CreateDevice(window, params, m_Device), "Create D3D device",
                           core::LogError)) {
        return false;
    }
    if (CheckResult(m_Direct3D->GetDeviceCaps(m_Caps), "Get device capabilities", core::LogError))
        return false;
    // Fetched anew after each success; a failure above leaves the reference empty until a later
    // call gets this far.
    m_Device->GetRenderTarget(0, m_BackBuffer);
    return true;
}

void CDirect3DDevice::ReleaseObjects(bool keepDevice)
{
    m_BackBuffer.reset();
    if (keepDevice)
        return;
    // The device goes before the entry object that created it.
    m_Device.reset();
    m_Direct3D.reset();
}

void CDirect3DDevice::SetBackend(gpu::EBackend backend)
{
    // With the entry object missing, even an unchanged backend goes on, to make a new one.
    if (backend == m_Backend && m_Direct3D)
        return;
    ReleaseObjects(false);
    m_Backend = backend;
    m_Direct3D = gpu::CGpu::Create(backend);
}

} // namespace kt::graphics
