#include "platform/process/SharedLibrary.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

namespace kt::platform {
namespace {

// The sound library, which the program loads afresh when a sound server starts after it;
// and a library a driver might load, which the program never lets go of itself.
constexpr const char* kOwnLibrary = "libopenal.so.1";
constexpr const char* kOtherLibrary = "libz.so.1";

bool Loaded(const char* name)
{
    void* handle = ::dlopen(name, RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        ::dlclose(handle);
    return handle != nullptr;
}

// A window made while the sound library is loaded kept it for good, and a sound server
// started after the game was never taken up.
TEST(SharedLibraryTest, KeepingTheLoadedLibrariesLeavesTheProgramsOwnToUnload)
{
    if (Loaded(kOwnLibrary) || Loaded(kOtherLibrary))
        GTEST_SKIP() << "loaded before the test";
    void* own = LoadSharedLibrary(kOwnLibrary);
    void* other = ::dlopen(kOtherLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!own || !other)
        GTEST_SKIP() << kOwnLibrary << " or " << kOtherLibrary << " is not installed";
    KeepLoadedLibraries();
    EXPECT_TRUE(UnloadSharedLibrary(own, kOwnLibrary));
    EXPECT_FALSE(Loaded(kOwnLibrary));
    ::dlclose(other);
    EXPECT_TRUE(Loaded(kOtherLibrary)) << "a library loaded by another than the program itself is kept";
    // Loaded again, it starts afresh.
    own = LoadSharedLibrary(kOwnLibrary);
    EXPECT_NE(FindSharedSymbol(own, "alcOpenDevice"), nullptr);
    EXPECT_TRUE(UnloadSharedLibrary(own, kOwnLibrary));
}

} // namespace
} // namespace kt::platform
