#pragma once
#include <SDL.h>

#include <string>

namespace kt::platform {

// Gives the window manager the title (UTF-8) whole, whatever the C library's locale: SDL
// converts it through that locale, so under "C" a title beyond ASCII came without
// _NET_WM_NAME and with its UTF-8 bytes in WM_NAME as if they were Latin-1. Called after
// SDL has set its own.
void SetTitleProperties(SDL_Window* window, const std::string& title);

// WM_NAME's text: the title in Latin-1, "?" for each character beyond it or not UTF-8.
std::string TitleInLatin1(const std::string& title);

// The title SDL is given: ASCII, "?" for the rest. SDL converts a title through the C
// library's locale, and under "C" a failed conversion leaks inside the X library; the
// properties above then give the manager the title whole.
std::string TitleForSdl(const std::string& title);

} // namespace kt::platform
