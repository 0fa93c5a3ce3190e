#include "platform/dialog/MessageBox.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace kt::platform {
namespace {

std::mutex g_handlerLock;
MessageBoxHandler g_handler;
OkCancelHandler g_okCancelHandler;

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
        handler = g_handler;
    }
    if (handler) {
        handler(caption, message);
        return true;
    }
    return HasDisplay() &&
           SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), message.c_str(), nullptr) == 0;
}

void ShowMessageBox(const std::string& caption, const std::string& message)
{
    if (!ShowMessageBoxOnScreen(caption, message))
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), message.c_str());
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
    if (HasDisplay()) {
        const SDL_MessageBoxButtonData buttons[] = {
            {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 2, "Cancel"},
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Ok"},
        };
        const SDL_MessageBoxData data = {SDL_MESSAGEBOX_WARNING, nullptr, caption.c_str(), message.c_str(),
                                         2, buttons, nullptr};
        int chosen = 0;
        if (SDL_ShowMessageBox(&data, &chosen) == 0)
            return chosen == 1;
    }
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), message.c_str());
    return false;
}

void SetOkCancelHandler(OkCancelHandler handler)
{
    std::lock_guard<std::mutex> lock(g_handlerLock);
    g_okCancelHandler = std::move(handler);
}

} // namespace kt::platform
