#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace wrapper {

// A picture a player shows: opaque ARGB, rows top to bottom.
struct SMoviePicture {
    int Width = 0, Height = 0;
    std::vector<uint32_t> Argb;
};

// Where a player draws, in client coordinates.
class IMovieCanvas {
public:
    virtual ~IMovieCanvas() = default;
    virtual void FillRect(int x, int y, int width, int height, uint32_t argb) = 0;
    // Over every rectangle of the same paint; the picture stays the player's until the
    // paint is shown. A canvas for flat colours only leaves pictures out.
    virtual void DrawPicture(int x, int y, const SMoviePicture& picture) {}
};

// The movie player control on the main form: what the wrapper asks of it. All traffic
// with the movie is the text protocol of the invoke requests; the wrapper never reads
// an answer.
class TShockwaveFlashEx {
public:
    using FlashCallHandler = std::function<void(const std::u16string& request)>;
    using RightClickHandler = std::function<void()>;

    virtual ~TShockwaveFlashEx() = default;

    // Whether a player instance can be made at all.
    virtual bool IsPlayerAvailable() const = 0;
    // major << 24 | minor << 16 | release << 8 | build; 0 when unknown.
    virtual uint32_t GetPlayerVersion() const = 0;

    // The movie file, set once at start. False, with why (naming the file), when the
    // player cannot read it whole: it then holds no movie and plays nothing.
    virtual bool SetMovie(const std::string& path, std::string& why) = 0;
    virtual void SetScaleMode(int mode) = 0;
    // One whole request text; false when it did not reach the movie.
    virtual bool CallFunction(const std::u16string& request) = 0;
    // The pointer's left button pressed in the control: the movie takes the keyboard.
    virtual void FocusClick() = 0;
    // The left button pressed at client x, y inside the control: a player takes its own
    // clicks, as any control does.
    virtual void LeftButtonDown(int x, int y) {}
    // The control is gone (the wrapper refused the display); nothing reaches it after.
    virtual void Destroy() = 0;
    // The wrapper's answer to the movie's call being raised ("<true/>", "<false/>"), as
    // the movie's ExternalInterface call returns it; nothing outside such a call.
    virtual void SetReturnValue(const std::u16string& value) {}

    // Lets the player do what is due by this time (ms of the wrapper's clock).
    virtual void Advance(uint32_t nowMs) {}
    // Draws the movie's current picture where the control lies.
    virtual void Paint(IMovieCanvas& canvas) {}

    // Raised once per call of the movie, on the main thread.
    void SetOnFlashCall(FlashCallHandler handler) { m_OnFlashCall = std::move(handler); }
    void SetOnRightClick(RightClickHandler handler) { m_OnRightClick = std::move(handler); }
    // The right button pressed inside the movie.
    void RightClick()
    {
        if (m_OnRightClick)
            m_OnRightClick();
    }

    int Left = 0, Top = 0, Width = 0, Height = 0;

    bool Contains(int x, int y) const { return x >= Left && y >= Top && x < Left + Width && y < Top + Height; }

protected:
    void RaiseFlashCall(const std::u16string& request)
    {
        if (m_OnFlashCall)
            m_OnFlashCall(request);
    }

private:
    FlashCallHandler m_OnFlashCall;
    RightClickHandler m_OnRightClick;
};

// The control as it is on this system: no player exists, so the wrapper warns and ends.
class CNoFlashPlayer : public TShockwaveFlashEx {
public:
    bool IsPlayerAvailable() const override { return false; }
    uint32_t GetPlayerVersion() const override { return 0; }
    bool SetMovie(const std::string&, std::string&) override { return true; }
    void SetScaleMode(int) override {}
    bool CallFunction(const std::u16string&) override { return false; }
    void FocusClick() override {}
    void Destroy() override {}
};

} // namespace wrapper
