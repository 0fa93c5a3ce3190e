#pragma once
#include <string>

namespace game {

// What the players' folder does with a file it cannot take whole: says why, reads what
// it still holds, and moves it out of the loader's way without losing it.

// Why a file that is there cannot be read (empty when it can, or is not there at all):
// a file of the player's that exists is never taken for a missing one.
std::string WhyUnreadable(const std::string& path);

// The value of the first key="..." in the file's bytes, read without parsing (what a
// damaged file still says), and the line it stands on, from 1; false when there is none.
bool FindAttributeInFile(const std::string& path, const std::string& key, std::string& value, int& line);

// The uid a damaged file still names under the key, or empty.
std::string FindUidAttribute(const std::string& path, const std::string& key);

// Moves a damaged file aside as "<path>.bad" (or "<path>.bad.2" ...: nothing set aside
// earlier is replaced); the log line says what was wrong and where it went. The name it
// took, or empty when it could not be moved.
std::string SetAside(const std::string& path, const std::string& what, const std::string& problem);

} // namespace game
