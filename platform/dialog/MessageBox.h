#pragma once
#include <functional>
#include <string>

// Message boxes. Shown through SDL when a display exists, else printed to standard
// error. Tests install a handler so that no box ever waits for a click.
namespace kt::platform {

using MessageBoxHandler = std::function<void(const std::string& caption, const std::string& message)>;

void ShowMessageBox(const std::string& caption, const std::string& message);

// Replaces the way boxes are shown; an empty handler restores the default.
void SetMessageBoxHandler(MessageBoxHandler handler);

} // namespace kt::platform
