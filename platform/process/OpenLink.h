#pragma once
#include <string>

namespace kt::platform {

// Whether the address is one the desktop may open: "http:" or "https:" (either case).
bool IsWebLink(const std::string& address);

// Hands a web address to the desktop's opener (xdg-open) as its one argument, with no
// shell. Anything but an http or https address is refused, so a link from data can
// never start a program or open a local file. False, with the reason in error, when
// the address is refused or the opener cannot be started.
bool OpenWebLink(const std::string& address, std::string& error);

} // namespace kt::platform
