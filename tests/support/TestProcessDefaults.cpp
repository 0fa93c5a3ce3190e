// Linked into every test program, so a bare ctest or a test binary run by hand behaves as
// under the test script: leaks fail the test, outside libraries' own leaks are suppressed
// by the list, and sound goes to OpenAL Soft's null output (test machines have no sound
// card, and the "no audio device" box must not wait for a click), and a message box
// nobody would answer goes to standard error instead. Options given in the environment
// still win over these.
#include "platform/dialog/MessageBox.h"

#include <cstdlib>

// The tuning of what the sanitizer keeps (tests/CMakeLists.txt); ASAN_OPTIONS in the
// environment overrides only the options it names.
extern "C" const char* __asan_default_options() { return "detect_leaks=1:" KT_ASAN_TUNING; }
// The leak checker's list is named where the program's paths are (tests/support/TestPaths.cpp.in).

namespace {

struct SSilentSoundOutput {
    SSilentSoundOutput() { ::setenv("ALSOFT_DRIVERS", "null", 0); }
} g_SilentSoundOutput;

struct SUnattendedBoxes {
    SUnattendedBoxes() { kt::platform::SetUnattended(true); }
} g_UnattendedBoxes;

} // namespace
