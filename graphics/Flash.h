#pragma once
#include "core/strings/NameString.h"
#include "sound/SoundPort.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kt::platform::flash {
class IFlashControl;
}

namespace kt::graphics {

class CImage;

// A Flash movie played by a windowless control and drawn into a dynamic texture of the
// movie's size, with a companion sound played in step with it. Without a control (no
// Flash runtime) every operation does nothing and returns its neutral value. Main thread
// only.
class CFlash {
public:
    enum EState : int { StatePaused = 0, StatePlaying = 1, StateStopped = 2 };

    // An empty path loads nothing.
    CFlash(const std::u16string& path, int width, int height, const char* soundName);
    virtual ~CFlash();
    CFlash(const CFlash&) = delete;
    CFlash& operator=(const CFlash&) = delete;

    // Stops the current movie, loads this one (a relative path from the current folder)
    // into a new texture of width x height and starts it with its sound.
    bool LoadMovie(const std::u16string& path, int width, int height, const char* soundName);
    // With redraw the control paints the movie over the texture's previous picture; the
    // movie's image either way (null before a movie is loaded).
    CImage* RenderToTexture(bool redraw);
    void GetMovieSize(int& width, int& height) const
    {
        width = m_Width;
        height = m_Height;
    }
    // Once a frame: a movie that has stopped by itself is stopped with its sound.
    void CheckPlaying();

    void Start();
    void Stop();
    // Pauses nest: the movie plays again when every Pause has its Resume.
    void Pause();
    void Resume();

    void SetVariable(const std::u16string& name, const std::u16string& value);
    // Empty without a control.
    std::u16string GetVariable(const std::u16string& name);
    // -1 without a control.
    int GetTotalFrames();
    int GetCurrentFrame();
    // 0 "Low", 1 "Medium", 2 "High".
    void SetQuality(int index);
    void SetMuted(bool muted);
    bool IsMuted() const { return m_Muted; }

    bool HasControl() const { return m_Control != nullptr; }
    EState GetState() const { return m_State; }
    int GetPauseCount() const { return m_PauseCount; }
    sound::SoundHandle GetSoundHandle() const { return m_SoundHandle; }
    const char* GetSoundName() const { return m_SoundName.GetText(); }

    // The installed control's major version; 0 when there is none.
    static int GetInstalledMajorVersion();
    // Every live movie, oldest first.
    static const std::vector<CFlash*>& GetAll();

private:
    void ApplyVolume();

    std::unique_ptr<platform::flash::IFlashControl> m_Control;
    EState m_State = StateStopped;
    int m_Width = 0;
    int m_Height = 0;
    int m_PauseCount = 0;
    std::unique_ptr<CImage> m_Image;
    core::CNameString<char, 88> m_SoundName;
    sound::SoundHandle m_SoundHandle = -1;
    float m_Volume = 100.0f;
    bool m_Muted = false;
    // What the control draws over; kept between frames since the movie is not cleared.
    std::vector<uint32_t> m_Pixels;
};

// Pauses (or resumes) every movie and counts it in the movie's "pause_count" variable.
void PauseAllFlash(bool pause);

} // namespace kt::graphics
