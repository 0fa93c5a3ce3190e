#pragma once
#include "platform/gpu/Device.h"
#include "platform/gpu/Result.h"
#include "platform/gpu/Types.h"

#include <memory>

namespace kt::platform {
class CWindow;
}

namespace kt::platform::gpu {

enum class EBackend {
    OpenGl,
    // Draws nothing and needs no window: for headless tests and benchmarks.
    Null,
};

// The entry object of the device layer: the adapter's display modes and capabilities,
// and the device.
class CGpu {
public:
    static std::unique_ptr<CGpu> Create(EBackend backend);
    virtual ~CGpu() = default;

    EBackend GetBackend() const { return m_Backend; }

    // Modes of the first display in the given format, smallest first.
    virtual uint32_t GetAdapterModeCount(EFormat format) = 0;
    virtual Result EnumAdapterModes(EFormat format, uint32_t index, SDisplayMode& mode) = 0;
    virtual Result GetDesktopMode(SDisplayMode& mode) = 0;
    virtual Result GetDeviceCaps(SDeviceCaps& caps) = 0;
    // The OpenGL backend draws into the window's context; the window must outlive the device.
    virtual Result CreateDevice(CWindow* focusWindow, const SPresentParameters& params,
                                std::unique_ptr<CDevice>& device) = 0;

protected:
    explicit CGpu(EBackend backend) : m_Backend(backend) {}

private:
    EBackend m_Backend;
};

} // namespace kt::platform::gpu
