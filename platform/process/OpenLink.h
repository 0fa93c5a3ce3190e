#pragma once
#include "platform/process/WatchedProgram.h"

#include <memory>
#include <string>

namespace kt::platform {

// Whether the address is one the desktop may open: "http:" or "https:" (either case).
bool IsWebLink(const std::string& address);

// Hands a web address to the desktop's opener (xdg-open) as its one argument, with no
// shell. Anything but an http or https address is refused, so a link from data can
// never start a program or open a local file. Null, with the reason in error, when the
// address is refused or the opener cannot be started. An opener that starts can still
// fail (no browser set up, say): it is handed back watched, for OpenerFailed.
std::shared_ptr<CWatchedProgram> OpenWebLink(const std::string& address, std::string& error);

// Whether an opener that has ended failed; then the reason, which names it and its status.
bool OpenerFailed(const CWatchedProgram& opener, int exitStatus, std::string& error);

} // namespace kt::platform
