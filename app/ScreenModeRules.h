#pragma once
#include "core/math/Rect.h"
#include "graphics/DisplayMode.h"

#include <vector>

// The arithmetic of a screen-mode switch, apart from the window system.
namespace kt::core {

// The full-screen mode to ask for: a listed mode of the size (either way round) keeps
// the request, with the colour depth turned over when the size is listed only with the
// other depth; a size the display does not list becomes the last listed mode. With no
// list at all the request stands.
void MatchDisplayMode(const std::vector<graphics::CDisplayMode>& modes, int& width, int& height, bool& colour32);

struct SWindowFitInput {
    int Width = 0, Height = 0;           // the client size asked for
    int OuterWidth = 0, OuterHeight = 0; // the window with its frame around that client
    float ScaleX = 1.0f, ScaleY = 1.0f;  // the display's pixels per 1/96 inch
    int WorkWidth = 0, WorkHeight = 0;   // the part of the desktop left free by panels
    float Aspect = 4.0f / 3.0f;          // the logical screen's width over its height
};

// (0, 0, w, h): the client size scaled to the display, or, when the window would not fit
// the work area, the largest client of the logical aspect that does, 15 pixels to spare.
// Never smaller than 1 x 1.
CRect FitWindowToWorkArea(const SWindowFitInput& input);

// The outer top left corner of a window of that outer size centred in the work area (x,
// y, width, height); halves truncate toward zero.
void CentreInWorkArea(const CRect& work, int outerWidth, int outerHeight, int& x, int& y);

} // namespace kt::core
