#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kt::platform::flash {

// What the Flash host needs of a movie player control, in the control's own terms.
// No Flash runtime exists on Linux: CreateFlashControl gives none unless a test (or a
// future runtime) installs a maker. Main thread only.
class IFlashControl {
public:
    virtual ~IFlashControl() = default;

    // Setup: window mode ("Transparent"), scale mode (2 = exact fit), in-place activation
    // without a window, and the movie's position and clip rectangle.
    virtual void SetWindowMode(const std::u16string& mode) = 0;
    virtual void SetScaleMode(int mode) = 0;
    virtual void ActivateWindowless() = 0;
    virtual void SetObjectRects(int width, int height) = 0;

    // An absolute path; a negative result means the movie was refused.
    virtual int PutMovie(const std::u16string& path) = 0;
    virtual void Play() = 0;
    virtual void StopPlay() = 0;
    virtual void GotoFrame(int frame) = 0;
    virtual bool IsPlaying() = 0;
    virtual int CurrentFrame() = 0;
    virtual int TotalFrames() = 0;
    // The version number as major << 16 | minor; 0 when unknown.
    virtual int FlashVersion() = 0;
    // "Low", "Medium" or "High".
    virtual void SetQuality(const std::u16string& quality) = 0;
    virtual void SetVariable(const std::u16string& name, const std::u16string& value) = 0;
    virtual std::u16string GetVariable(const std::u16string& name) = 0;
    // An ExternalInterface request ("<invoke name=...>...</invoke>") into the movie; the
    // movie's answer, empty when it has no such function.
    virtual std::u16string CallFunction(const std::u16string& request) = 0;

    // Draws the movie's current picture over 32-bit pixels (blue, green, red, alpha in
    // memory order) of width x height, packed rows; what the movie leaves transparent keeps
    // the previous contents.
    virtual void Draw(uint32_t* pixels, int width, int height) = 0;
};

using FlashControlMaker = std::function<std::unique_ptr<IFlashControl>()>;

// A new control, or null when no runtime is present (the default).
std::unique_ptr<IFlashControl> CreateFlashControl();
// Replaces the maker behind CreateFlashControl; an empty maker restores the default.
void SetFlashControlMaker(FlashControlMaker maker);

} // namespace kt::platform::flash
