/*
 * Decides how a box gets its answer: an installed handler comes first, then a box process on the
 * screen, and where neither answers the words go to standard error. The handlers share one lock
 * and the unattended flag is atomic, so one thread may set them while another raises a box.
 */
#include "platform/dialog/MessageBox.h"

#include "platform/dialog/BoxProcess.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace kt::platform {
namespace {

std::mutex g_handlerLock;
MessageBoxHandler g_handler;
OkCancelHandler g_okCancelHandler;
std::atomic<bool> g_unattended{false};

// A run nobody answers (tests, scripted runs) says so in KT_UNATTENDED, so that any
// program it starts logs its boxes instead of waiting on them.
bool Unattended()
{
    const char* unattended = std::getenv("KT_UNATTENDED");
    // Unset, empty and "0" leave the run attended; any other value makes it unattended, even after
    // SetUnattended(false).
    return g_unattended || (unattended && *unattended && std::string(unattended) != "0");
}

bool HasDisplay()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

} // namespace

bool ShowMessageBoxOnScreen(const std::string& caption, const std::string& message)
{
    MessageBoxHandler handler;
    {
        std::lock_guard<std::mutex> lock(g_handlerLock);
        // Copied under the lock but called after it is released, so a handler may itself raise a
        // box or replace the handler without deadlock.
        handler = g_handler;
    }
    if (handler) {
        handler(caption, message);
        return true;
    }
    return !Unattended() && HasDisplay() && RunMessageBox(caption, message, BoxButtons::Ok) == BoxOutcome::Ok;
}

bool ShowMessageBox(const std::string& caption, const std::string& message)
{
    if (ShowMessageBoxOnScreen(caption, message))
        return true;
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), message.c_str());
    return false;
}

void SetMessageBoxHandler(MessageBoxHandler handler)
{
    std::lock_guard<std::mutex> lock(g_handlerLock);
    g_handler = std::move(handler);
}

bool AskOkCancel(const std::string& caption, const std::string& message)
{
    OkCancelHandler handler;
    {
        std::lock_guard<std::mutex> lock(g_handlerLock);
        handler = g_okCancelHandler;
    }
    if (handler)
        return handler(caption, message);
    if (!Unattended() && HasDisplay()) {
        const BoxOutcome outcome = RunMessageBox(caption, message, BoxButtons::OkCancel);
        // Only these two are answers; a box not shown or interrupted falls through to the printed
        // question and counts as Cancel.
        if (outcome == BoxOutcome::Ok || outcome == BoxOutcome::Cancel)
            return outcome == BoxOutcome::Ok;
    }
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), message.c_str());
    return false;
}

void SetOkCancelHandler(OkCancelHandler handler)
{
    std::lock_guard<std::mutex> lock(g_handlerLock);
    g_okCancelHandler = std::move(handler);
}

void SetUnattended(bool unattended) { g_unattended = unattended; }

} // namespace kt::platform
