#include "platform/window/DisplayModes.h"

#include "platform/x11/DisplayName.h"

#include <SDL.h>

#include <algorithm>

namespace kt::platform {
namespace {

// Keeps the video subsystem up for one query when no window holds it.
class CVideoScope {
public:
    CVideoScope()
    {
        KeepVideoToNamedScreen();
        m_Ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    ~CVideoScope()
    {
        if (m_Ok)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool Ok() const { return m_Ok; }

private:
    bool m_Ok = false;
};

} // namespace

std::vector<SDisplaySize> EnumerateDisplayModes()
{
    std::vector<SDisplaySize> modes;
    CVideoScope video;
    if (!video.Ok())
        return modes;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) != 0 || SDL_BYTESPERPIXEL(mode.format) != 4)
            continue;
        modes.push_back({mode.w, mode.h});
    }
    // The mode list can come back empty while another client changes the screen's mode;
    // the desktop's own mode is always one the screen can show.
    SDL_DisplayMode desktop;
    if (modes.empty() && SDL_GetDesktopDisplayMode(0, &desktop) == 0)
        modes.push_back({desktop.w, desktop.h});
    // SDL lists the largest first; callers take the last entry as the biggest.
    const auto less = [](const SDisplaySize& a, const SDisplaySize& b) {
        return a.Width != b.Width ? a.Width < b.Width : a.Height < b.Height;
    };
    const auto same = [](const SDisplaySize& a, const SDisplaySize& b) {
        return a.Width == b.Width && a.Height == b.Height;
    };
    std::sort(modes.begin(), modes.end(), less);
    modes.erase(std::unique(modes.begin(), modes.end(), same), modes.end());
    return modes;
}

bool GetDesktopSize(SDisplaySize& size)
{
    CVideoScope video;
    SDL_DisplayMode mode;
    if (!video.Ok() || SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return false;
    size = {mode.w, mode.h};
    return true;
}

} // namespace kt::platform
