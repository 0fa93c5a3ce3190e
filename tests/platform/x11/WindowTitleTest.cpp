// The test framework before the X headers, whose macros (None, Bool) it would meet.
#include <gtest/gtest.h>

#include "platform/window/Window.h"
#include "platform/window/WindowPlacement.h"
#include "platform/x11/WindowTitle.h"
#include "platform/x11/X11Window.h"

#include <X11/Xatom.h>

#include <clocale>
#include <string>

namespace kt::platform {
namespace {

TEST(WindowTitleTest, Latin1KeepsWhatItCanAndMarksTheRest)
{
    const struct {
        const char* utf8;
        const char* latin1;
        const char* ascii; // what SDL is given
    } cases[] = {
        {"Plain title 1.5", "Plain title 1.5", "Plain title 1.5"},
        {"Dachbodentr\xC3\xA4ume \xC2\xA9", "Dachbodentr\xE4ume \xA9", "Dachbodentr?ume ?"},
        {"Lantern Attic \xE2\x80\x93 D", "Lantern Attic ? D", "Lantern Attic ? D"}, // an en dash
        {"\xF0\x9F\x8E\x88!", "?!", "?!"},                                         // beyond the plane
        {"cut \xC3", "cut ?", "cut ?"},                                               // a sequence cut short
        {"bad \xA4 byte", "bad ? byte", "bad ? byte"},                                // a lone continuation byte
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TitleInLatin1(c.utf8), c.latin1) << c.utf8;
        EXPECT_EQ(TitleForSdl(c.utf8), c.ascii) << c.utf8;
    }
}

#if defined(SDL_VIDEO_DRIVER_X11)
std::string ReadText(SDL_Window* sdl, const char* property, Atom& type)
{
    const std::optional<SX11Window> x11 = FindX11Window(sdl);
    if (!x11)
        return "<no X window>";
    const auto [display, handle, root] = *x11;
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, handle, XInternAtom(display, property, False), 0, 1024, False, AnyPropertyType,
                           &actual, &format, &count, &after, &data) != Success ||
        !data)
        return "<none>";
    const std::string text(reinterpret_cast<const char*>(data), count);
    XFree(data);
    type = actual;
    return text;
}

// A title beyond ASCII reaches the window manager whole in _NET_WM_NAME, and in WM_NAME
// as Latin-1 can hold it, in the "C" locale a program starts in; as made and as changed.
TEST(WindowTitleTest, ATitleBeyondAsciiReachesTheManagerWhole)
{
    std::setlocale(LC_ALL, "C");
    const std::string made = "Lantern Attic \xE2\x80\x93 Dachbodentr\xC3\xA4ume";
    const std::string changed = "Caf\xC3\xA9 \xE2\x80\x94 \xE6\x97\xA5";
    CWindow window;
    std::string error;
    if (!window.Create(made, 64, 48, false, error))
        GTEST_SKIP() << "no display: " << error;
    const std::optional<SX11Window> x11 = FindX11Window(window.GetSdlWindow());
    if (!x11)
        GTEST_SKIP() << "not on X";
    Display* display = x11->display;
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    for (const std::string& title : {made, changed}) {
        SCOPED_TRACE(title);
        if (title == changed)
            SetWindowTitle(window, title);
        Atom type = None;
        EXPECT_EQ(ReadText(window.GetSdlWindow(), "_NET_WM_NAME", type), title);
        EXPECT_EQ(type, utf8);
        EXPECT_EQ(ReadText(window.GetSdlWindow(), "WM_NAME", type), TitleInLatin1(title));
        EXPECT_EQ(type, XA_STRING);
    }
}
#endif

} // namespace
} // namespace kt::platform
