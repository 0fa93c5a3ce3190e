// Real pointer clicks, keys and screen reads on the X display, for the end-to-end scripts
// (their `xscreen` function, tests/support/e2e.sh, runs one `kt_xscreen serve` a test).
//
//   kt_xscreen click X Y          moves the pointer to X, Y of the screen and clicks the left button
//   kt_xscreen down X Y           moves the pointer there and presses the left button, holding it
//   kt_xscreen up X Y             moves the pointer there and lets the left button go
//   kt_xscreen move X Y           moves the pointer there
//                                 (all four on the screen of $DISPLAY: ":1.1" is the second)
//   kt_xscreen key NAME           presses and lets go the key of that X key name (Return, Escape),
//                                 or of keys joined by "+" (Alt_L+Return), let go in reverse order
//   kt_xscreen drive STEP...      the steps one after the other, as one program drives the pointer
//                                 and the keys: "move X Y", "key NAME" (as above), "press NAME"
//                                 or "release NAME" (a key held down, or let go) or "sleep S"
//                                 (seconds), each step one argument
//   kt_xscreen window NAME W H    shows a window of its own named NAME, W x H, as another
//                                 application's, prints its id once shown, then "key NAME" for
//                                 each key pressed in it (its X key name), and keeps it until
//                                 killed; a process of its own, never a step of "serve"
//   kt_xscreen focus              prints the window that has the keyboard's focus, as "xwininfo"
//                                 prints ids, or PointerRoot or None
//   kt_xscreen give-focus WINDOW  gives the window of that id the keyboard's focus, as a program
//                                 holding it does (back to the pointer when the window goes);
//                                 "root" is the screen's root window, PointerRoot the pointer
//   kt_xscreen place WINDOW X Y   moves the window of that id to X, Y of the screen (as a player
//                                 drags it where no window manager runs)
//   kt_xscreen cover X Y W H      shows a white window W x H at X, Y over every other, as a
//                                 menu shows (no window manager frames or moves it), and prints
//                                 its id once it shows; it stays till destroyed (a step of "serve")
//   kt_xscreen destroy WINDOW     destroys the window of that id (as a program closing it from
//                                 outside does), as "xwininfo" prints it
//   kt_xscreen button X Y W H     prints "X Y", the middle of the button of the message box whose
//                                 window covers W x H from X, Y of the screen (its one button, or
//                                 the leftmost); exit status 1 when none shows there
//   kt_xscreen pixel X Y          prints the colour there as "R G B"
//   kt_xscreen shows X Y FILE     exit status 0 when the screen from X, Y holds the 24-bit BMP
//                                 picture FILE pixel for pixel, else 1 and the first difference
//   kt_xscreen holds X Y W H RGB [WINDOW]
//                                 exit status 0 when some pixel of the W x H area from X, Y has the
//                                 colour "R G B", else 1; of the window of that id, its own
//                                 picture from its corner, when one is named (what it drew, before
//                                 a compositing manager shows it)
//   kt_xscreen managed            exit status 0 when a window manager runs: a client redirects the
//                                 root window's children (asked of the server, never tried)
//   kt_xscreen serve              runs the commands above (but "window") read from standard input
//                                 over one connection to the display, one a line: the command's
//                                 words separated by tabs, so that a word may hold spaces ("R G B",
//                                 a drive step). Each answer is the command's output lines, then
//                                 the line "exit STATUS", or "exit STATUS<tab>MESSAGE" when it
//                                 failed saying why. Ends at the end of its input.
//
// Through the display's XTest extension, so that programs get the clicks as from a mouse.
// One process for a whole run: a program started for each click or pixel read, polled five
// times a second, cost more than the game under test.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Words = std::vector<std::string>;

// A command's failure, with what it says on standard error.
struct SFailure {
    std::string Message;
};

// What the server refused since it was last asked: a window gone before it was moved is the
// command's failure, never the driver's end.
std::string g_XErrors;

int KeepXError(Display* display, XErrorEvent* error)
{
    char text[256] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    char line[400];
    std::snprintf(line, sizeof line, "xscreen: the X server refused request %d on 0x%lx: %s",
                  int(error->request_code), error->resourceid, text);
    if (!g_XErrors.empty())
        g_XErrors += "; ";
    g_XErrors += line;
    return 0;
}

// Every request reaches the server before the command answers, as from a program that
// ended; what the server refused fails the command.
void Sync(Display* display)
{
    XSync(display, False);
    if (!g_XErrors.empty()) {
        std::string errors;
        errors.swap(g_XErrors);
        throw SFailure{errors};
    }
}

long Number(const std::string& word)
{
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(word.c_str(), &end, 10);
    if (word.empty() || *end != '\0' || errno != 0)
        throw SFailure{"xscreen: not a number: " + word};
    return value;
}

unsigned Size(const std::string& word)
{
    const long value = Number(word);
    if (value <= 0 || value > 65535)
        throw SFailure{"xscreen: not a size: " + word};
    return unsigned(value);
}

Window WindowId(const std::string& word)
{
    errno = 0;
    char* end = nullptr;
    const unsigned long value = std::strtoul(word.c_str(), &end, 0);
    if (word.empty() || *end != '\0' || errno != 0)
        throw SFailure{"xscreen: not a window id: " + word};
    return Window(value);
}

using Rows = std::vector<std::vector<uint32_t>>;

Rows WindowRows(Display* display, Window window, int x, int y, unsigned width, unsigned height)
{
    XImage* image = XGetImage(display, window, x, y, width, height, AllPlanes, ZPixmap);
    if (!image || !g_XErrors.empty()) {
        if (image)
            XDestroyImage(image);
        g_XErrors.clear();
        char text[160];
        std::snprintf(text, sizeof text, "xscreen: cannot read the screen at %d, %d (%u x %u)", x, y, width,
                      height);
        throw SFailure{text};
    }
    Rows rows(height, std::vector<uint32_t>(width));
    for (unsigned row = 0; row < height; ++row) {
        for (unsigned column = 0; column < width; ++column)
            rows[row][column] = uint32_t(XGetPixel(image, int(column), int(row)) & 0xFFFFFF);
    }
    XDestroyImage(image);
    return rows;
}

Rows ScreenRows(Display* display, int x, int y, unsigned width, unsigned height)
{
    return WindowRows(display, DefaultRootWindow(display), x, y, width, height);
}

uint32_t Le(const std::string& data, size_t at, size_t bytes)
{
    uint32_t value = 0;
    for (size_t i = 0; i < bytes; ++i)
        value |= uint32_t(uint8_t(data[at + i])) << (8 * i);
    return value;
}

Rows BmpRows(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const SFailure notBmp{"xscreen: " + path + " is no bottom-up 24-bit BMP"};
    if (data.size() < 30 || data.compare(0, 2, "BM") != 0 || Le(data, 28, 2) != 24)
        throw notBmp;
    const size_t offset = Le(data, 10, 4);
    const int32_t width = int32_t(Le(data, 18, 4));
    const int32_t height = int32_t(Le(data, 22, 4));
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535)
        throw notBmp;
    const size_t rowSize = (size_t(width) * 3 + 3) & ~size_t(3);
    if (offset > data.size() || (data.size() - offset) / rowSize < size_t(height))
        throw SFailure{"xscreen: " + path + " is cut short"};
    Rows rows(size_t(height), std::vector<uint32_t>(static_cast<size_t>(width)));
    for (int32_t row = 0; row < height; ++row) {
        const size_t start = offset + size_t(height - 1 - row) * rowSize;
        for (int32_t i = 0; i < width; ++i)
            rows[size_t(row)][size_t(i)] = Le(data, start + 3 * size_t(i), 3);
    }
    return rows;
}

std::vector<KeyCode> KeyCodes(Display* display, const std::string& names)
{
    std::vector<KeyCode> codes;
    std::istringstream parts(names);
    std::string name;
    while (std::getline(parts, name, '+')) {
        const KeySym symbol = XStringToKeysym(name.c_str());
        const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
        if (!code)
            throw SFailure{"xscreen: no key named " + name};
        codes.push_back(code);
    }
    if (codes.empty())
        throw SFailure{"xscreen: no key named"};
    return codes;
}

// Keys come no faster than a person types them: each chord at least this long after the
// one before. Programs may take chords typed within a millisecond of each other as one
// key held (the wrapper then hears no Escape after a chord of it).
constexpr std::chrono::milliseconds kBetweenChords{30};
std::chrono::steady_clock::time_point g_LastChord;

void PressKeys(Display* display, const std::vector<KeyCode>& codes, bool down)
{
    for (KeyCode code : codes)
        XTestFakeKeyEvent(display, code, down, CurrentTime);
    Sync(display);
}

// Until the keys are up on the server's keyboard: a window manager's grab of a key (the
// Super key's under mutter) holds back every key and focus event after it till the
// manager lets them go, and the pointer moved before then comes to a window that has not
// heard of them yet.
void AwaitKeysUp(Display* display, const std::vector<KeyCode>& codes)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    for (;;) {
        char keys[32] = {};
        XQueryKeymap(display, keys);
        bool down = false;
        for (KeyCode code : codes)
            down = down || (keys[code / 8] >> (code % 8) & 1) != 0;
        if (!down)
            return;
        if (std::chrono::steady_clock::now() > limit)
            throw SFailure{"xscreen: the keys stay down: a program holds the keyboard"};
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void TypeKeys(Display* display, const std::vector<KeyCode>& codes)
{
    std::this_thread::sleep_until(g_LastChord + kBetweenChords);
    for (KeyCode code : codes)
        XTestFakeKeyEvent(display, code, True, CurrentTime);
    for (auto code = codes.rbegin(); code != codes.rend(); ++code)
        XTestFakeKeyEvent(display, *code, False, CurrentTime);
    Sync(display);
    g_LastChord = std::chrono::steady_clock::now();
    AwaitKeysUp(display, codes);
}

// Each step reaches the server before the next starts, as from a program like xdotool.
void Drive(Display* display, const Words& steps)
{
    for (const std::string& step : steps) {
        std::istringstream split(step);
        const Words words{std::istream_iterator<std::string>(split), std::istream_iterator<std::string>()};
        const std::string verb = words.empty() ? "" : words[0];
        if (verb == "move" && words.size() == 3) {
            XTestFakeMotionEvent(display, -1, int(Number(words[1])), int(Number(words[2])), CurrentTime);
            Sync(display);
        } else if (verb == "key" && words.size() == 2) {
            TypeKeys(display, KeyCodes(display, words[1]));
        } else if ((verb == "press" || verb == "release") && words.size() == 2) {
            const std::vector<KeyCode> codes = KeyCodes(display, words[1]);
            PressKeys(display, codes, verb == "press");
            if (verb == "release")
                AwaitKeysUp(display, codes);
        } else if (verb == "sleep" && words.size() == 2) {
            char* end = nullptr;
            const double seconds = std::strtod(words[1].c_str(), &end);
            if (*end != '\0' || !(seconds >= 0 && seconds < 3600))
                throw SFailure{"xscreen: no step " + step};
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        } else {
            throw SFailure{"xscreen: no step " + step};
        }
    }
}

// The middle of the box's button: up a column left of the box's middle (clear of the
// button's words) from the bottom edge, which shows the box's background, to the first
// run of other colours.
std::optional<std::pair<int, int>> BoxButton(Display* display, int x, int y, unsigned width, unsigned height)
{
    const int columnX = x + int(width / 2) - 20;
    const Rows rows = ScreenRows(display, columnX, y, 1, height);
    const uint32_t background = rows.back()[0];
    int bottom = int(height) - 1;
    while (bottom > 0 && rows[size_t(bottom)][0] == background)
        --bottom;
    int top = bottom;
    while (top > 0 && rows[size_t(top - 1)][0] != background)
        --top;
    if (bottom <= 0 || bottom - top < 8)
        return std::nullopt;
    return std::make_pair(columnX, y + (top + bottom) / 2);
}

void MovePointer(Display* display, int x, int y)
{
    const Window root = DefaultRootWindow(display);
    Window rootSeen = 0, child = 0;
    int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
    unsigned mask = 0;
    // XTest moves the pointer within its screen only.
    if (!XQueryPointer(display, root, &rootSeen, &child, &rootX, &rootY, &windowX, &windowY, &mask))
        XWarpPointer(display, None, root, 0, 0, 0, 0, x, y);
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
}

// A plain top-level window, as another application would show, until killed.
[[noreturn]] void OtherWindow(Display* display, const std::string& name, unsigned width, unsigned height)
{
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, width, height, 0, 0, 0xFFFFFF);
    XStoreName(display, window, name.c_str());
    XSelectInput(display, window, KeyPressMask);
    XMapWindow(display, window);
    Sync(display);
    std::printf("0x%lx\n", window);
    std::fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == KeyPress) {
            const char* key = XKeysymToString(XLookupKeysym(&event.xkey, 0));
            std::printf("key %s\n", key ? key : "?");
            std::fflush(stdout);
        }
    }
}

bool Takes(const Words& words, size_t count)
{
    return words.size() == count;
}

const char* const USAGE = "usage: kt_xscreen click|down|up|move X Y | key NAME | drive STEP... | window NAME W H"
                          " | focus | give-focus WINDOW | place WINDOW X Y | destroy WINDOW | button X Y W H"
                          " | pixel X Y | shows X Y FILE | holds X Y W H \"R G B\" [WINDOW] | managed | serve\n"
                          "(see the opening comment of tests/support/XScreen.cpp)";

// One command, its output on `out`; its exit status.
int Run(Display* display, const Words& words, std::ostream& out)
{
    const std::string command = words.empty() ? "" : words[0];
    if (command == "key" && Takes(words, 2)) {
        TypeKeys(display, KeyCodes(display, words[1]));
        return 0;
    }
    if (command == "drive" && words.size() > 1) {
        Drive(display, Words(words.begin() + 1, words.end()));
        return 0;
    }
    if (command == "focus" && Takes(words, 1)) {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display, &focus, &revert);
        if (focus == None)
            out << "None\n";
        else if (focus == PointerRoot)
            out << "PointerRoot\n";
        else
            out << "0x" << std::hex << focus << std::dec << "\n";
        return 0;
    }
    if (command == "give-focus" && Takes(words, 2)) {
        const Window target = words[1] == "root"          ? DefaultRootWindow(display)
                              : words[1] == "PointerRoot" ? PointerRoot
                                                          : WindowId(words[1]);
        XSetInputFocus(display, target, RevertToPointerRoot, CurrentTime);
        Sync(display);
        return 0;
    }
    if (command == "place" && Takes(words, 4)) {
        XMoveWindow(display, WindowId(words[1]), int(Number(words[2])), int(Number(words[3])));
        Sync(display);
        return 0;
    }
    if (command == "cover" && Takes(words, 5)) {
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.background_pixel = WhitePixel(display, DefaultScreen(display));
        attributes.event_mask = ExposureMask;
        const Window cover = XCreateWindow(display, DefaultRootWindow(display), int(Number(words[1])),
                                           int(Number(words[2])), Size(words[3]), Size(words[4]), 0, CopyFromParent,
                                           InputOutput, CopyFromParent,
                                           CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
        XMapRaised(display, cover);
        // Shown, and painted by the server, once it is told to draw itself.
        XEvent exposed;
        XWindowEvent(display, cover, ExposureMask, &exposed);
        XSelectInput(display, cover, NoEventMask);
        out << "0x" << std::hex << cover << std::dec << "\n";
        return 0;
    }
    if (command == "destroy" && Takes(words, 2)) {
        XDestroyWindow(display, WindowId(words[1]));
        Sync(display);
        return 0;
    }
    if ((command == "click" || command == "down" || command == "up" || command == "move") && Takes(words, 3)) {
        MovePointer(display, int(Number(words[1])), int(Number(words[2])));
        if (command == "click" || command == "down")
            XTestFakeButtonEvent(display, 1, True, CurrentTime);
        if (command == "click" || command == "up")
            XTestFakeButtonEvent(display, 1, False, CurrentTime);
        Sync(display);
        return 0;
    }
    if (command == "button" && Takes(words, 5)) {
        const auto middle = BoxButton(display, int(Number(words[1])), int(Number(words[2])), Size(words[3]),
                                      Size(words[4]));
        if (!middle)
            return 1;
        out << middle->first << " " << middle->second << "\n";
        return 0;
    }
    if (command == "pixel" && Takes(words, 3)) {
        const uint32_t colour = ScreenRows(display, int(Number(words[1])), int(Number(words[2])), 1, 1)[0][0];
        out << (colour >> 16) << " " << (colour >> 8 & 0xFF) << " " << (colour & 0xFF) << "\n";
        return 0;
    }
    if (command == "holds" && (Takes(words, 6) || Takes(words, 7))) {
        std::istringstream parts(words[5]);
        unsigned red = 256, green = 256, blue = 256;
        std::string rest;
        if (!(parts >> red >> green >> blue) || parts >> rest || red > 255 || green > 255 || blue > 255)
            throw SFailure{"xscreen: not a colour \"R G B\": " + words[5]};
        const uint32_t colour = red << 16 | green << 8 | blue;
        const Window window = words.size() == 7 ? WindowId(words[6]) : DefaultRootWindow(display);
        for (const auto& row : WindowRows(display, window, int(Number(words[1])), int(Number(words[2])),
                                          Size(words[3]), Size(words[4]))) {
            for (uint32_t seen : row) {
                if (seen == colour)
                    return 0;
            }
        }
        return 1;
    }
    if (command == "shows" && Takes(words, 4)) {
        const int x = int(Number(words[1])), y = int(Number(words[2]));
        const Rows wanted = BmpRows(words[3]);
        const Rows seen = ScreenRows(display, x, y, unsigned(wanted[0].size()), unsigned(wanted.size()));
        for (size_t row = 0; row < wanted.size(); ++row) {
            for (size_t column = 0; column < wanted[row].size(); ++column) {
                if (wanted[row][column] != seen[row][column]) {
                    char text[120];
                    std::snprintf(text, sizeof text, "at %d, %d: %06" PRIX32 " on the screen, %06" PRIX32
                                  " in the picture\n", x + int(column), y + int(row), seen[row][column],
                                  wanted[row][column]);
                    out << text;
                    return 1;
                }
            }
        }
        return 0;
    }
    if (command == "managed" && Takes(words, 1)) {
        // The events every client asked of the root: redirecting them is the manager's alone.
        XWindowAttributes root = {};
        XGetWindowAttributes(display, DefaultRootWindow(display), &root);
        Sync(display);
        return (root.all_event_masks & SubstructureRedirectMask) != 0 ? 0 : 1;
    }
    if (command == "window" && Takes(words, 4))
        throw SFailure{"xscreen: a window is a program of its own: \"$KT_XSCREEN\" window NAME W H"};
    throw SFailure{USAGE};
}

// What the server told since the last command: a keyboard mapping changed (setxkbmap) is
// read again, so that key names find their keys as in a program started now.
void TakeEvents(Display* display)
{
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MappingNotify)
            XRefreshKeyboardMapping(&event.xmapping);
    }
}

Words SplitTabs(const std::string& line)
{
    Words words;
    std::istringstream split(line);
    std::string word;
    while (std::getline(split, word, '\t'))
        words.push_back(word);
    if (!line.empty() && line.back() == '\t')
        words.emplace_back();
    return words;
}

int Serve(Display* display)
{
    std::string line;
    while (std::getline(std::cin, line)) {
        TakeEvents(display);
        std::ostringstream out;
        int status = 1;
        std::string message;
        try {
            status = Run(display, SplitTabs(line), out);
        } catch (const SFailure& failure) {
            message = failure.Message;
            for (char& c : message) {
                if (c == '\n' || c == '\t')
                    c = ' ';
            }
        }
        std::cout << out.str() << "exit " << status << (message.empty() ? "" : "\t" + message) << std::endl;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const Words words(argv + 1, argv + argc);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::cerr << "xscreen: cannot open the display " << (std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "")
                  << "\n";
        return 1;
    }
    XSetErrorHandler(KeepXError);
    int status = 1;
    try {
        if (words.size() == 1 && words[0] == "serve")
            status = Serve(display);
        else if (words.size() == 4 && words[0] == "window")
            OtherWindow(display, words[1], Size(words[2]), Size(words[3]));
        else
            status = Run(display, words, std::cout);
    } catch (const SFailure& failure) {
        std::cerr << failure.Message << "\n";
    }
    XCloseDisplay(display);
    return status;
}
