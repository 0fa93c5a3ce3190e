#include "platform/window/ManagerAnswer.h"

#include <cstdlib>

namespace kt::platform {
namespace {

bool SameArea(const SScreenArea& a, const SScreenArea& b)
{
    return a.X == b.X && a.Y == b.Y && a.Width == b.Width && a.Height == b.Height;
}

// Off along one axis by what a frame with those widths on either side accounts for.
bool OffByWidths(int off, int before, int after)
{
    const int by = std::abs(off);
    return by == 0 || by == before || by == after || by == before + after;
}

} // namespace

bool SPlacementLook::operator==(const SPlacementLook& other) const
{
    return SameArea(Client, other.Client) && SameArea(Outer, other.Outer) && Frame == other.Frame;
}

EManagerAnswer JudgeManagerAnswer(const SPlacementAsked& asked, const SPlacementLook& look,
                                  const SPlacementLook& again, const std::optional<SPlacementLook>& before,
                                  bool answered)
{
    // A frame that changes while it is read, or from one pass to the next, is one the
    // manager is still laying out.
    if (look != again || !before || *before != look)
        return EManagerAnswer::Wait;
    // Under load a manager may take its time: the window read before its answer keeps the
    // size and place it had, which a manager sizing windows itself would have given.
    const bool asAsked = look.Client.Width == asked.Width && look.Client.Height == asked.Height &&
                         look.Frame == asked.Frame && look.Outer.X == asked.CornerX && look.Outer.Y == asked.CornerY;
    if (!answered && !asAsked)
        return EManagerAnswer::Wait;
    // A manager that sizes windows itself (one that tiles) decides the size and the place;
    // what lies around the client then is its own, no frame to fit to. So is a "frame"
    // wider or taller than the window it frames: a tile around a window shrunk in it, up
    // to the whole screen (notion).
    if (look.Client.Width != asked.Width || look.Client.Height != asked.Height ||
        look.Frame.Left + look.Frame.Right >= look.Client.Width ||
        look.Frame.Top + look.Frame.Bottom >= look.Client.Height)
        return EManagerAnswer::Sized;
    if (look.Frame != asked.Frame)
        return EManagerAnswer::Refit;
    if (!asked.MoveLeft)
        return EManagerAnswer::Take;
    // A manager that takes the place asked for as another corner's is off by its frame's
    // widths; further off, it places windows itself.
    const int offX = look.Outer.X - asked.CornerX;
    const int offY = look.Outer.Y - asked.CornerY;
    if (offX == 0 && offY == 0)
        return EManagerAnswer::Take;
    if (std::abs(offX) > look.Frame.Left + look.Frame.Right || std::abs(offY) > look.Frame.Top + look.Frame.Bottom)
        return EManagerAnswer::Take;
    if (OffByWidths(offX, look.Frame.Left, look.Frame.Right) && OffByWidths(offY, look.Frame.Top, look.Frame.Bottom))
        return asked.AskedAgain ? EManagerAnswer::Move : EManagerAnswer::AskAgain;
    // Off by less, and by no width of its frame: where the manager put the window as it
    // first showed it (jwm keeps a tall one's bottom at the work area's), which a request
    // made once it shows may still move.
    return EManagerAnswer::PlaceAgain;
}

} // namespace kt::platform
