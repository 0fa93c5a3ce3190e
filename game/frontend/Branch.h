#pragma once
#include "gui/tree/Widget.h"

#include <boost/intrusive_ptr.hpp>

#include <deque>
#include <memory>
#include <string>

namespace kt::gui {
class CImageWidget;
}

namespace game {

class CLoadedPicture;

// The logo splash of the first main menu in a run: up to five pictures
// "branch/logo1.jpg" to "branch/logo5.jpg", each 4 s on a black screen, fading in and
// out for 1 s; a click moves on to the next. It covers the menu and takes every pointer
// event while it runs; the menu drops it once it has finished.
class CBranch : public kt::gui::CWidget {
public:
    struct CLogoStep {
        int Duration = 1000;
        int Fade = 200;
        std::shared_ptr<CLoadedPicture> Picture;
    };

    static constexpr int kLogoCount = 5;
    static constexpr int kLogoDuration = 4000;
    static constexpr int kLogoFade = 1000;

    // The folder is not used: the logos are found through the file system.
    explicit CBranch(const std::string& folder);
    ~CBranch() override;

    bool IsFinished() const { return m_Finished; }
    size_t GetLogoCount() const { return m_Logos.size(); }
    kt::gui::CImageWidget& GetLogoWidget() const { return *m_Image; }

    bool OnMouseMove(const kt::core::CPoint& point, int modifiers, bool pass) override;
    bool OnMouseDown(const kt::core::CPoint& point, int button, int modifiers, bool pass) override;
    bool OnMouseUp(const kt::core::CPoint& point, int button, int modifiers, bool pass) override;
    bool OnDoubleClick(const kt::core::CPoint& point, int modifiers, bool pass) override;
    // Black over the whole widget, then the logo.
    void Render(kt::graphics::CRenderer& renderer) override;
    // The logo's fade by game time, and the move to the next one.
    void OnUpdate() override;
    // Covers the parent.
    void SetParent(kt::gui::CBaseWidget* parent) override;

private:
    void ShowNextLogo();
    void Finish();

    std::deque<CLogoStep> m_Logos;
    boost::intrusive_ptr<kt::gui::CImageWidget> m_Image;
    float m_StartTime = 0.0f;
    bool m_Finished = false;
};

// The splash belongs to the first main menu of a run only.
bool IsSplashPending();
void SetSplashPending(bool pending);

} // namespace game
