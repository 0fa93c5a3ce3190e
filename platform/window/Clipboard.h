#pragma once
#include <string>

// The system clipboard as UTF-8 text (the caller converts). Needs the video subsystem;
// without it both report false. On X11 the program itself serves what it copied, so
// the text is gone when it exits unless a clipboard manager keeps it.
namespace kt::platform {

// False when the clipboard holds no text or cannot be read; out is then empty.
bool GetClipboardText(std::string& out);
// False when the clipboard refused the text.
bool SetClipboardText(const std::string& text);

} // namespace kt::platform
