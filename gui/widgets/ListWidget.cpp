/*
 * Keeps a column of label rows over a background picture, with an optional scroll bar at the
 * right. The rows are not children: LayoutLines places them from the row height and
 * m_ScrollOffset, and Render draws them inside a clip. UpdateScrollBar decides whether the bar
 * shows and sets the background's width, which in turn sets the row width and the clickable area.
 * The bar answers with "value_changed", from which OnEvent derives the new offset. A selection is
 * reported to the parent as "line_selected".
 */
#include "gui/widgets/ListWidget.h"

#include "core/math/Quad.h"
#include "core/settings/ColorAttribute.h"
#include "core/settings/SettingsGroup.h"
#include "core/text/Utf.h"
#include "graphics/Renderer.h"
#include "graphics/TextureManager.h"
#include "graphics/text/Font.h"
#include "graphics/text/FontManager.h"
#include "gui/widgets/GuiSound.h"
#include "gui/widgets/ImageWidget.h"
#include "gui/widgets/LabelWidget.h"
#include "gui/widgets/ScrollWidget.h"
#include "gui/tree/WidgetEvent.h"
#include "gui/layout/WidgetTemplate.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kt::gui {

CListWidget::CListWidget() : CListWidget(nullptr, nullptr, nullptr, core::CNameString88(), 0, 0) {}

CListWidget::CListWidget(graphics::CImage* background, const boost::intrusive_ptr<CScrollWidget>& scrollBar,
                         const graphics::CFont* font, const core::CNameString88& id, uint32_t layer,
                         uint32_t eventMask)
    : CWidget(id, layer, eventMask | EventMouseMove | EventMouseUp), m_ScrollBar(scrollBar), m_Font(font)
{
    m_Background = new CImageWidget(background, core::CNameString88(), 0, 0);
    const core::CVector2 back = m_Background->GetSize();
    const core::CVector2 bar = m_ScrollBar ? m_ScrollBar->GetSize() : core::CVector2();
    // Room for both side by side: a 180 by 90 background with a 20 by 100 bar makes the list 200
    // by 100. The base SetSize is called directly, so no rows or bar are laid out before the
    // children are set up.
    CWidget::SetSize(back.X + bar.X, std::max(back.Y, bar.Y));
    graphics::CSprite& sprite = m_Background->GetSprite();
    sprite.SetFlags(sprite.GetFlags() | graphics::CSprite::FlagNineGrid | graphics::CSprite::FlagWholePixels);
    m_Background->SetAnchors(AnchorAll);
    m_Background->SetSize(back.X, GetSize().Y);
    AddChild(m_Background);
    if (m_ScrollBar) {
        // The bar starts out of use; UpdateScrollBar brings it in once the rows no longer leave
        // spare room.
        m_ScrollBar->AddFlags(WidgetHidden | WidgetDisabled);
        m_ScrollBar->SetValue(0.0f);
        m_ScrollBar->SetAnchors(AnchorRight | AnchorTop | AnchorBottom);
        AddChild(m_ScrollBar);
    }
}

CListWidget::~CListWidget() = default;

float CListWidget::LineHeight() const
{
    if (!m_Font)
        return 0.0f;
    // A 12 pixel font with line insets of 2 and 2 gives rows of 16. Without a font the height is
    // 0, so code that divides by it has to check first.
    return static_cast<float>(m_Font->GetPixelHeight()) + m_LineInsets.Top + m_LineInsets.Bottom;
}

bool CListWidget::ScrollBarShown() const
{
    return m_ScrollBar && !(m_ScrollBar->GetFlags() & WidgetHidden);
}

CLabelWidget* CListWidget::GetLine(int index) const
{
    // Null for an index out of range lets callers pass m_Selected or m_Over unchecked, including
    // -1.
    return index >= 0 && index < GetCount() ? m_Lines[static_cast<size_t>(index)].get() : nullptr;
}

void CListWidget::AddString(const std::u16string& text)
{
    // A row needs a font for its height, so without one the string is dropped.
    if (!m_Font)
        return;
    boost::intrusive_ptr<CLabelWidget> line(new CLabelWidget(m_Font, text, core::CNameString88(), 0, 0));
    line->SetJustification(m_HorizontalJustification, m_VerticalJustification);
    m_Lines.push_back(line);
    UpdateScrollBar();
    ApplyLineColours();
}

void CListWidget::RemoveString(int index)
{
    if (index < 0 || index >= GetCount())
        return;
    if (index == m_Over)
        ClearOver();
    m_Lines.erase(m_Lines.begin() + index);
    // The selection follows its row: with row 4 selected, removing row 1 selects 3, and removing
    // row 4 itself selects none. Each change made here also notifies the parent.
    if (index == m_Selected)
        SetSelected(-1, true);
    else if (index < m_Selected)
        SetSelected(m_Selected - 1, true);
    else if (m_Selected >= GetCount())
        SetSelected(GetCount() - 1, true);
    // Without a bar UpdateScrollBar returns before it lays out the rows, so LayoutLines is called
    // on its own to close the gap.
    UpdateScrollBar();
    LayoutLines();
}

void CListWidget::Clear()
{
    // Drops the hover while its row still exists. The selected index is not touched and no event
    // is sent.
    ClearOver();
    m_Lines.clear();
    UpdateScrollBar();
}

std::u16string CListWidget::GetString(int index) const
{
    const CLabelWidget* line = GetLine(index);
    return line ? line->GetText() : std::u16string();
}

void CListWidget::SetString(int index, const std::u16string& text)
{
    if (CLabelWidget* line = GetLine(index))
        line->SetText(text);
}

int CListWidget::FindString(const std::u16string& text) const
{
    for (int i = 0; i < GetCount(); ++i) {
        if (m_Lines[static_cast<size_t>(i)]->GetText() == text)
            return i;
    }
    return -1;
}

void CListWidget::SetSelected(int index, bool notify)
{
    // An index past the end changes nothing and sends no event, while a negative one means no
    // selection. Choosing the row already selected still notifies.
    if (index >= GetCount())
        return;
    m_Selected = std::max(index, -1);
    ApplyLineColours();
    if (notify)
        FireEvent();
}

void CListWidget::FireEvent()
{
    if (m_Parent)
        m_Parent->OnEvent("line_selected", this);
}

void CListWidget::SetJustification(int horizontal, int vertical)
{
    m_HorizontalJustification = horizontal;
    m_VerticalJustification = vertical;
    for (const auto& line : m_Lines)
        line->SetJustification(horizontal, vertical);
}

const core::CColor& CListWidget::GetStateColor(int32_t key)
{
    const auto found = m_Colors.find(key);
    if (found != m_Colors.end())
        return found->second;
    // An unset state gets a stored transparent black entry, so that there is something to return a
    // reference to. This is why the lookup cannot be const.
    return m_Colors.emplace(key, core::CColor(0, 0, 0, 0)).first->second;
}

void CListWidget::SetScrollPosition(int line)
{
    // The bar counts in rows, not pixels. While it is disabled the request is ignored, and
    // GetScrollPosition reports 0.
    if (m_ScrollBar && !(m_ScrollBar->GetFlags() & WidgetDisabled))
        m_ScrollBar->SetValue(static_cast<float>(line));
}

int CListWidget::GetScrollPosition() const
{
    if (m_ScrollBar && !(m_ScrollBar->GetFlags() & WidgetDisabled))
        return static_cast<int>(m_ScrollBar->GetValue());
    return 0;
}

float CListWidget::GetScrollBarWidth() const
{
    return m_ScrollBar ? m_ScrollBar->GetSize().X : 0.0f;
}

float CListWidget::GetHeightForLines(int lines) const
{
    if (!m_Font)
        return 0.0f;
    const CInsets& insets = GetInsets();
    // Five rows of 16 with insets of 4 and 4 need 88.
    return insets.Top + insets.Bottom + static_cast<float>(lines) * LineHeight();
}

void CListWidget::ApplyLineColours()
{
    for (int i = 0; i < GetCount(); ++i) {
        // Hover beats selection, so the selected row under the pointer gets the hover colour.
        const int32_t key = i == m_Over ? ColorOver : i == m_Selected ? ColorSelected : ColorNormal;
        m_Lines[static_cast<size_t>(i)]->SetColor(GetStateColor(key));
    }
}

void CListWidget::ClearOver()
{
    if (CLabelWidget* line = GetLine(m_Over))
        line->SetColor(GetStateColor(ColorNormal));
    m_Over = -1;
}

void CListWidget::LayoutLines()
{
    if (!m_Font)
        return;
    const CInsets& insets = GetInsets();
    const float height = LineHeight();
    const float width = m_Background->GetSize().X;
    for (int i = 0; i < GetCount(); ++i) {
        CLabelWidget& line = *m_Lines[static_cast<size_t>(i)];
        // The list's side insets go into the labels, so each row spans the full background width
        // while its text stays inside the insets.
        line.SetInsets(m_LineInsets.Left + insets.Left, m_LineInsets.Right + insets.Right, m_LineInsets.Top,
                       m_LineInsets.Bottom);
        line.SetSize(width, height);
        // With a top inset of 4, rows of 16 and an offset of 32, row 3 sits at 4 + 48 - 32 = 20.
        // Rows scrolled out are placed too, and Render's clip hides them.
        line.SetPosition(0.0f, insets.Top + static_cast<float>(i) * height - m_ScrollOffset);
    }
}

void CListWidget::UpdateScrollBar()
{
    const float lineHeight = LineHeight();
    // A font of no height gives no rows to count.
    if (!m_ScrollBar || !m_Font || lineHeight <= 0.0f)
        return;
    const CInsets& insets = GetInsets();
    const core::CVector2& size = GetSize();
    // The fraction is kept for the comparison below: a height of 108 with insets of 4 and 4 and
    // rows of 16 shows 6.25 rows. Six rows then hide the bar; seven show it with a page of 6.
    const float visible = (size.Y - insets.Top - insets.Bottom) / lineHeight;
    if (m_Lines.empty()) {
        // An emptied list returns to the top, or rows added later would start out scrolled away.
        m_ScrollOffset = 0.0f;
        m_ScrollBar->SetValue(0.0f);
        m_ScrollBar->SetMaximum(0.0f);
    }
    const float backHeight = m_Background->GetSize().Y;
    if (visible > static_cast<float>(GetCount())) {
        m_ScrollBar->AddFlags(WidgetHidden | WidgetDisabled);
        m_Background->SetSize(size.X, backHeight);
    } else {
        // Narrowing the background makes room for the bar. OnMouseDown compares clicks with this
        // width, so it has to match what is shown.
        m_Background->SetSize(size.X - m_ScrollBar->GetSize().X, backHeight);
        m_ScrollBar->ClearFlags(WidgetHidden | WidgetDisabled);
        m_ScrollBar->SetMaximum(static_cast<float>(GetCount()));
        m_ScrollBar->SetPageSize(std::trunc(visible));
    }
    // Comes last, because the rows take their width from the background resized above.
    LayoutLines();
}

void CListWidget::OnEvent(const char* name, CWidget* sender)
{
    CWidget::OnEvent(name, sender);
    // Events from other senders pass through the base only. The font is needed to turn rows into
    // pixels.
    if (sender && sender == m_ScrollBar.get() && m_Font && IsEvent(name, "value_changed")) {
        // A bar value of 2 with rows of 16 gives an offset of 32; a negative value is held at the
        // top.
        m_ScrollOffset = std::max(m_ScrollBar->GetValue() * LineHeight(), 0.0f);
        LayoutLines();
    }
}

core::CQuad CListWidget::RowQuad(const CLabelWidget& line) const
{
    // Shifts the row's bounds by the left inset. Hit-testing and the selection fill share this
    // quad, so the area that reacts is the one that gets filled.
    core::CQuad bounds = line.GetBounds();
    bounds.Offset(core::CVector2(GetInsets().Left, 0.0f));
    return bounds;
}

int CListWidget::LineAt(const core::CPoint& point) const
{
    // The rows already sit below the top inset: hit-testing takes them as they are drawn.
    for (int i = 0; i < GetCount(); ++i) {
        if (RowQuad(*m_Lines[static_cast<size_t>(i)])
                .BoundingRectContains(static_cast<float>(point.X), static_cast<float>(point.Y)))
            return i;
    }
    return -1;
}

bool CListWidget::OnMouseMove(const core::CPoint& point, int modifiers, bool pass)
{
    const bool taken = CWidget::OnMouseMove(point, modifiers, pass);
    // Becomes -1 when the pointer is on no row, which lets ApplyLineColours remove the old hover
    // colour.
    m_Over = LineAt(point);
    ApplyLineColours();
    // With pass set, the caller learns whether the base took the move; otherwise the list claims
    // it.
    return pass ? taken : true;
}

bool CListWidget::OnMouseDown(const core::CPoint& point, int button, int modifiers, bool pass)
{
    // The base goes first; once it has taken the press, no row is selected.
    if (CWidget::OnMouseDown(point, button, modifiers, pass))
        return true;
    // The strip right of the background belongs to the visible bar, so a press there must not
    // select the row whose quad may reach under it.
    if (ScrollBarShown() && static_cast<float>(point.X) >= m_Background->GetSize().X)
        return false;
    const int line = LineAt(point);
    // A press below the last row plays no sound and keeps the selection, yet still counts as
    // handled.
    if (line >= 0) {
        PlayGuiSound(m_SelectSound.GetText());
        SetSelected(line, true);
    }
    ApplyLineColours();
    return true;
}

bool CListWidget::OnMouseWheel(const core::CPoint& point, int delta, int modifiers, bool pass)
{
    if (CWidget::OnMouseWheel(point, delta, modifiers, pass))
        return true;
    if (!m_ScrollBar)
        return false;
    // Scrolling goes through the bar, whose "value_changed" then moves the rows. The wheel counts
    // as handled whatever the bar returns.
    m_ScrollBar->OnMouseWheel(point, delta, modifiers, pass);
    return true;
}

void CListWidget::SetSize(float width, float height)
{
    CWidget::SetSize(width, height);
    // Needed for a list without a bar, where UpdateScrollBar returns early. With a bar the rows
    // are laid out again at the new background width.
    LayoutLines();
    UpdateScrollBar();
}

core::CVector2 CListWidget::GetPreferredSize() const
{
    const CInsets& insets = GetInsets();
    float width = 0.0f;
    for (const auto& line : m_Lines)
        width = std::max(width, line->GetPreferredSize().X);
    const core::CVector2 bar = m_ScrollBar ? m_ScrollBar->GetPreferredSize() : core::CVector2();
    const core::CVector2 back(m_Background ? m_Background->GetSprite().GetSize() : core::CPoint());
    // The widest row decides unless the background is wider: a row of 120, a bar of 16 and insets
    // of 4 and 4 ask for 144.
    width = std::max(width + bar.X + insets.Left + insets.Right, back.X);
    float height = std::max(bar.Y, back.Y);
    if (m_Font)
        height = std::max(height, insets.Top + static_cast<float>(m_ListHeight) * LineHeight() + insets.Bottom);
    return {width, height};
}

void CListWidget::Render(graphics::CRenderer& renderer)
{
    CWidget::Render(renderer);
    const CInsets& insets = GetInsets();
    const core::CVector2& size = GetSize();
    const float bar = ScrollBarShown() ? m_ScrollBar->GetPreferredSize().X : 0.0f;
    // Clips rows to the area between the insets and left of the bar: 200 wide with insets of 4 and
    // a bar of 16 leaves 200 - 4 - 16 - 4 = 176.
    renderer.SetClipRect(core::CRectF(insets.Left, insets.Top, size.X - insets.Right - bar - insets.Left,
                                      size.Y - insets.Bottom - insets.Top));
    // A selection kept after Clear names no line: nothing to fill.
    if (const CLabelWidget* selected = GetLine(m_Selected))
        renderer.FillQuad(RowQuad(*selected), GetStateColor(ColorSelection));
    for (const auto& line : m_Lines)
        line->RenderWidget(renderer);
}

void CListWidget::Load(const core::CSettingsGroup& instance, const core::CSettingsGroup& templates)
{
    const core::CSettingsGroupPtr look = FindTemplate(instance, templates, "list_template");
    look->ReadName("sound_on_select", m_SelectSound);
    const core::CSettingsGroupPtr insets = FindPart(*look, "insets");
    SetInsets(insets->GetFloat("left"), insets->GetFloat("right"), insets->GetFloat("top"), insets->GetFloat("bottom"));
    const core::CSettingsGroupPtr lineInsets = FindPart(*look, "label_insets");
    m_LineInsets = CInsets{lineInsets->GetFloat("left"), lineInsets->GetFloat("right"), lineInsets->GetFloat("top"),
                           lineInsets->GetFloat("bottom")};
    const char* colourKeys[4] = {"color_text_normal", "color_text_selected", "color_text_over", "color_selection"};
    // The position in the array is also the colour key, so the names must keep this order.
    for (int32_t key = 0; key < 4; ++key) {
        core::CColor colour;
        SetStateColor(key, core::ReadColorAttribute(*look, colour, colourKeys[key]));
    }
    // Must be set before the strings are read, because AddString drops them without a font.
    m_Font = core::CFontManager::Instance().FindFont(look->GetValue("font").GetText());
    SetListHeight(instance.GetInt("list_height"));

    // Takes the previous parts out of the tree, so that loading again does not leave two
    // backgrounds or bars. The parent check skips a part that is not attached here.
    for (CWidget* old : {static_cast<CWidget*>(m_Background.get()), static_cast<CWidget*>(m_ScrollBar.get())}) {
        if (old && old->GetParent() == this)
            DetachChild(old);
    }
    // m_Background is left in place on purpose of the calls below: AddString can reach
    // UpdateScrollBar, which resizes the background without a null check.
    m_ScrollBar.reset();
    m_Lines.clear();
    m_Over = -1;
    if (look->GetValue("scroll_template").GetText()[0] != '\0') {
        m_ScrollBar = new CScrollWidget();
        // The bar is loaded from the list's own template group, the one that names
        // "scroll_template".
        m_ScrollBar->Load(*look, templates);
        m_ScrollBar->AddFlags(WidgetHidden | WidgetDisabled);
        m_ScrollBar->SetWheelFactor(1.0f);
        if (m_Font)
            m_ScrollBar->SetButtonStep(1.0f);
    }
    const core::CSettingsGroupPtr strings = instance.GetChild("strings");
    for (core::CSettingsGroupPtr item = strings->FindFirstChild(); item; item = item->FindNextSibling()) {
        if (item->GetName() == core::CInternedName(core::CNameString88("string")))
            AddString(core::AnsiToWide(item->GetValue("text").GetText()));
    }
    m_Background = new CImageWidget(
        graphics::CTextureManager::Instance().FindImage(look->GetValue("background").GetText()), core::CNameString88(),
        0, 0);
    // Measured only now, because the widest row, the bar and the new background all enter the
    // result.
    const core::CVector2 preferred = GetPreferredSize();
    CWidget::SetSize(preferred.X, preferred.Y);
    graphics::CSprite& sprite = m_Background->GetSprite();
    sprite.SetFlags(sprite.GetFlags() | graphics::CSprite::FlagNineGrid | graphics::CSprite::FlagWholePixels);
    m_Background->SetAnchors(AnchorAll);
    const core::CVector2& size = GetSize();
    m_Background->SetSize(size.X - GetScrollBarWidth(), size.Y);
    AddChild(m_Background);
    if (m_ScrollBar) {
        m_ScrollBar->SetValue(0.0f);
        m_ScrollBar->SetAnchors(AnchorRight | AnchorTop | AnchorBottom);
        m_ScrollBar->SetPosition(m_Background->GetSize().X, 0.0f);
        m_ScrollBar->SetSize(0.0f, size.Y);
        AddChild(m_ScrollBar);
    }
    // Runs again with the final size and the new background, as the calls made while adding
    // strings worked with the old ones.
    UpdateScrollBar();
    const std::string justification = look->GetValue("justification").GetText();
    const auto has = [&](const char* word) { return justification.find(word) != std::string::npos; };
    // As in the label, "center" fills in for an axis without its own word: "left center" gives -1
    // and 0. If no word matches an axis, its field keeps its value.
    if (has("left"))
        m_HorizontalJustification = -1;
    else if (has("right"))
        m_HorizontalJustification = 1;
    else if (has("center"))
        m_HorizontalJustification = 0;
    if (has("top"))
        m_VerticalJustification = -1;
    else if (has("bottom"))
        m_VerticalJustification = 1;
    else if (has("center"))
        m_VerticalJustification = 0;
    // Has to follow the strings, since an index beyond the current rows is ignored. A parent that
    // is already set receives "line_selected" during loading.
    SetSelected(instance.GetInt("selected"), true);
    CWidget::Load(instance, templates);
}

} // namespace kt::gui
