#pragma once
#include <string>

namespace kt::core {

// A text that starts with a file's name as the file system tells it (see
// CFileSystem::NameOfRead), with that file given as the player finds it from folder
// (ending in "/"): an entry of a mounted pack as "<entry> in <folder><pack>...", any
// other file as "<folder><name>...".
std::string GivenFromFolder(const std::string& told, const std::string& folder);

} // namespace kt::core
