#pragma once
#include "gui/desktop/Window.h"

#include <boost/intrusive_ptr.hpp>

#include <memory>

namespace kt::graphics {
class CWebMTranslucentVideo;
}

namespace game {

// The credits: a translucent video (a colour video and a mask video whose brightness is
// its alpha) drawn over a modal window with an OK button. Without the videos the window
// says so once and stays empty.
class CCreditsWindow : public kt::gui::CWindow {
public:
    static constexpr const char* kColourVideo = "video/credits/credits.webm";
    static constexpr const char* kMaskVideo = "video/credits/credits_mask.webm";

    static boost::intrusive_ptr<CCreditsWindow> Create();
    ~CCreditsWindow() override;

    bool HasVideo() const { return m_VideoOpen; }
    const kt::graphics::CWebMTranslucentVideo& GetVideo() const { return *m_Video; }

    void OnEvent(const char* name, kt::gui::CWidget* sender) override;
    // The window, then the video's current frame at its own size.
    void Render(kt::graphics::CRenderer& renderer) override;
    void OnUpdate() override;
    void OnShow() override;

private:
    CCreditsWindow();

    std::unique_ptr<kt::graphics::CWebMTranslucentVideo> m_Video;
    bool m_VideoOpen = false;
};

} // namespace game
