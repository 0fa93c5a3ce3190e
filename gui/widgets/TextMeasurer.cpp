/*
 * Builds one text layout object on the first call and never deletes it.
 */
#include "gui/widgets/TextMeasurer.h"

#include "graphics/text/TextRender.h"

namespace kt::gui {

graphics::CTextRender& GetTextMeasurer()
{
    static graphics::CTextRender* render = new graphics::CTextRender();
    return *render;
}

} // namespace kt::gui
