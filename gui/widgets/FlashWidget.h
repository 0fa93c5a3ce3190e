#pragma once
#include "graphics/Flash.h"
#include "gui/tree/Widget.h"

#include <string>

namespace kt::gui {

// A Flash movie in the widget tree: the movie's texture drawn over the widget, and the
// end of the movie checked every frame. Without a Flash runtime it draws nothing.
class CFlashWidget : public CWidget {
public:
    CFlashWidget();
    CFlashWidget(const std::u16string& path, int width, int height, const char* soundName,
                 const core::CNameString88& id, uint32_t layer, uint32_t eventMask);

    // The widget takes the movie's size whether or not the movie loads; the movie's result.
    bool LoadMovie(const std::u16string& path, int width, int height, const char* soundName);
    graphics::CFlash& GetFlash() { return m_Flash; }

    void Render(graphics::CRenderer& renderer) override;
    void OnUpdate() override;

private:
    graphics::CFlash m_Flash;
};

} // namespace kt::gui
