/*
 * Runs X requests under a temporary error handler that sets a flag.
 */
#include "platform/x11/RequestsSucceed.h"

namespace kt::platform {
namespace {

bool g_Failed = false;

int NoteError(Display*, XErrorEvent*)
{
    g_Failed = true;
    return 0;
}

} // namespace

bool RequestsSucceed(Display* display, const std::function<void()>& requests)
{
    XSync(display, False);
    g_Failed = false;
    const XErrorHandler before = XSetErrorHandler(&NoteError);
    requests();
    // Errors arrive asynchronously: unsynced, they could reach the restored handler instead.
    XSync(display, False);
    XSetErrorHandler(before);
    return !g_Failed;
}

} // namespace kt::platform
