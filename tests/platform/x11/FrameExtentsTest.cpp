// The test framework before the X headers, whose macros (None, Bool) it would meet.
#include <gtest/gtest.h>

#include "platform/window/Screen.h"
#include "platform/window/Window.h"
#include "platform/window/WindowPlacement.h"
#include "platform/window/WindowFrame.h"
#include "platform/x11/WindowManagerCheck.h"
#include "platform/x11/XProperty.h"
#include "tests/platform/XServerInput.h"

#include <X11/Xatom.h>

namespace kt::platform {
namespace {

// Where a window shows and the frame around it, read on a connection of the test's own.
class CFrameReader {
public:
    CFrameReader() : m_Display(XOpenDisplay(nullptr)) {}
    ~CFrameReader()
    {
        if (m_Display)
            XCloseDisplay(m_Display);
    }
    Display* Get() const { return m_Display; }

    Window Find(const char* title) const { return FindIn(DefaultRootWindow(m_Display), title); }

    bool ReadFrame(Window window, SWindowBorders& frame) const
    {
        const Atom extents = XInternAtom(m_Display, "_NET_FRAME_EXTENTS", False);
        const std::vector<unsigned long> values = ReadProperty32(m_Display, window, extents, XA_CARDINAL, 4);
        if (values.size() != 4)
            return false;
        frame = {static_cast<int>(values[2]), static_cast<int>(values[0]), static_cast<int>(values[3]),
                 static_cast<int>(values[1])};
        return true;
    }

    bool Viewable(Window window) const
    {
        XWindowAttributes attributes;
        return XGetWindowAttributes(m_Display, window, &attributes) && attributes.map_state == IsViewable;
    }

    // Waits until the manager has framed the window and shows it: told by the events
    // of its framing (a property of the window, a window mapped on the root).
    void WaitFramed(Window window, SWindowBorders& frame) const
    {
        XSelectInput(m_Display, window, PropertyChangeMask | StructureNotifyMask);
        XSelectInput(m_Display, DefaultRootWindow(m_Display), SubstructureNotifyMask);
        XSync(m_Display, False);
        while (!ReadFrame(window, frame) || !Viewable(window)) {
            XEvent event;
            XNextEvent(m_Display, &event);
        }
    }

    void ClientOrigin(Window window, int& x, int& y) const
    {
        Window child = None;
        XTranslateCoordinates(m_Display, window, DefaultRootWindow(m_Display), 0, 0, &x, &y, &child);
    }

private:
    Window FindIn(Window parent, const char* title) const
    {
        char* name = nullptr;
        if (XFetchName(m_Display, parent, &name) && name) {
            const bool same = std::string(name) == title;
            XFree(name);
            if (same)
                return parent;
        }
        Window root = None, up = None;
        Window* children = nullptr;
        unsigned count = 0;
        Window found = None;
        if (XQueryTree(m_Display, parent, &root, &up, &children, &count)) {
            for (unsigned i = 0; i < count && found == None; ++i)
                found = FindIn(children[i], title);
            if (children)
                XFree(children);
        }
        return found;
    }

    Display* m_Display;
};

// The frame is asked of a window manager with the window made and not yet shown, and the
// window shows with that frame where it was placed, its frame's corner there; where no
// manager runs nobody answers and the window itself stands there. Made at its place and
// size, or elsewhere at another size and brought there as it shows.
TEST(FrameExtentsTest, TheManagerTellsTheFrameBeforeTheWindowShows)
{
    if (!testing::OwnsDisplay())
        GTEST_SKIP() << "windows placed on the screen: a display of its own is needed (tests/support/own_display.sh)";
    CFrameReader reader;
    if (!reader.Get())
        GTEST_SKIP() << "no X display";
    std::string error;
    ASSERT_TRUE(StartVideo(error)) << error;
    const bool managed = HasWindowManager(reader.Get());
    struct SCase {
        const char* Name;
        int Width, Height;
        CWindow::SFramePlace MadeAt;
    };
    const CWindow::SFramePlace place{100, 60};
    const SCase cases[] = {{"made where it shows", 200, 150, place}, {"made elsewhere", 320, 240, {0, 0}}};
    for (const SCase& made : cases) {
        SCOPED_TRACE(made.Name);
        CWindow window;
        ASSERT_TRUE(window.Create("frame test", made.Width, made.Height, false, error, made.MadeAt, false)) << error;
        SWindowBorders asked;
        // The answer awaited however long a busy machine delays it.
        EXPECT_EQ(AskFrameExtents(window, false, asked, std::chrono::minutes(5)), managed);
        if (managed) {
            EXPECT_GT(asked.Top, 0) << "a title bar";
        }
        window.Show(200, 150, place);
        const Window shown = reader.Find("frame test");
        ASSERT_NE(shown, static_cast<Window>(None));
        SWindowBorders frame;
        if (managed) {
            reader.WaitFramed(shown, frame);
            EXPECT_EQ(frame.Top, asked.Top);
            EXPECT_EQ(frame.Left, asked.Left);
            EXPECT_EQ(frame.Bottom, asked.Bottom);
            EXPECT_EQ(frame.Right, asked.Right);
        } else {
            EXPECT_TRUE(reader.Viewable(shown));
        }
        int x = 0;
        int y = 0;
        reader.ClientOrigin(shown, x, y);
        EXPECT_EQ(x - frame.Left, place.X);
        EXPECT_EQ(y - frame.Top, place.Y);
        int width = 0;
        int height = 0;
        window.GetClientSize(width, height);
        EXPECT_EQ(width, 200);
        EXPECT_EQ(height, 150);
    }
    StopVideo();
}

} // namespace
} // namespace kt::platform
