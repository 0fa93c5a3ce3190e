#pragma once
#include <functional>
#include <string>

namespace kt::core {

// Tells the player of a data file that cannot be used (a picture, a sound, a video): once
// per file, the first time it is named, whichever reader names it. The application
// installs the teller that shows its box (and says it on standard error); without one
// the message box layer is used.
using UnreadableFileTeller = std::function<void(const std::string& message)>;
void SetUnreadableFileTeller(UnreadableFileTeller teller);

// Tells message (the file read and why) unless file was told before; false when it was.
bool TellUnreadableFile(const std::string& file, const std::string& message);
// Whether the file was told (callers with a box of their own add none then).
bool IsFileTold(const std::string& file);
// Forgets what was told (the data is released: another data set may follow).
void ForgetToldFiles();

} // namespace kt::core
