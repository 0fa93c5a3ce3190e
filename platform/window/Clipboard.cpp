/*
 * Passes text between std::string and SDL's clipboard, giving up early while SDL's video subsystem
 * is not running.
 */
#include "platform/window/Clipboard.h"

#include <SDL.h>

namespace kt::platform {

bool GetClipboardText(std::string& out)
{
    out.clear();
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || !SDL_HasClipboardText())
        return false;
    char* text = SDL_GetClipboardText();
    if (!text)
        return false;
    // The buffer SDL returned is the caller's to release, so it is copied first and then freed
    // with SDL's own function.
    out = text;
    SDL_free(text);
    // SDL answers a failure with an empty text.
    return !out.empty();
}

bool SetClipboardText(const std::string& text)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return false;
    return SDL_SetClipboardText(text.c_str()) == 0;
}

} // namespace kt::platform
