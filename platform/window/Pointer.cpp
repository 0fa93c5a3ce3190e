/*
 * Reads, moves and shapes the system pointer through SDL, checking first that its video is
 * running. Show makes a cursor the first time its shape is wanted and keeps it in m_Cursors under
 * the index of its row in kShapes; the destructor frees those made.
 */
#include "platform/window/Pointer.h"

#include <SDL.h>

namespace kt::platform {
namespace {

struct SShape {
    int StandardId;
    SDL_SystemCursor Cursor;
};

// The arrow has to stay first, since Show falls back to index 0 for an id not listed. A row added
// here needs kShapeCount raised with it.
constexpr SShape kShapes[] = {
    {0x7F00, SDL_SYSTEM_CURSOR_ARROW},     {0x7F01, SDL_SYSTEM_CURSOR_IBEAM},
    {0x7F02, SDL_SYSTEM_CURSOR_WAIT},      {0x7F03, SDL_SYSTEM_CURSOR_CROSSHAIR},
    {0x7F82, SDL_SYSTEM_CURSOR_SIZENWSE},  {0x7F83, SDL_SYSTEM_CURSOR_SIZENESW},
    {0x7F84, SDL_SYSTEM_CURSOR_SIZEWE},    {0x7F85, SDL_SYSTEM_CURSOR_SIZENS},
    {0x7F86, SDL_SYSTEM_CURSOR_SIZEALL},   {0x7F88, SDL_SYSTEM_CURSOR_NO},
    {0x7F89, SDL_SYSTEM_CURSOR_HAND},      {0x7F8A, SDL_SYSTEM_CURSOR_WAITARROW},
};

} // namespace

bool GetPointerPosition(int& x, int& y)
{
    // Zeroed first, so a caller gets 0, 0 where there is no video.
    x = y = 0;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return false;
    SDL_GetGlobalMouseState(&x, &y);
    return true;
}

void SetPointerPosition(int x, int y)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        SDL_WarpMouseGlobal(x, y);
}

CSystemCursors::~CSystemCursors()
{
    for (void*& cursor : m_Cursors) {
        if (cursor)
            SDL_FreeCursor(static_cast<SDL_Cursor*>(cursor));
        cursor = nullptr;
    }
}

bool CSystemCursors::Show(int standardId)
{
    static_assert(sizeof kShapes / sizeof kShapes[0] == kShapeCount);
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return false;
    int index = 0;
    for (int i = 0; i < kShapeCount; ++i) {
        if (kShapes[i].StandardId == standardId)
            index = i;
    }
    // 0x7F89 gives index 10, for example. A cursor that could not be made leaves its slot null, so
    // the next call tries again.
    if (!m_Cursors[index])
        m_Cursors[index] = SDL_CreateSystemCursor(kShapes[index].Cursor);
    if (!m_Cursors[index])
        return false;
    SDL_SetCursor(static_cast<SDL_Cursor*>(m_Cursors[index]));
    SDL_ShowCursor(SDL_ENABLE);
    return true;
}

void CSystemCursors::Hide()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        SDL_ShowCursor(SDL_DISABLE);
}

} // namespace kt::platform
