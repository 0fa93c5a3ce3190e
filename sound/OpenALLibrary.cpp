/*
 * Fills one shared table of OpenAL function pointers at run time. The first call to a public
 * function here loads it; a reload refills the same table in place, so references from OpenAL()
 * stay valid.
 */
#include "sound/OpenALLibrary.h"

#include "core/diag/Log.h"
#include "platform/process/SharedLibrary.h"

namespace kt::sound {
namespace {

const char* const kLibraryName = "libopenal.so.1";

SOpenAL g_Functions;
void* g_Library = nullptr;
bool g_Loaded = false;

bool Load()
{
    g_Library = platform::LoadSharedLibrary(kLibraryName);
    bool found = g_Library != nullptr;
#define KT_OPENAL_FIND(name)                                                                                           \
    g_Functions.name = reinterpret_cast<decltype(g_Functions.name)>(platform::FindSharedSymbol(g_Library, #name));    \
    found = found && g_Functions.name;
    KT_OPENAL_FUNCTIONS(KT_OPENAL_FIND)
#undef KT_OPENAL_FIND
    if (!found) {
        core::CLog::Instance().Print("sound", core::LogError, "the sound library %s cannot be loaded", kLibraryName);
        // One missing function empties the whole table, so a failed load leaves no half-filled
        // one.
        g_Functions = SOpenAL();
    }
    return found;
}

} // namespace

const SOpenAL& OpenAL()
{
    static const bool loaded = (g_Loaded = Load());
    (void)loaded;
    return g_Functions;
}

bool IsOpenALLoaded()
{
    OpenAL();
    return g_Loaded;
}

bool ReloadOpenAL()
{
    // Uses up the one-time load, which would otherwise run later, over the reloaded table.
    OpenAL();
    g_Functions = SOpenAL();
    const bool left = platform::UnloadSharedLibrary(g_Library, kLibraryName);
    if (!left)
        core::CLog::Instance().Print("sound", core::LogError, "the sound library %s stays in the process: it cannot start afresh",
                                     kLibraryName);
    // Runs even when the library stayed, so the table is filled again although the result is
    // false.
    g_Loaded = Load();
    return left && g_Loaded;
}

} // namespace kt::sound
