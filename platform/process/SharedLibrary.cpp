/*
 * Wraps dlopen and its kin, and records each name it is asked to load, so that pinning the
 * process's libraries can pass over those meant to be unloaded.
 */
#include "platform/process/SharedLibrary.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <mutex>
#include <set>
#include <string>

namespace kt::platform {
namespace {

std::mutex g_OwnNamesMutex;
// The file names LoadSharedLibrary was asked for: named before each is loaded, so that a
// library loaded on another thread meanwhile is never kept.
std::set<std::string> g_OwnNames;

bool IsOwnLibrary(const char* path)
{
    // The loader may report a full path where the set holds a file name: "/usr/lib/libopenal.so.1"
    // is looked up as "libopenal.so.1".
    const char* slash = std::strrchr(path, '/');
    const std::lock_guard<std::mutex> lock(g_OwnNamesMutex);
    return g_OwnNames.count(slash ? slash + 1 : path) != 0;
}

} // namespace

void* LoadSharedLibrary(const char* name)
{
    {
        // Released before dlopen, since KeepLoadedLibraries takes this lock from inside the
        // loader's walk.
        const std::lock_guard<std::mutex> lock(g_OwnNamesMutex);
        g_OwnNames.insert(name);
    }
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
    // RTLD_NOLOAD gives a handle only when the library is still mapped; that handle is one more
    // reference, so it is closed again.
    void* still = ::dlopen(name, RTLD_NOW | RTLD_NOLOAD);
    if (!still)
        return true;
    ::dlclose(still);
    return false;
}

void KeepLoadedLibraries()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            // The main program is listed with an empty name; RTLD_NODELETE pins the others.
            if (info->dlpi_name && info->dlpi_name[0] != '\0' && !IsOwnLibrary(info->dlpi_name))
                ::dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

} // namespace kt::platform
