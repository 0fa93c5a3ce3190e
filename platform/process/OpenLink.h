#pragma once
#include "platform/process/WatchedProgram.h"

#include <chrono>
#include <memory>
#include <string>

namespace kt::platform {

// Whether the address is one the desktop may open: "http:" or "https:" (either case).
bool IsWebLink(const std::string& address);

// Hands a web address to the desktop's opener (xdg-open) as its one argument, with no
// shell. Anything but an http or https address is refused, so a link from data can
// never start a program or open a local file. Null, with the reason in error, when the
// address is refused or the opener cannot be started (in words a player can follow: no
// program to open links was found, say). An opener that starts can still fail (no
// browser set up, say): it is handed back watched, for OpenerFailed.
std::shared_ptr<CWatchedProgram> OpenWebLink(const std::string& address, std::string& error);

// The opener (xdg-open) ends once it has handed the link to a browser, or fails at once;
// one still running after this long stays with the browser it started, and how it ends
// later is the browser's end, not a link that failed to open.
constexpr std::chrono::milliseconds kOpenerHandOverTime(10000);

// Whether an opener that has ended, after running for ranFor, failed to open its link:
// it ended with an error within handOver. Then the reason, which says the program that
// opens links failed and names it and its status.
bool OpenerFailed(const std::string& name, int exitStatus, std::chrono::steady_clock::duration ranFor,
                  std::chrono::milliseconds handOver, std::string& error);

// What the player who clicked a link reads when it did not open: the address, and why.
std::string LinkNotOpenedMessage(const std::string& address, const std::string& reason);

} // namespace kt::platform
