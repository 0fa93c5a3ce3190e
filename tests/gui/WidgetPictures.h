#pragma once
// Pictures the widget tests name, declared for the texture manager (never drawn, so no
// device is needed): strips of four 16 x 16 frames, a track, check box and slider parts.
#include "tests/graphics/TextureTestSupport.h"

#include <memory>
#include <string>

namespace kt::gui::testing {

class CWidgetPictures {
public:
    CWidgetPictures()
    {
        using graphics::test::ImageXml;
        using graphics::test::SurfaceXml;
        const struct {
            const char* id;
            int w, h;
        } pictures[] = {{"strip", 64, 16}, {"track", 16, 16},  {"box", 20, 20},   {"check", 10, 10},
                        {"gbox", 20, 20},  {"gcheck", 10, 10}, {"slide", 100, 30}, {"knob", 20, 30},
                        {"back", 40, 40}};
        std::string surfaces;
        std::string images;
        for (const auto& p : pictures) {
            const std::string file = std::string(p.id) + ".png";
            surfaces += SurfaceXml(file, p.w, p.h);
            images += ImageXml(p.id, file, p.w, p.h);
        }
        m_Ok = m_Textures->Declare("<surfaces>" + surfaces + "</surfaces><group id=\"g\">" + images + "</group>");
    }
    bool IsReady() const { return m_Ok; }

private:
    std::unique_ptr<graphics::test::CDeclaredTextures> m_Textures =
        std::make_unique<graphics::test::CDeclaredTextures>();
    bool m_Ok = false;
};

} // namespace kt::gui::testing
