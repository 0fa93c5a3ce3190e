#pragma once

// Rectangles of the screen and the widths of a window's frame, as the display server and
// the window above it both speak of them.
namespace kt::platform {

struct SScreenArea {
    int X = 0, Y = 0, Width = 0, Height = 0;
};

struct SWindowBorders {
    int Top = 0, Left = 0, Bottom = 0, Right = 0;

    bool IsNone() const { return Top == 0 && Left == 0 && Bottom == 0 && Right == 0; }
    bool operator==(const SWindowBorders& other) const
    {
        return Top == other.Top && Left == other.Left && Bottom == other.Bottom && Right == other.Right;
    }
    bool operator!=(const SWindowBorders& other) const { return !(*this == other); }
};

} // namespace kt::platform
