// A window manager that frames windows and tells nobody the frame it draws, for the
// end-to-end scripts: it sets no _NET_FRAME_EXTENTS and offers no _NET_REQUEST_FRAME_EXTENTS,
// as some managers do.
//
//   kt_untold_frame_manager LEFT RIGHT TOP BOTTOM
//
// It names its check window on the root window, as every manager does; puts each window that
// asks to be shown into a frame window of its own, that many pixels wider on each side, the
// frame's outer corner where the window asked to be (the window's own gravity); carries out
// moves and sizes the same way; and gives a shown window the keyboard's focus. Prints "ready"
// once it manages the screen, and runs until killed.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

struct SFrame {
    int Left = 0, Right = 0, Top = 0, Bottom = 0;
};

class CManager {
public:
    CManager(Display* display, SFrame frame)
        : m_Display(display)
        , m_Root(DefaultRootWindow(display))
        , m_Frame(frame)
    {
    }

    void TakeScreen()
    {
        XSelectInput(m_Display, m_Root, SubstructureRedirectMask | SubstructureNotifyMask);
        const Window check = XCreateSimpleWindow(m_Display, m_Root, -1, -1, 1, 1, 0, 0, 0);
        const Atom name = XInternAtom(m_Display, "_NET_SUPPORTING_WM_CHECK", False);
        for (Window window : {m_Root, check}) {
            XChangeProperty(m_Display, window, name, XA_WINDOW, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&check), 1);
        }
        XChangeProperty(m_Display, m_Root, XInternAtom(m_Display, "_NET_SUPPORTED", False), XA_ATOM, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&name), 1);
        XSync(m_Display, False);
    }

    [[noreturn]] void Run()
    {
        for (;;) {
            XEvent event;
            XNextEvent(m_Display, &event);
            if (event.type == MapRequest) {
                Show(event.xmaprequest.window);
            } else if (event.type == ConfigureRequest) {
                Configure(event.xconfigurerequest);
            } else if (event.type == UnmapNotify && m_Frames.count(event.xunmap.window)) {
                XUnmapWindow(m_Display, m_Frames[event.xunmap.window]);
            } else if (event.type == DestroyNotify && m_Frames.count(event.xdestroywindow.window)) {
                XDestroyWindow(m_Display, m_Frames[event.xdestroywindow.window]);
                m_Frames.erase(event.xdestroywindow.window);
            }
            XSync(m_Display, False);
        }
    }

private:
    int Wider() const { return m_Frame.Left + m_Frame.Right; }
    int Taller() const { return m_Frame.Top + m_Frame.Bottom; }

    // The synthetic ConfigureNotify a framed window is owed: where it is on the screen.
    void TellPlace(Window client, int x, int y, int width, int height)
    {
        XEvent event{};
        event.xconfigure.type = ConfigureNotify;
        event.xconfigure.send_event = True;
        event.xconfigure.event = client;
        event.xconfigure.window = client;
        event.xconfigure.x = x;
        event.xconfigure.y = y;
        event.xconfigure.width = width;
        event.xconfigure.height = height;
        XSendEvent(m_Display, client, False, StructureNotifyMask, &event);
    }

    void Show(Window client)
    {
        if (!m_Frames.count(client)) {
            XWindowAttributes attributes{};
            XGetWindowAttributes(m_Display, client, &attributes);
            const Window frame = XCreateSimpleWindow(m_Display, m_Root, attributes.x, attributes.y,
                                                     unsigned(attributes.width + Wider()),
                                                     unsigned(attributes.height + Taller()), 0, 0, 0x808080);
            XSelectInput(m_Display, frame, SubstructureRedirectMask | SubstructureNotifyMask);
            XAddToSaveSet(m_Display, client);
            XReparentWindow(m_Display, client, frame, m_Frame.Left, m_Frame.Top);
            m_Frames[client] = frame;
            TellPlace(client, attributes.x + m_Frame.Left, attributes.y + m_Frame.Top, attributes.width,
                      attributes.height);
        }
        XMapWindow(m_Display, client);
        XMapWindow(m_Display, m_Frames[client]);
        XSetInputFocus(m_Display, client, RevertToPointerRoot, CurrentTime);
    }

    void Configure(const XConfigureRequestEvent& request)
    {
        const auto framed = m_Frames.find(request.window);
        const Window frame = framed == m_Frames.end() ? None : framed->second;
        XWindowAttributes now{};
        XGetWindowAttributes(m_Display, frame ? frame : request.window, &now);
        if (frame) {
            now.width -= Wider();
            now.height -= Taller();
        }
        const int x = request.value_mask & CWX ? request.x : now.x;
        const int y = request.value_mask & CWY ? request.y : now.y;
        const int width = request.value_mask & CWWidth ? request.width : now.width;
        const int height = request.value_mask & CWHeight ? request.height : now.height;
        if (!frame) {
            XMoveResizeWindow(m_Display, request.window, x, y, unsigned(width), unsigned(height));
            return;
        }
        XMoveResizeWindow(m_Display, frame, x, y, unsigned(width + Wider()), unsigned(height + Taller()));
        XResizeWindow(m_Display, request.window, unsigned(width), unsigned(height));
        TellPlace(request.window, x + m_Frame.Left, y + m_Frame.Top, width, height);
    }

    Display* m_Display;
    Window m_Root;
    SFrame m_Frame;
    std::map<Window, Window> m_Frames; // client window -> its frame window
};

// A window that went while it was being framed is no fault of the manager's.
int LetPass(Display*, XErrorEvent*)
{
    return 0;
}

bool ReadWidth(const char* word, int& width)
{
    char* end = nullptr;
    const long value = std::strtol(word, &end, 10);
    if (*word == '\0' || *end != '\0' || value < 0 || value > 1000)
        return false;
    width = int(value);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    SFrame frame;
    if (argc != 5 || !ReadWidth(argv[1], frame.Left) || !ReadWidth(argv[2], frame.Right) ||
        !ReadWidth(argv[3], frame.Top) || !ReadWidth(argv[4], frame.Bottom)) {
        std::fprintf(stderr, "usage: kt_untold_frame_manager LEFT RIGHT TOP BOTTOM (pixels)\n");
        return 1;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "untold_frame_manager: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(LetPass);
    CManager manager(display, frame);
    manager.TakeScreen();
    std::printf("ready\n");
    std::fflush(stdout);
    manager.Run();
}
