#pragma once
#include <AL/al.h>
#include <AL/alc.h>

namespace kt::sound {

// The OpenAL functions the sound code calls.
#define KT_OPENAL_FUNCTIONS(F)                                                                                         \
    F(alBufferData) F(alDeleteBuffers) F(alDeleteSources) F(alGenBuffers) F(alGenSources) F(alGetBufferi)              \
    F(alGetError) F(alGetSourcef) F(alGetSourcei) F(alGetString) F(alListenerfv) F(alSourcePause) F(alSourcePlay)      \
    F(alSourceQueueBuffers) F(alSourceStop) F(alSourceUnqueueBuffers) F(alSourcef) F(alcCloseDevice)                   \
    F(alcCreateContext) F(alcDestroyContext) F(alcGetError) F(alcGetIntegerv) F(alcGetProcAddress) F(alcGetString)     \
    F(alcIsExtensionPresent) F(alcMakeContextCurrent) F(alcOpenDevice)

// OpenAL Soft, loaded at run time rather than linked: it chooses its back-ends once, when
// it starts, and a sound server that did not answer then would stay unseen for the life
// of the process. Loaded afresh, it looks again. Without the library (or one of these
// functions) every member is null, and no device is ever opened.
struct SOpenAL {
#define KT_OPENAL_MEMBER(name) decltype(&::name) name = nullptr;
    KT_OPENAL_FUNCTIONS(KT_OPENAL_MEMBER)
#undef KT_OPENAL_MEMBER
};

// Loads the library at the first call.
const SOpenAL& OpenAL();
// Every function was found.
bool IsOpenALLoaded();
// Loads the library afresh; only while nothing of it is in use (no device, context,
// source or buffer). False when it could not leave the process, or not come back.
bool ReloadOpenAL();

} // namespace kt::sound
