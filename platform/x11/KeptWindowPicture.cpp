/*
 * Copies a window's contents into a pixmap on the server at construction and back on request. The
 * pixmap's handle doubles as the flag: it stays 0 where nothing was kept, and later calls then do
 * nothing. The display is looked up again from the SDL window each time.
 */
#include "platform/x11/KeptWindowPicture.h"

#include "platform/x11/X11Window.h"

namespace kt::platform {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// A copy between the window and its picture, in the server; no event comes of it.
void Copy(Display* display, Drawable from, Drawable to, int width, int height)
{
    XGCValues values{};
    // A new GC has this on, and each copy would then bring GraphicsExpose or NoExpose events.
    values.graphics_exposures = False;
    GC gc = XCreateGC(display, to, GCGraphicsExposures, &values);
    XCopyArea(display, from, to, gc, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), 0, 0);
    XFreeGC(display, gc);
}

} // namespace

CKeptWindowPicture::CKeptWindowPicture(SDL_Window* window) : m_Window(window)
{
    const std::optional<SX11Window> x11 = FindX11Window(window);
    XWindowAttributes attributes;
    if (!x11 || XGetWindowAttributes(x11->display, x11->handle, &attributes) == 0 || attributes.width <= 0 ||
        attributes.height <= 0 || attributes.map_state != IsViewable)
        return;
    m_Width = attributes.width;
    m_Height = attributes.height;
    // The pixmap takes the window's own depth, since XCopyArea fails between drawables of
    // different depths.
    m_Pixmap = XCreatePixmap(x11->display, x11->handle, static_cast<unsigned>(m_Width),
                             static_cast<unsigned>(m_Height), static_cast<unsigned>(attributes.depth));
    Copy(x11->display, x11->handle, m_Pixmap, m_Width, m_Height);
    XFlush(x11->display);
}

CKeptWindowPicture::~CKeptWindowPicture()
{
    const std::optional<SX11Window> x11 = m_Pixmap != 0 ? FindX11Window(m_Window) : std::nullopt;
    if (!x11)
        return;
    XFreePixmap(x11->display, m_Pixmap);
    XFlush(x11->display);
}

void CKeptWindowPicture::PutBack()
{
    const std::optional<SX11Window> x11 = m_Pixmap != 0 ? FindX11Window(m_Window) : std::nullopt;
    if (!x11)
        return;
    // The size is the one at construction, so a window grown since is covered only in its upper
    // left part.
    Copy(x11->display, m_Pixmap, x11->handle, m_Width, m_Height);
    XFlush(x11->display);
}
#else
CKeptWindowPicture::CKeptWindowPicture(SDL_Window* window) : m_Window(window) {}
CKeptWindowPicture::~CKeptWindowPicture() = default;
void CKeptWindowPicture::PutBack() {}
#endif

} // namespace kt::platform
