/*
 * Writes a window's UTF-8 title straight into its X properties and derives the reduced forms of
 * it. One pass decodes the UTF-8 into Latin-1, and the ASCII form is that result with its upper
 * half replaced, so both have the same length.
 */
#include "platform/x11/WindowTitle.h"

#include "platform/x11/X11Window.h"

#include <X11/Xatom.h>

namespace kt::platform {

// For example, é (C3 A9) gives 0xC0 | 0x29 = 0xE9, while a three-byte euro sign gives a single
// "?".
std::string TitleInLatin1(const std::string& title)
{
    std::string latin1;
    for (size_t at = 0; at < title.size();) {
        const auto lead = static_cast<unsigned char>(title[at]);
        // The sequence's length from its lead byte; continuation bytes are 10xxxxxx.
        const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        bool whole = length != 0 && at + length <= title.size();
        for (size_t i = 1; whole && i < length; ++i)
            whole = (static_cast<unsigned char>(title[at + i]) & 0xC0) == 0x80;
        // Only one byte is passed over, so decoding resumes at the next lead byte; a sequence cut
        // off after two bytes gives two "?".
        if (!whole) {
            latin1 += '?';
            ++at;
            continue;
        }
        // Two bytes starting 0xC2 or 0xC3 hold U+0080 to U+00FF.
        if (length == 1)
            latin1 += title[at];
        else if (length == 2 && (lead == 0xC2 || lead == 0xC3))
            latin1 += static_cast<char>(((lead & 0x03) << 6) | (static_cast<unsigned char>(title[at + 1]) & 0x3F));
        else
            latin1 += '?';
        at += length;
    }
    return latin1;
}

std::string TitleForSdl(const std::string& title)
{
    // Through Latin-1 first, so that é becomes one "?" and not one for each of its UTF-8 bytes.
    std::string ascii = TitleInLatin1(title);
    for (char& c : ascii) {
        if (static_cast<unsigned char>(c) >= 0x80)
            c = '?';
    }
    return ascii;
}

void SetTitleProperties(SDL_Window* window, const std::string& title)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    const std::optional<SX11Window> x11 = FindX11Window(window);
    if (!x11)
        return;
    Display* const display = x11->display;
    const Window handle = x11->handle;
    const auto set = [display, handle](Atom property, Atom type, const std::string& text) {
        XChangeProperty(display, handle, property, type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    };
    set(XInternAtom(display, "_NET_WM_NAME", False), XInternAtom(display, "UTF8_STRING", False), title);
    set(XA_WM_NAME, XA_STRING, TitleInLatin1(title));
    // Without this the requests could stay in Xlib's output buffer.
    XFlush(display);
#else
    (void)window;
    (void)title;
#endif
}

} // namespace kt::platform
