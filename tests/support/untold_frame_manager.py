#!/usr/bin/env python3
"""A window manager that frames windows and tells nobody the frame it draws, for the
end-to-end scripts: it sets no _NET_FRAME_EXTENTS and offers no _NET_REQUEST_FRAME_EXTENTS,
as some managers do.

  untold_frame_manager.py LEFT RIGHT TOP BOTTOM

It names its check window on the root window, as every manager does; puts each window that
asks to be shown into a frame window of its own, that many pixels wider on each side, the
frame's outer corner where the window asked to be (the window's own gravity); carries out
moves and sizes the same way; and gives a shown window the keyboard's focus. Prints "ready"
once it manages the screen, and runs until killed.
"""
import ctypes
import sys

x11 = ctypes.CDLL("libX11.so.6")
vp, ul, c_int = ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int
x11.XOpenDisplay.restype = vp
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ul
x11.XDefaultRootWindow.argtypes = [vp]
x11.XInternAtom.restype = ul
x11.XInternAtom.argtypes = [vp, ctypes.c_char_p, c_int]
x11.XCreateSimpleWindow.restype = ul
x11.XCreateSimpleWindow.argtypes = [vp, ul, c_int, c_int, ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ul, ul]
x11.XChangeProperty.argtypes = [vp, ul, ul, ul, c_int, c_int, ctypes.c_void_p, c_int]
x11.XSelectInput.argtypes = [vp, ul, ctypes.c_long]
x11.XSync.argtypes = [vp, c_int]
x11.XNextEvent.argtypes = [vp, vp]
x11.XGetWindowAttributes.argtypes = [vp, ul, vp]
x11.XReparentWindow.argtypes = [vp, ul, ul, c_int, c_int]
x11.XAddToSaveSet.argtypes = [vp, ul]
x11.XMapWindow.argtypes = [vp, ul]
x11.XUnmapWindow.argtypes = [vp, ul]
x11.XDestroyWindow.argtypes = [vp, ul]
x11.XMoveResizeWindow.argtypes = [vp, ul, c_int, c_int, ctypes.c_uint, ctypes.c_uint]
x11.XResizeWindow.argtypes = [vp, ul, ctypes.c_uint, ctypes.c_uint]
x11.XSendEvent.argtypes = [vp, ul, c_int, ctypes.c_long, vp]
x11.XSetInputFocus.argtypes = [vp, ul, c_int, ul]
ERROR_HANDLER = ctypes.CFUNCTYPE(c_int, vp, vp)
x11.XSetErrorHandler.argtypes = [ERROR_HANDLER]

# Event types, masks and request bits of the X protocol.
DESTROY_NOTIFY, UNMAP_NOTIFY, MAP_REQUEST, CONFIGURE_NOTIFY, CONFIGURE_REQUEST = 17, 18, 20, 22, 23
STRUCTURE_NOTIFY, SUBSTRUCTURE_NOTIFY, SUBSTRUCTURE_REDIRECT = 1 << 17, 1 << 19, 1 << 20
CW_X, CW_Y, CW_WIDTH, CW_HEIGHT = 1, 2, 4, 8
XA_ATOM, XA_WINDOW = 4, 33
REVERT_TO_POINTER_ROOT = 1


def ints(event, offset, count):
    return list((c_int * count).from_buffer(event, offset))


def window_at(event, offset):
    return ul.from_buffer(event, offset).value


class Manager:
    def __init__(self, display, frame):
        self.display = display
        self.root = x11.XDefaultRootWindow(display)
        self.left, self.right, self.top, self.bottom = frame
        self.frames = {}  # client window -> its frame window

    def take_screen(self):
        x11.XSelectInput(self.display, self.root, SUBSTRUCTURE_REDIRECT | SUBSTRUCTURE_NOTIFY)
        check = x11.XCreateSimpleWindow(self.display, self.root, -1, -1, 1, 1, 0, 0, 0)
        name = x11.XInternAtom(self.display, b"_NET_SUPPORTING_WM_CHECK", 0)
        value = ul(check)
        for window in (self.root, check):
            x11.XChangeProperty(self.display, window, name, XA_WINDOW, 32, 0, ctypes.byref(value), 1)
        supported = ul(name)
        x11.XChangeProperty(self.display, self.root, x11.XInternAtom(self.display, b"_NET_SUPPORTED", 0), XA_ATOM,
                            32, 0, ctypes.byref(supported), 1)
        x11.XSync(self.display, 0)

    def tell_place(self, client, x, y, width, height):
        """The synthetic ConfigureNotify a framed window is owed: where it is on the screen."""
        event = ctypes.create_string_buffer(192)
        c_int.from_buffer(event, 0).value = CONFIGURE_NOTIFY
        c_int.from_buffer(event, 16).value = 1
        for offset in (32, 40):
            ul.from_buffer(event, offset).value = client
        (c_int * 4).from_buffer(event, 48)[:] = [x, y, width, height]
        x11.XSendEvent(self.display, client, 0, STRUCTURE_NOTIFY, event)

    def show(self, client):
        if client not in self.frames:
            attributes = ctypes.create_string_buffer(256)
            x11.XGetWindowAttributes(self.display, client, attributes)
            x, y, width, height = ints(attributes, 0, 4)
            frame = x11.XCreateSimpleWindow(self.display, self.root, x, y, width + self.left + self.right,
                                            height + self.top + self.bottom, 0, 0, 0x808080)
            x11.XSelectInput(self.display, frame, SUBSTRUCTURE_REDIRECT | SUBSTRUCTURE_NOTIFY)
            x11.XAddToSaveSet(self.display, client)
            x11.XReparentWindow(self.display, client, frame, self.left, self.top)
            self.frames[client] = frame
            self.tell_place(client, x + self.left, y + self.top, width, height)
        x11.XMapWindow(self.display, client)
        x11.XMapWindow(self.display, self.frames[client])
        x11.XSetInputFocus(self.display, client, REVERT_TO_POINTER_ROOT, 0)

    def configure(self, event):
        client = window_at(event, 40)
        x, y, width, height = ints(event, 48, 4)
        mask = window_at(event, 88)
        attributes = ctypes.create_string_buffer(256)
        frame = self.frames.get(client)
        x11.XGetWindowAttributes(self.display, frame or client, attributes)
        now = ints(attributes, 0, 4)
        if frame:
            now[2] -= self.left + self.right
            now[3] -= self.top + self.bottom
        wanted = [x if mask & CW_X else now[0], y if mask & CW_Y else now[1],
                  width if mask & CW_WIDTH else now[2], height if mask & CW_HEIGHT else now[3]]
        if not frame:
            x11.XMoveResizeWindow(self.display, client, *wanted)
            return
        x11.XMoveResizeWindow(self.display, frame, wanted[0], wanted[1], wanted[2] + self.left + self.right,
                              wanted[3] + self.top + self.bottom)
        x11.XResizeWindow(self.display, client, wanted[2], wanted[3])
        self.tell_place(client, wanted[0] + self.left, wanted[1] + self.top, wanted[2], wanted[3])

    def run(self):
        event = ctypes.create_string_buffer(192)
        while True:
            x11.XNextEvent(self.display, event)
            kind = c_int.from_buffer(event, 0).value
            if kind == MAP_REQUEST:
                self.show(window_at(event, 40))
            elif kind == CONFIGURE_REQUEST:
                self.configure(event)
            elif kind == UNMAP_NOTIFY and window_at(event, 40) in self.frames:
                x11.XUnmapWindow(self.display, self.frames[window_at(event, 40)])
            elif kind == DESTROY_NOTIFY and window_at(event, 40) in self.frames:
                x11.XDestroyWindow(self.display, self.frames.pop(window_at(event, 40)))
            x11.XSync(self.display, 0)


@ERROR_HANDLER
def let_pass(display, error):
    """A window that went while it was being framed is no fault of the manager's."""
    return 0


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("untold_frame_manager: cannot open the display")
    x11.XSetErrorHandler(let_pass)
    manager = Manager(display, [int(width) for width in sys.argv[1:]])
    manager.take_screen()
    print("ready", flush=True)
    manager.run()


if __name__ == "__main__":
    main()
