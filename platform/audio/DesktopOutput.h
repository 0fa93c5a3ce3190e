#pragma once
#include <string>

namespace kt::platform {

// The output the desktop plays to, as its sound server (PulseAudio, or PipeWire speaking
// its protocol) tells it. Every reading asks the server afresh, so a server started,
// restarted or given another default output since the last one is seen at once.
struct SDesktopOutput {
    // A sound server answered.
    bool ServerAnswers = false;
    // Names this server and its default output: another server instance or another
    // default gives another text; empty when no server answered.
    std::string Id;
};
// Never starts a server; gives up on one that does not answer within a second.
SDesktopOutput ReadDesktopOutput();

// Keeps the sound libraries' own diagnostics (OpenAL Soft's, and those of ALSA, which it
// tries where no server runs) off the process's standard error, without taking standard
// error away from anyone: OpenAL Soft's level is set through its environment (unless the
// user set one) and ALSA's errors go to a handler of our own. Call before OpenAL is first
// used; later calls do nothing.
void QuietSoundLibraries();

} // namespace kt::platform
