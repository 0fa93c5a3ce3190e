#pragma once
#include "anim/Clip.h"
#include "core/math/Rect.h"
#include "core/math/Vector2.h"
#include "core/settings/SettingsGroup.h"
#include "game/play/TextFonts.h"

#include <memory>
#include <string>
#include <vector>

namespace kt::graphics {
class CFont;
class CRenderer;
class CWebMOpaqueVideo;
}

namespace game {

// Plays a cutscene of "properties/cutscenes.xml": its videos one after another over the
// whole screen, each with its sound kept in step and its subtitle clip, and a "skip"
// text at the bottom for the videos that allow it. While it plays it takes every click.
class CCutscenePlayer {
public:
    // The sound is set to the video's time once they drift this far apart (seconds).
    static constexpr double kMaxDrift = 0.1;
    static constexpr int kSkipTextId = 617;
    static constexpr const char* kSkipFont = kCutsceneSkipFont;
    static constexpr uint32_t kSkipHoverColour = 0xFFE6733Cu;

    // The skip font is the game's own unless a test names another.
    explicit CCutscenePlayer(const char* definitionsPath = "properties/cutscenes.xml",
                             const char* skipFont = kSkipFont);
    ~CCutscenePlayer();
    CCutscenePlayer(const CCutscenePlayer&) = delete;
    CCutscenePlayer& operator=(const CCutscenePlayer&) = delete;

    // Stops what plays and starts the named cutscene at its first video.
    void Start(const char* cutsceneId);
    // Ends the whole cutscene.
    void Stop();
    bool IsPlaying() const { return m_Current >= 0 && m_Current < static_cast<int>(m_Videos.size()); }
    void Update();
    void Render(kt::graphics::CRenderer& renderer);
    // Logical screen points. While playing both answer true: nothing under the cutscene
    // sees the pointer. A click on the skip text moves to the next video.
    bool OnClick(const kt::core::CPoint& point);
    bool OnPointerMove(const kt::core::CPoint& point);

    // Whether the sound at soundSeconds is to be moved to the video's time.
    static bool IsOutOfStep(double videoSeconds, double soundSeconds);

    const std::string& GetCutsceneId() const { return m_CutsceneId; }
    int GetCurrentVideo() const { return m_Current; }
    int GetVideoCount() const { return static_cast<int>(m_Videos.size()); }
    // Null without the skip font: then no skip text is shown or hit.
    const kt::graphics::CFont* GetSkipFont() const { return m_Font; }
    const kt::core::CRect& GetSkipRect() const { return m_SkipRect; }
    bool IsSkipShown() const;
    bool IsSkipHovered() const { return m_SkipHovered; }
    // ARGB of the skip text: orange under the pointer, else white.
    uint32_t GetSkipColour() const { return m_SkipHovered ? kSkipHoverColour : 0xFFFFFFFFu; }
    int GetSoundHandle() const { return m_Sound; }
    const kt::graphics::CWebMOpaqueVideo* GetVideo() const { return m_Video.get(); }

private:
    struct SVideo {
        std::string Path;
        std::string SoundId;
        std::string SubtitlesId;
        bool SkipAllowed = false;
    };

    // Closes the current video and opens the next; false past the last.
    bool AdvanceToNextVideo();
    void CloseCurrent();
    bool IsOnSkip(const kt::core::CPoint& point) const;
    void KeepSoundInStep();

    std::u16string m_SkipText;
    kt::graphics::CFont* m_Font = nullptr;
    kt::core::CRect m_SkipRect;
    bool m_SkipHovered = false;
    std::unique_ptr<kt::graphics::CWebMOpaqueVideo> m_Video;
    kt::misc::anim::CClip m_Subtitles;
    bool m_HasSubtitles = false;
    int m_Sound = 0;
    kt::core::CSettingsGroupPtr m_Definitions;
    std::vector<SVideo> m_Videos;
    int m_Current = -1;
    std::string m_CutsceneId;
};

} // namespace game
