#!/usr/bin/env python3
"""Real pointer clicks and screen reads on the X display, for the end-to-end scripts.

  xscreen.py click X Y          moves the pointer to X, Y of the screen and clicks the left button
  xscreen.py down X Y           moves the pointer there and presses the left button, holding it
  xscreen.py up X Y             moves the pointer there and lets the left button go
  xscreen.py move X Y           moves the pointer there
                                (all four on the screen of $DISPLAY: ":1.1" is the second)
  xscreen.py key NAME           presses and lets go the key of that X key name (Return, Escape),
                                or of keys joined by "+" (Alt_L+Return), let go in reverse order
  xscreen.py drive STEP...      the steps one after the other, as one program drives the pointer
                                and the keys: "move X Y", "key NAME" (as above), "press NAME"
                                or "release NAME" (a key held down, or let go) or "sleep S"
                                (seconds), each step one argument
  xscreen.py window NAME W H     shows a window of its own named NAME, W x H, as another
                                application's, prints its id once shown, then "key NAME" for
                                each key pressed in it (its X key name), and keeps it until
                                killed
  xscreen.py focus              prints the window that has the keyboard's focus, as "xwininfo"
                                prints ids, or PointerRoot or None
  xscreen.py give-focus WINDOW  gives the window of that id the keyboard's focus, as a program
                                holding it does (back to the pointer when the window goes);
                                "root" is the screen's root window, PointerRoot the pointer
  xscreen.py place WINDOW X Y   moves the window of that id to X, Y of the screen (as a player
                                drags it where no window manager runs)
  xscreen.py destroy WINDOW     destroys the window of that id (as a program closing it from
                                outside does), as "xwininfo" prints it
  xscreen.py button X Y W H     prints "X Y", the middle of the button of the message box whose
                                window covers W x H from X, Y of the screen (its one button, or
                                the leftmost); exit status 1 when none shows there
  xscreen.py pixel X Y          prints the colour there as "R G B"
  xscreen.py shows X Y FILE     exit status 0 when the screen from X, Y holds the 24-bit BMP
                                picture FILE pixel for pixel, else 1 and the first difference
  xscreen.py holds X Y W H RGB  exit status 0 when some pixel of the W x H area from X, Y has the
                                colour "R G B", else 1

Through the display's XTest extension, so that programs get the clicks as from a mouse.
"""
import ctypes
import struct
import sys
import time

x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XGetImage.restype = ctypes.c_void_p
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                          ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XGetPixel.restype = ctypes.c_ulong
x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
Z_PIXMAP = 2
ALL_PLANES = 0xFFFFFFFF


def screen_rows(display, x, y, width, height):
    image = x11.XGetImage(display, x11.XDefaultRootWindow(display), x, y, width, height, ALL_PLANES, Z_PIXMAP)
    if not image:
        sys.exit("xscreen: cannot read the screen at %d, %d (%d x %d)" % (x, y, width, height))
    return [[x11.XGetPixel(image, column, row) & 0xFFFFFF for column in range(width)] for row in range(height)]


def bmp_rows(path):
    with open(path, "rb") as file:
        data = file.read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height = struct.unpack_from("<ii", data, 18)
    bits, = struct.unpack_from("<H", data, 28)
    if data[:2] != b"BM" or bits != 24 or height <= 0:
        sys.exit("xscreen: %s is no bottom-up 24-bit BMP" % path)
    row_size = (width * 3 + 3) & ~3
    rows = []
    for row in range(height - 1, -1, -1):
        start = offset + row * row_size
        rows.append([data[start + 3 * i + 2] << 16 | data[start + 3 * i + 1] << 8 | data[start + 3 * i]
                     for i in range(width)])
    return rows


def xtest_library():
    xtest = ctypes.CDLL("libXtst.so.6")
    xtest.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
    xtest.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    xtest.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    return xtest


def on_screen_of(display, root):
    """Whether the pointer is on the screen of that root window."""
    ids = [ctypes.c_ulong() for _ in range(2)]
    places = [ctypes.c_int() for _ in range(4)]
    mask = ctypes.c_uint()
    x11.XQueryPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.POINTER(ctypes.c_ulong)] * 2 + \
        [ctypes.POINTER(ctypes.c_int)] * 4 + [ctypes.POINTER(ctypes.c_uint)]
    return x11.XQueryPointer(display, root, *[ctypes.byref(v) for v in ids + places], ctypes.byref(mask)) != 0


def box_button(display, x, y, width, height):
    """The middle of the box's button: up a column left of the box's middle (clear of the
    button's words) from the bottom edge, which shows the box's background, to the first
    run of other colours."""
    column = [row[0] for row in screen_rows(display, x + width // 2 - 20, y, 1, height)]
    background = column[-1]
    bottom = height - 1
    while bottom > 0 and column[bottom] == background:
        bottom -= 1
    top = bottom
    while top > 0 and column[top - 1] != background:
        top -= 1
    if bottom <= 0 or bottom - top < 8:
        return None
    return x + width // 2 - 20, y + (top + bottom) // 2


def other_window(display, name, width, height):
    """A plain top-level window, as another application would show, until killed."""
    x11.XCreateSimpleWindow.restype = ctypes.c_ulong
    x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                        ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
    x11.XStoreName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_char_p]
    x11.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
    window = x11.XCreateSimpleWindow(display, x11.XDefaultRootWindow(display), 0, 0, width, height, 0, 0, 0xFFFFFF)
    x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    x11.XLookupKeysym.restype = ctypes.c_ulong
    x11.XLookupKeysym.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XKeysymToString.restype = ctypes.c_char_p
    x11.XKeysymToString.argtypes = [ctypes.c_ulong]
    x11.XStoreName(display, window, name.encode())
    key_press, key_press_mask = 2, 1
    x11.XSelectInput(display, window, key_press_mask)
    x11.XMapWindow(display, window)
    x11.XSync(display, 0)
    print("0x%x" % window, flush=True)
    event = ctypes.create_string_buffer(192)
    while True:
        x11.XNextEvent(display, event)
        if ctypes.c_int.from_buffer(event).value == key_press:
            key = x11.XKeysymToString(x11.XLookupKeysym(event, 0))
            print("key", key.decode() if key else "?", flush=True)


def key_codes(display, names):
    x11.XStringToKeysym.restype = ctypes.c_ulong
    x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
    x11.XKeysymToKeycode.restype = ctypes.c_ubyte
    x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    codes = []
    for name in names.split("+"):
        code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(name.encode()))
        if not code:
            sys.exit("xscreen: no key named %s" % name)
        codes.append(code)
    return codes


def type_keys(display, xtest, codes):
    for code in codes:
        xtest.XTestFakeKeyEvent(display, code, 1, 0)
    for code in reversed(codes):
        xtest.XTestFakeKeyEvent(display, code, 0, 0)
    x11.XSync(display, 0)


def drive(display, steps):
    """Each step reaches the server before the next starts, as from a program like xdotool."""
    xtest = xtest_library()
    for step in steps:
        words = step.split()
        if words[:1] == ["move"] and len(words) == 3:
            xtest.XTestFakeMotionEvent(display, -1, int(words[1]), int(words[2]), 0)
            x11.XSync(display, 0)
        elif words[:1] == ["key"] and len(words) == 2:
            type_keys(display, xtest, key_codes(display, words[1]))
        elif words[:1] in (["press"], ["release"]) and len(words) == 2:
            for code in key_codes(display, words[1]):
                xtest.XTestFakeKeyEvent(display, code, 1 if words[0] == "press" else 0, 0)
            x11.XSync(display, 0)
        elif words[:1] == ["sleep"] and len(words) == 2:
            time.sleep(float(words[1]))
        else:
            sys.exit("xscreen: no step %r" % step)
    return 0


def main():
    if len(sys.argv) > 2 and sys.argv[1] == "drive":
        display = x11.XOpenDisplay(None)
        if not display:
            sys.exit("xscreen: cannot open the display")
        return drive(display, sys.argv[2:])
    commands = {"click": 4, "down": 4, "up": 4, "move": 4, "pixel": 4, "shows": 5, "key": 3, "button": 6,
                "destroy": 3, "place": 5, "holds": 7, "window": 5, "focus": 2, "give-focus": 3}
    if len(sys.argv) < 2 or commands.get(sys.argv[1]) != len(sys.argv):
        sys.exit(__doc__)
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("xscreen: cannot open the display")
    if sys.argv[1] == "key":
        type_keys(display, xtest_library(), key_codes(display, sys.argv[2]))
        return 0
    if sys.argv[1] == "window":
        return other_window(display, sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
    if sys.argv[1] == "focus":
        focus = ctypes.c_ulong(0)
        revert = ctypes.c_int(0)
        x11.XGetInputFocus.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int)]
        x11.XGetInputFocus(display, ctypes.byref(focus), ctypes.byref(revert))
        print({0: "None", 1: "PointerRoot"}.get(focus.value, "0x%x" % focus.value))
        return 0
    if sys.argv[1] == "give-focus":
        revert_to_pointer_root, current_time = 1, 0
        x11.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
        named = {"root": x11.XDefaultRootWindow(display), "PointerRoot": 1}
        target = named[sys.argv[2]] if sys.argv[2] in named else int(sys.argv[2], 0)
        x11.XSetInputFocus(display, target, revert_to_pointer_root, current_time)
        x11.XSync(display, 0)
        return 0
    if sys.argv[1] == "place":
        x11.XMoveWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int]
        x11.XMoveWindow(display, int(sys.argv[2], 0), int(sys.argv[3]), int(sys.argv[4]))
        x11.XSync(display, 0)
        return 0
    if sys.argv[1] == "destroy":
        x11.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x11.XDestroyWindow(display, int(sys.argv[2], 0))
        x11.XSync(display, 0)
        return 0
    x, y = int(sys.argv[2]), int(sys.argv[3])
    if sys.argv[1] in ("click", "down", "up", "move"):
        xtest = xtest_library()
        root = x11.XDefaultRootWindow(display)
        if not on_screen_of(display, root):
            # XTest moves the pointer within its screen only.
            x11.XWarpPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                         ctypes.c_uint, ctypes.c_uint, ctypes.c_int, ctypes.c_int]
            x11.XWarpPointer(display, 0, root, 0, 0, 0, 0, x, y)
        xtest.XTestFakeMotionEvent(display, -1, x, y, 0)
        if sys.argv[1] in ("click", "down"):
            xtest.XTestFakeButtonEvent(display, 1, 1, 0)
        if sys.argv[1] in ("click", "up"):
            xtest.XTestFakeButtonEvent(display, 1, 0, 0)
        x11.XSync(display, 0)
    elif sys.argv[1] == "button":
        middle = box_button(display, x, y, int(sys.argv[4]), int(sys.argv[5]))
        if not middle:
            return 1
        print(*middle)
    elif sys.argv[1] == "holds":
        wanted = tuple(int(part) for part in sys.argv[6].split())
        colour = wanted[0] << 16 | wanted[1] << 8 | wanted[2]
        rows = screen_rows(display, x, y, int(sys.argv[4]), int(sys.argv[5]))
        return 0 if any(colour in row for row in rows) else 1
    elif sys.argv[1] == "pixel":
        colour = screen_rows(display, x, y, 1, 1)[0][0]
        print(colour >> 16, colour >> 8 & 0xFF, colour & 0xFF)
    else:
        wanted = bmp_rows(sys.argv[4])
        seen = screen_rows(display, x, y, len(wanted[0]), len(wanted))
        for row, (want_row, seen_row) in enumerate(zip(wanted, seen)):
            for column, (want, got) in enumerate(zip(want_row, seen_row)):
                if want != got:
                    print("at %d, %d: %06X on the screen, %06X in the picture" % (x + column, y + row, got, want))
                    return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
