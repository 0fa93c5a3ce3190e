#pragma once
#include <functional>
#include <string>

// Message boxes. Shown through SDL by a process of their own (see BoxProcess.h) when a
// display exists, else printed to standard error. Tests install a handler so that no box
// ever waits for a click.
namespace kt::platform {

using MessageBoxHandler = std::function<void(const std::string& caption, const std::string& message)>;

// True when the box was shown and answered.
bool ShowMessageBox(const std::string& caption, const std::string& message);
// The same, but only on the screen: false, with nothing printed, where there is no display.
bool ShowMessageBoxOnScreen(const std::string& caption, const std::string& message);

// Replaces the way boxes are shown; an empty handler restores the default.
void SetMessageBoxHandler(MessageBoxHandler handler);

// A question with "Ok" and "Cancel" buttons; true when "Ok" was chosen. Without a
// display the question goes to standard error and the answer is Cancel.
using OkCancelHandler = std::function<bool(const std::string& caption, const std::string& message)>;
bool AskOkCancel(const std::string& caption, const std::string& message);
// Replaces the way questions are asked; an empty handler restores the default.
void SetOkCancelHandler(OkCancelHandler handler);

// For runs that nobody watches (recorded input, tests, or KT_UNATTENDED=1 in the
// environment): boxes go to standard error as without a display, and questions are
// answered Cancel. A handler still comes first.
void SetUnattended(bool unattended);

} // namespace kt::platform
