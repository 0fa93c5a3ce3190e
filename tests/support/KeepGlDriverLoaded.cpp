// Linked into every test program. The OpenGL libraries and Mesa's software driver are
// loaded with SDL's window and unloaded with it; blocks they keep for the process are
// then reported by the leak checker without a module to suppress them by. Holding a
// reference of our own, never dropped, keeps them mapped until the process ends.
#include <dlfcn.h>

namespace {

struct SKeepGlDriverLoaded {
    SKeepGlDriverLoaded()
    {
        const char* const libraries[] = {
            "libGL.so.1",
            "libGLX_mesa.so.0",
            "libEGL_mesa.so.0",
#ifdef KT_DRI_DRIVER
            KT_DRI_DRIVER,
#endif
        };
        for (const char* library : libraries)
            ::dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    }
} g_KeepGlDriverLoaded;

} // namespace
