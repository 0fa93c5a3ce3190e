#pragma once

namespace kt::platform {

// A shared library loaded at run time by its file name (as "libopenal.so.1"); null when it
// cannot be loaded.
void* LoadSharedLibrary(const char* name);
// A function of a loaded library; null when it has none of that name.
void* FindSharedSymbol(void* library, const char* symbol);
// Lets go of the library; true when it left the process, so that loading it again starts
// it afresh.
bool UnloadSharedLibrary(void* library, const char* name);
// Keeps every library loaded by now mapped until the process ends (the OpenGL driver a
// context loaded, whose blocks outlive it), but those loaded by LoadSharedLibrary, which
// the program lets go of itself to load them afresh.
void KeepLoadedLibraries();

} // namespace kt::platform
