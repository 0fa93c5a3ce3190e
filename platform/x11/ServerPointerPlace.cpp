/*
 * Takes pointer places from X events to supply moves and correct clicks. See comes first for each
 * X event and keeps a click's place; Correct then writes that place into SDL's button event. Both
 * update m_Told, the place See compares with to tell whether a move is due.
 */
#include "platform/x11/ServerPointerPlace.h"

#include <SDL2/SDL_timer.h>

namespace kt::platform {

CServerPointerPlace::CServerPointerPlace(Window window, uint32_t windowId)
    : m_Window(window)
    , m_WindowId(windowId)
{
}

std::optional<SDL_Event> CServerPointerPlace::See(const XEvent& event, uint32_t buttonsHeld)
{
    // A click's place must not outlast its X event, or it would be written into a later click.
    m_ClickPlace.reset();
    if (event.xany.window != m_Window)
        return std::nullopt;
    SPlace place;
    if (event.type == EnterNotify)
        place = {event.xcrossing.x, event.xcrossing.y};
    else if (event.type == ButtonPress || event.type == ButtonRelease)
        m_ClickPlace = place = {event.xbutton.x, event.xbutton.y};
    else
        return std::nullopt;
    // While nothing has been told, m_Told is empty and equals no place, so a move is made.
    if (m_Told == place)
        return std::nullopt;
    m_Told = place;
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.timestamp = SDL_GetTicks();
    move.motion.windowID = m_WindowId;
    move.motion.state = buttonsHeld;
    move.motion.x = place.X;
    move.motion.y = place.Y;
    return move;
}

void CServerPointerPlace::Correct(SDL_Event& event)
{
    if (event.type == SDL_MOUSEMOTION && event.motion.windowID == m_WindowId) {
        m_Told = SPlace{event.motion.x, event.motion.y};
    } else if ((event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) && m_ClickPlace) {
        event.button.x = m_ClickPlace->X;
        event.button.y = m_ClickPlace->Y;
        m_ClickPlace.reset();
    }
}

} // namespace kt::platform
