#pragma once
#include "platform/process/WatchedProgram.h"

#include <functional>
#include <memory>
#include <string>

namespace game {

// Opens an address in the desktop's browser; false with the reason in error.
using LinkOpener = std::function<bool(const std::string& address, std::string& error)>;

// The address a link taken from data may open: trimmed of white space, "http:" or
// "https:" (either case), no space or control character, at most 2,048 bytes. Anything
// else could start a program, open a local file or slip an option to the opener, so it
// is refused: false with the reason.
bool CheckWebLink(const std::string& text, std::string& address, std::string& reason);

// The checked address to the opener (the platform's, one argument and no shell, unless
// a test hands its own). A refused link or a failed start is logged; false then, with
// why in reason when given. The platform's opener, once started, goes to started, to be
// asked later whether it failed.
bool OpenWebLink(const std::string& text, const LinkOpener& opener = nullptr,
                 std::shared_ptr<kt::platform::CWatchedProgram>* started = nullptr, std::string* reason = nullptr);

// The log's line for a link whose opener did not open it, and why.
void LogLinkNotOpened(const std::string& address, const std::string& reason);

} // namespace game
