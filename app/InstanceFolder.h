#pragma once
#include <string>

namespace kt::core {

// The folder of this user's single-instance locks and sockets.
bool GetInstanceFolder(std::string& folder, std::string& error);

} // namespace kt::core
