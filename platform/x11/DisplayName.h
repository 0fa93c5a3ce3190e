#pragma once
#include <string>

namespace kt::platform {

// The screen an X display name names: 1 for ":0.1" or "host:10.1", 0 where it names none
// (":0") or cannot be read.
int ScreenOfDisplayName(const std::string& name);

// Before the video connection: where the display names a screen after the first (":0.1"
// the second), SDL is shown only that one, so that its windows open there.
void KeepVideoToNamedScreen();

} // namespace kt::platform
