#include "platform/process/SharedLibrary.h"

#include <dlfcn.h>

namespace kt::platform {

void* LoadSharedLibrary(const char* name)
{
    return ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
}

void* FindSharedSymbol(void* library, const char* symbol)
{
    return library ? ::dlsym(library, symbol) : nullptr;
}

bool UnloadSharedLibrary(void* library, const char* name)
{
    if (library)
        ::dlclose(library);
    void* still = ::dlopen(name, RTLD_NOW | RTLD_NOLOAD);
    if (!still)
        return true;
    ::dlclose(still);
    return false;
}

} // namespace kt::platform
