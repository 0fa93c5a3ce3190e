#pragma once
#include <string>

// A message box drawn by a process of its own, a fresh start of the program's file, so
// that the program can stop waiting for it: the box process holds none of the program's
// files (the single-instance lock among them), takes its own windows with it when it
// ends, and ends when the program ends, however the program ends. However the box
// process ends, the program goes on: a box that ends without an answer gives NotShown.
namespace kt::platform {

enum class BoxButtons { Ok, OkCancel };

enum class BoxOutcome {
    Ok,          // "Ok" was chosen (or the box closed, where it has only "Ok")
    Cancel,      // "Cancel" was chosen, or the box was closed
    NotShown,    // no box could be drawn (no display, no font, no process), or it ended unanswered
    Interrupted, // SIGTERM or SIGINT came while the box waited; the box is gone
};

// Shows the box and waits for its answer, one box at a time. A SIGTERM or SIGINT that
// comes meanwhile closes the box and then reaches the handler that was in place before
// (the program's orderly end); from then on boxes are no longer shown.
BoxOutcome RunMessageBox(const std::string& caption, const std::string& message, BoxButtons buttons);

} // namespace kt::platform
