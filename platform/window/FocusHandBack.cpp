#include "platform/window/FocusHandBack.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace kt::platform {

CFocusHandBack::CFocusHandBack(const char* displayName, Window game) : m_Game(game)
{
    if (pipe2(m_Wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        m_Wake[0] = m_Wake[1] = -1;
        return;
    }
    m_Display = XOpenDisplay(displayName);
    if (!m_Display)
        return;
    // The pointer leaving the bare desktop enters a top-level window; leaving the game's
    // window it enters another or the bare desktop.
    XSelectInput(m_Display, DefaultRootWindow(m_Display), LeaveWindowMask);
    XSelectInput(m_Display, m_Game, LeaveWindowMask);
    XSync(m_Display, False);
    m_Thread = std::thread([this] { Run(); });
}

CFocusHandBack::~CFocusHandBack()
{
    m_Stopping = true;
    Wake();
    if (m_Thread.joinable())
        m_Thread.join();
    if (m_Display)
        XCloseDisplay(m_Display);
    for (int end : m_Wake) {
        if (end >= 0)
            close(end);
    }
}

void CFocusHandBack::Arm(bool armed)
{
    if (m_Armed.exchange(armed) != armed && armed)
        Wake();
}

void CFocusHandBack::Wake()
{
    const char byte = 0;
    // A pipe too full to take the byte wakes the thread as well.
    if (m_Wake[1] >= 0 && write(m_Wake[1], &byte, 1) < 0)
        return;
}

void CFocusHandBack::Run()
{
    for (;;) {
        bool look = false;
        while (XPending(m_Display) > 0) {
            XEvent event;
            XNextEvent(m_Display, &event);
            look = look || event.type == LeaveNotify;
        }
        if (look && m_Armed)
            HandBackIfElsewhere();
        pollfd waits[2] = {{ConnectionNumber(m_Display), POLLIN, 0}, {m_Wake[0], POLLIN, 0}};
        if (poll(waits, 2, -1) < 0 && errno != EINTR)
            return;
        if (waits[1].revents) {
            char bytes[16];
            while (read(m_Wake[0], bytes, sizeof bytes) > 0) {
            }
            if (m_Stopping)
                return;
            if (m_Armed)
                HandBackIfElsewhere();
        }
        if (waits[0].revents & (POLLERR | POLLHUP | POLLNVAL))
            return;
    }
}

// The rule the main loop keeps for a focus the game holds (FocusTakeBack.h): the pointer
// on another window or another screen hands it over. Without a manager the game's window
// is a child of the root itself, so the root's child under the pointer tells.
void CFocusHandBack::HandBackIfElsewhere()
{
    Window focus = None;
    int revert = 0;
    XGetInputFocus(m_Display, &focus, &revert);
    if (focus != m_Game)
        return;
    Window root = None;
    Window child = None;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned mask = 0;
    const bool sameScreen =
        XQueryPointer(m_Display, DefaultRootWindow(m_Display), &root, &child, &rootX, &rootY, &x, &y, &mask);
    if (sameScreen && (child == None || child == m_Game))
        return;
    XSetInputFocus(m_Display, PointerRoot, RevertToPointerRoot, CurrentTime);
    XFlush(m_Display);
}

} // namespace kt::platform
