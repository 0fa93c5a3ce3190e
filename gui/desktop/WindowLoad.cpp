/*
 * Fills a window from its settings: the look comes from the window template, moveability and the
 * base keys from the instance. Load reads the plain values first, then builds the tool tip and the
 * background, and hands over to the base class at the end. That order matters, because attaching
 * the background sizes the window with the tile steps already read.
 */
#include "gui/desktop/Window.h"

#include "core/settings/SettingsGroup.h"
#include "graphics/Sprite.h"
#include "gui/widgets/ImageWidget.h"
#include "gui/widgets/LabelWidget.h"
#include "gui/layout/WidgetTemplate.h"

#include <string>

namespace kt::gui {
namespace {

// -1 for the first word, 1 for the second, 0 for neither.
int Justification(const std::string& value, const char* first, const char* second)
{
    // Searches for the words anywhere in the value, and the first wins if both occur. "right top"
    // gives 1 for left/right and -1 for top/bottom; a value with neither word gives 0.
    if (value.find(first) != std::string::npos)
        return -1;
    return value.find(second) != std::string::npos ? 1 : 0;
}

} // namespace

void CWindow::Load(const core::CSettingsGroup& instance, const core::CSettingsGroup& templates)
{
    const core::CSettingsGroupPtr look = FindTemplate(instance, templates, "window_template");
    look->ReadName("open_sound", m_OpenSound);
    look->ReadName("close_sound", m_CloseSound);
    look->ReadWString("show_effect", m_ShowEffect);
    look->ReadWString("hide_effect", m_HideEffect);
    // Must be read before AttachBackground, whose SetSize call rounds with these steps.
    look->Read("tile_step_x", m_TileStepX);
    look->Read("tile_step_y", m_TileStepY);
    const core::CSettingsGroupPtr insets = look->GetNamedChild("insets");
    SetInsets(insets->GetFloat("left"), insets->GetFloat("right"), insets->GetFloat("top"),
              insets->GetFloat("bottom"));
    instance.Read("moveable", m_Moveable);

    const boost::intrusive_ptr<CImageWidget> background(
        new CImageWidget(look->GetValue("background").GetText(), core::CNameString88(), 0, 0));
    LoadToolTip(*look, templates);
    AttachBackground(background);
    // Runs last so that the instance's keys override what the template set. If it changes the
    // size, SetSize finds the background and steps in place and rounds again.
    CBaseWindow::Load(instance, templates);
}

void CWindow::LoadToolTip(const core::CSettingsGroup& look, const core::CSettingsGroup& templates)
{
    // Without a label template there is no tool tip at all: the background picture is not loaded
    // either, even if one is named.
    if (look.GetValue("label_template").GetText()[0] == '\0')
        return;
    // The label finds its own template through the window template's "label_template".
    m_ToolTipLabel = new CLabelWidget();
    m_ToolTipLabel->Load(look, templates);
    // Starts hidden, and Render then skips both the label and its background.
    m_ToolTipLabel->SetFlags(WidgetHidden);
    m_ToolTipLabel->SetJustification(0, -1);
    m_ToolTipLabel->SetFrame(false);
    m_ToolTipLabel->SetInsets(0.0f, 0.0f, 0.0f, 0.0f);

    const char* frame = look.GetValue("tool_tip_background").GetText();
    // The insets, justification and word wrap are read only along with a background picture.
    // Without one the label keeps the justification and zero insets set above.
    if (frame[0] != '\0') {
        m_ToolTipBackground = new CImageWidget(frame, core::CNameString88(), 0, 0);
        graphics::CSprite& sprite = m_ToolTipBackground->GetSprite();
        sprite.SetFlags(sprite.GetFlags() | graphics::CSprite::FlagNineGrid);
        const core::CSettingsGroupPtr insets = look.GetNamedChild("tool_tip_background_insets");
        // The cast drops the fraction, so 4.7 becomes 4.
        m_ToolTipInsets.Left = static_cast<int32_t>(insets->GetFloat("left"));
        m_ToolTipInsets.Top = static_cast<int32_t>(insets->GetFloat("top"));
        m_ToolTipInsets.Right = static_cast<int32_t>(insets->GetFloat("right"));
        m_ToolTipInsets.Bottom = static_cast<int32_t>(insets->GetFloat("bottom"));

        const std::string justification = look.GetValue("label_justification").GetText();
        m_ToolTipLabel->SetJustification(Justification(justification, "left", "right"),
                                         Justification(justification, "top", "bottom"));
        bool wordWrap = false;
        look.Read("multi_string_flag", wordWrap);
        m_ToolTipLabel->SetWordWrap(wordWrap);
        // Only a wrapped label takes its width from the template, as wrapping needs a width to
        // break lines at.
        if (wordWrap)
            m_ToolTipLabel->SetSize(look.GetFloat("label_width"), 0.0f);
    }
    // An empty key leaves the label's colour alone. Otherwise the current colour is the starting
    // value handed to ReadColor; the background colour below works the same way.
    if (look.GetValue("tool_tip_color").GetText()[0] != '\0') {
        core::CColor color = m_ToolTipLabel->GetColor();
        look.ReadColor("tool_tip_color", color);
        m_ToolTipLabel->SetColor(color);
    }
    if (look.GetValue("tool_tip_bkcolor").GetText()[0] != '\0') {
        core::CColor color = m_ToolTipLabel->GetBackgroundColor();
        look.ReadColor("tool_tip_bkcolor", color);
        m_ToolTipLabel->SetBackgroundColor(color);
    }
}

} // namespace kt::gui
