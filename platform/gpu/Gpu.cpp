/*
 * Picks the adapter object for a backend; any value other than Null gets the OpenGL one.
 */
#include "platform/gpu/Gpu.h"

#include "platform/gpu/GlDevice.h"
#include "platform/gpu/NullDevice.h"

namespace kt::platform::gpu {

std::unique_ptr<CGpu> CGpu::Create(EBackend backend)
{
    if (backend == EBackend::Null)
        return std::make_unique<CNullGpu>();
    return std::make_unique<gl::CGlGpu>();
}

} // namespace kt::platform::gpu
