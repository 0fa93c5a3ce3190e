/*
 * Edits a string through a caret and a selection, both kept as indices into m_Text, and draws it
 * inside insets with optional scroll bars. Typing and pasting filter their input, change the text
 * and indices, then go through SetTextKeepCaret, which cuts to the limit, records history, places
 * the caret and sends "text_changed". Mouse input becomes an index in IndexAtPoint and moves the
 * caret through MoveCaret. GetTextRect ties it together: hit testing, caret placing, measuring and
 * drawing all use its scrolled rectangle, so they have to agree on the same layout flags.
 */
#include "gui/widgets/EditWidget.h"

#include "core/settings/ColorAttribute.h"
#include "core/settings/SettingsGroup.h"
#include "core/text/Utf.h"
#include "graphics/Renderer.h"
#include "graphics/TextureManager.h"
#include "graphics/text/Font.h"
#include "graphics/text/FontManager.h"
#include "graphics/text/TextFlags.h"
#include "graphics/text/TextRender.h"
#include "gui/desktop/Clipboard.h"
#include "gui/desktop/CursorManager.h"
#include "gui/widgets/ImageWidget.h"
#include "gui/input/KeyMap.h"
#include "gui/widgets/ScrollWidget.h"
#include "gui/widgets/TextMeasurer.h"
#include "gui/tree/WidgetEvent.h"
#include "gui/layout/WidgetTemplate.h"
#include "platform/text/CharClass.h"

#include <algorithm>
#include <cmath>

namespace kt::gui {
namespace {

// One switch shared by all edit widgets, off until SetClipboardEnabled turns it on.
bool g_ClipboardEnabled = false;

// The string is made on first use and never freed, so it stays valid for code that still runs
// while the program exits. All edit widgets share it.
std::u16string& RefusedCharacters()
{
    static std::u16string* refused = new std::u16string();
    return *refused;
}

// Converts without undefined behaviour: NaN gives 0 and large values are clamped. The upper bound
// is the largest float below 2 to the power 31; 2147483647 itself would round up to a float that
// no int can hold. Fractions are cut towards zero, so -2.7 gives -2.
int Whole(float value)
{
    if (!(value == value))
        return 0;
    return static_cast<int>(std::clamp(value, -2147483648.0f, 2147483520.0f));
}

// This and the two helpers below count a missing bar as 0, so the geometry code needs no separate
// case for fields without bars.
float BarValue(const CScrollWidget* bar)
{
    return bar ? bar->GetValue() : 0.0f;
}

float BarWidth(const CScrollWidget* bar)
{
    return bar ? bar->GetSize().X : 0.0f;
}

float BarHeight(const CScrollWidget* bar)
{
    return bar ? bar->GetSize().Y : 0.0f;
}

// The widest line's width: lines break at line feeds.
float TextWidth(const graphics::CFont& font, const std::u16string& text)
{
    int widest = 0;
    size_t start = 0;
    // The loop also runs for start equal to the size, which covers empty text and a last line
    // feed: "ab" and a line feed gives the lines "ab" and an empty one, then start is 4 and the
    // loop ends.
    while (start <= text.size()) {
        size_t end = text.find(u'\n', start);
        if (end == std::u16string::npos)
            end = text.size();
        widest = std::max(widest, font.GetTextWidth(std::u16string_view(text).substr(start, end - start)));
        start = end + 1;
    }
    return static_cast<float>(widest);
}

} // namespace

CEditWidget::CEditWidget()
    : CEditWidget(nullptr, nullptr, std::u16string(), nullptr, CInsets(), core::CNameString88(), 0, 0)
{
}

// EventMouseMove and EventMouseUp are added to any mask, because selecting by dragging needs both.
// The size is the larger of the back picture and the text with its insets: a picture 100 wide and
// text of 130 with insets of 5 and 5 give 140.
CEditWidget::CEditWidget(graphics::CImage* back, graphics::CImage* caret, const std::u16string& text,
                         const graphics::CFont* font, const CInsets& insets, const core::CNameString88& id,
                         uint32_t layer, uint32_t eventMask)
    : CWidget(id, layer, eventMask | EventMouseMove | EventMouseUp), m_Font(font), m_Text(text),
      m_TextInsets(insets)
{
    // The colours are, in order, text, selected text and the selection behind it; Load fills them
    // in the same order.
    m_Colors[0] = core::CColor(255, 255, 255, 255);
    m_Colors[1] = core::CColor(255, 64, 64, 64);
    m_Colors[2] = core::CColor(255, 192, 192, 192);
    m_BackImage = new CImageWidget(back, core::CNameString88(), 0, 0);
    m_CaretImage = new CImageWidget(caret, core::CNameString88(), 0, 0);
    core::CVector2 size = m_BackImage->GetSize();
    if (m_Font) {
        size.X = std::max(size.X, TextWidth(*m_Font, m_Text) + insets.Left + insets.Right);
        size.Y = std::max(size.Y, static_cast<float>(m_Font->GetPixelHeight()) + insets.Top + insets.Bottom);
    }
    SetSize(size.X, size.Y);
    graphics::CSprite& sprite = m_BackImage->GetSprite();
    sprite.SetFlags(sprite.GetFlags() | graphics::CSprite::FlagNineGrid | graphics::CSprite::FlagWholePixels);
    m_BackImage->SetSize(0.0f, 0.0f);
    m_BackImage->SetAnchors(AnchorAll);
    m_BackImage->SetSize(size.X, size.Y);
    AddChild(m_BackImage);
    m_CaretImage->AddFlags(WidgetHidden);
    AddChild(m_CaretImage);
    // SetCaret positions the caret picture, so it can only be called once that picture exists.
    SetCaret(0, true);
}

CEditWidget::~CEditWidget() = default;

void CEditWidget::SetClipboardEnabled(bool enabled)
{
    g_ClipboardEnabled = enabled;
}

bool CEditWidget::IsClipboardEnabled()
{
    return g_ClipboardEnabled;
}

void CEditWidget::SetRefusedCharacters(const std::u16string& refused)
{
    RefusedCharacters() = refused;
}

// A limit of 0 means no limit. The length is counted in char16_t units.
std::u16string CEditWidget::Cut(const std::u16string& text) const
{
    return m_MaxChars != 0 && text.size() > m_MaxChars ? text.substr(0, m_MaxChars) : text;
}

// Records text as the newest entry. m_HistoryPosition is one past the current entry, and text
// equal to that entry is not stored again.
void CEditWidget::PushHistory(const std::u16string& text)
{
    if (m_HistoryPosition > 0 && m_History[m_HistoryPosition - 1] == text)
        return;
    // Entries after the position are dropped: with a, b, c and position 2, pushing d leaves a, b,
    // d and position 3.
    m_History.resize(m_HistoryPosition);
    m_History.push_back(text);
    // The oldest text goes, and the position with it.
    if (m_History.size() > kHistoryCapacity)
        m_History.erase(m_History.begin());
    m_HistoryPosition = m_History.size();
}

void CEditWidget::SetText(const std::u16string& text)
{
    // The cut comes first, so the history, the caret and the event all work on the text that is
    // really kept.
    m_Text = Cut(text);
    PushHistory(m_Text);
    SetCaret(static_cast<int>(m_Text.size()), true);
    NotifyTextChanged();
}

// Like SetText, but the caret and selection stay where they are as far as the new length allows.
// Cut returns a new string, so passing m_Text itself works, as OnChar and Paste do.
void CEditWidget::SetTextKeepCaret(const std::u16string& text)
{
    m_Text = Cut(text);
    PushHistory(m_Text);
    const int length = static_cast<int>(m_Text.size());
    m_SelectionStart = std::min(m_SelectionStart, length);
    m_SelectionEnd = std::min(m_SelectionEnd, length);
    SetCaret(m_Caret, true);
    NotifyTextChanged();
}

// Takes -1, 0 or 1 for left, centre or right; other values leave the alignment alone.
void CEditWidget::SetJustification(int justification)
{
    if (justification == -1)
        m_Justification = graphics::TextAlignLeft;
    else if (justification == 0)
        m_Justification = graphics::TextAlignCentre;
    else if (justification == 1)
        m_Justification = graphics::TextAlignRight;
}

void CEditWidget::SetTextColor(int which, const core::CColor& color)
{
    if (which >= 0 && which < 3)
        m_Colors[which] = color;
}

void CEditWidget::SetMultiline(bool multiline)
{
    m_Multiline = multiline;
    // Multiline text starts at the top, while a single line is centred in the height.
    m_LineMode = multiline ? graphics::TextAlignTop : graphics::TextAlignMiddle;
}

// Accepts the ends in either order and out of range: 8 and 3 in a text of 5 characters become 3 to
// 5.
void CEditWidget::SetSelection(int start, int end)
{
    const int length = static_cast<int>(m_Text.size());
    start = std::clamp(start, 0, length);
    end = std::clamp(end, 0, length);
    m_SelectionStart = std::min(start, end);
    m_SelectionEnd = std::max(start, end);
    // The caret has to sit on one end of the selection, because MoveCaret takes the other end as
    // its anchor.
    if (m_Caret != m_SelectionStart && m_Caret != m_SelectionEnd)
        SetCaret(m_SelectionEnd, true);
}

// Gives the text's position and size in widget coordinates. Scrolling moves the rectangle, not the
// size: 200 wide with insets of 5 and 5, a 16 wide vertical bar and a scroll of 30 give x -25 and
// width 174.
core::CRect CEditWidget::GetTextRect() const
{
    const core::CVector2& size = GetSize();
    const CScrollWidget* h = m_HorizontalBar.get();
    const CScrollWidget* v = m_VerticalBar.get();
    return core::CRect(Whole(m_TextInsets.Left - BarValue(h) - m_TextOffsetX), Whole(m_TextInsets.Top - BarValue(v)),
                       Whole(size.X - m_TextInsets.Right - m_TextInsets.Left - BarWidth(v)),
                       Whole(size.Y - m_TextInsets.Bottom - m_TextInsets.Top - BarHeight(h)));
}

// Turns a point in the widget into a caret index. Without a font, with empty text or when nothing
// is hit, the answer is 0.
int CEditWidget::IndexAtPoint(const core::CPoint& point) const
{
    if (!m_Font || m_Text.empty())
        return 0;
    // Insets and scrolling are taken out of the point: x 40 with a left inset of 5 and a scroll of
    // 30 becomes 65.
    const core::CPoint at(point.X + Whole(BarValue(m_HorizontalBar.get())) - Whole(m_TextInsets.Left),
                          point.Y + Whole(BarValue(m_VerticalBar.get())) - Whole(m_TextInsets.Top));
    int index = -1;
    bool leftHalf = false;
    bool upperHalf = false;
    if (!GetTextMeasurer().HitTest(m_Font, m_Text.c_str(), GetTextRect(), LayoutFlags(), 0, at, false, index,
                                   leftHalf, upperHalf) ||
        index < 0)
        return 0;
    // The half that was hit decides the side: the left half of character 3 gives 3, the right half
    // gives 4.
    if (leftHalf)
        return index;
    // Past a line feed the next index would be on the following line, so a click at the end of a
    // line stays before it.
    if (m_Multiline && m_Text[static_cast<size_t>(index)] == u'\n')
        return index;
    return index + 1;
}

// Measures the cell the caret stands against: usually that of the character before it, at the
// start that of the first character. SetCaret then picks the left or right edge. The caret must
// lie within 0 and the text's length, since the character before it is read.
core::CRect CEditWidget::CaretCell(int caret) const
{
    const core::CRect rect = GetTextRect();
    core::CRect cell(rect.X, rect.Y, 0, m_Font ? m_Font->GetPixelHeight() : 0);
    if (!m_Font)
        return cell;
    graphics::CTextRender& measurer = GetTextMeasurer();
    if (m_Text.empty()) {
        // Empty text has no cell of its own, so a space stands in and gives the aligned position
        // and height.
        measurer.GetCharRect(m_Font, u" ", rect, LayoutFlags(), 0, 0, cell);
        return cell;
    }
    if (caret <= 0) {
        measurer.GetCharRect(m_Font, m_Text.c_str(), rect, LayoutFlags(), 0, 0, cell);
        return cell;
    }
    if (m_Text[static_cast<size_t>(caret - 1)] != u'\n') {
        measurer.GetCharRect(m_Font, m_Text.c_str(), rect, LayoutFlags(), 0, caret - 1, cell);
        return cell;
    }
    // After a line feed: the caret's own cell, on the next line.
    std::u16string measured = m_Text;
    // At the very end there is no character to measure, so a line feed is added to a copy; m_Text
    // stays as it is.
    if (caret == static_cast<int>(measured.size()))
        measured.push_back(u'\n');
    core::CRect before = cell;
    measurer.GetCharRect(m_Font, measured.c_str(), rect, LayoutFlags(), 0, caret - 1, before);
    if (!measurer.GetCharRect(m_Font, measured.c_str(), rect, LayoutFlags(), 0, caret, cell) ||
        cell.Y <= before.Y) {
        // Nothing is laid out after the line feed: the start of the next line.
        cell = core::CRect(rect.X, before.Y + m_Font->GetPixelHeight() + m_Font->GetLineGap(), 0,
                           m_Font->GetPixelHeight());
    }
    return cell;
}

// Clamps the index, optionally scrolls, and centres the caret picture on the caret's edge. The
// selection is left to the caller.
void CEditWidget::SetCaret(int index, bool scroll)
{
    m_Caret = std::clamp(index, 0, static_cast<int>(m_Text.size()));
    if (!m_Font) {
        m_CaretImage->SetPosition(0.0f, 0.0f);
        return;
    }
    const core::CVector2& caretSize = m_CaretImage->GetSize();
    core::CRect cell = CaretCell(m_Caret);
    if (m_Text.empty()) {
        m_CaretImage->SetPosition(static_cast<float>(cell.X) - caretSize.X / 2.0f,
                                  static_cast<float>(cell.Y) + static_cast<float>(cell.Height) / 2.0f -
                                      caretSize.Y / 2.0f);
        return;
    }
    if (scroll && (m_HorizontalBar || m_VerticalBar)) {
        const core::CRect rect = GetTextRect();
        if (CScrollWidget* bar = m_HorizontalBar.get()) {
            if (m_Caret == 0)
                bar->SetValue(0.0f);
            else if (cell.X < rect.X)
                bar->SetValue(bar->GetValue() + static_cast<float>(cell.X - rect.X));
            else if (cell.X + cell.Width > rect.X + rect.Width)
                bar->SetValue(bar->GetValue() + static_cast<float>(cell.X + cell.Width - rect.X - rect.Width));
        }
        if (CScrollWidget* bar = m_VerticalBar.get()) {
            if (m_Caret == 0)
                bar->SetValue(0.0f);
            else if (cell.Y < rect.Y)
                bar->SetValue(bar->GetValue() + static_cast<float>(cell.Y - rect.Y));
            else if (cell.Y + cell.Height > rect.Y + rect.Height)
                bar->SetValue(bar->GetValue() + static_cast<float>(cell.Y + cell.Height - rect.Y - rect.Height));
        }
        // Setting a bar's value moves GetTextRect, so the cell measured before it no longer holds.
        cell = CaretCell(m_Caret);
    }
    // At the start of the text or of a line the cell is the one after the caret, so its left edge
    // counts; elsewhere it is the one before, and the right edge counts. For a cell at x 40, 8
    // wide, and a caret picture 2 wide, that gives 39 or 47.
    const bool atStart = m_Caret == 0 || m_Text[static_cast<size_t>(m_Caret - 1)] == u'\n';
    const float x = static_cast<float>(atStart ? cell.X : cell.X + cell.Width);
    const float y = static_cast<float>(cell.Y) + static_cast<float>(cell.Height) / 2.0f;
    m_CaretImage->SetPosition(x - caretSize.X / 2.0f, y - caretSize.Y / 2.0f);
}

void CEditWidget::SendEvent(const char* name)
{
    if (m_Parent)
        m_Parent->OnEvent(name, this);
}

void CEditWidget::FireEvent()
{
    SendEvent("text_changed");
}

// Sends the event, then fits the bars to the new text. It ends early if there is no font or no
// bar, as then there is nothing to measure or adjust.
void CEditWidget::NotifyTextChanged()
{
    FireEvent();
    if (!m_Font || (!m_HorizontalBar && !m_VerticalBar))
        return;
    const core::CRect rect = GetTextRect();
    core::CPoint size;
    // If measuring fails the text counts as zero sized.
    if (!GetTextMeasurer().MeasureText(m_Font, m_Text.c_str(), rect, LayoutFlags(), 0, size))
        size = core::CPoint();
    if (CScrollWidget* bar = m_HorizontalBar.get()) {
        // The value is read before the range changes and set again afterwards, so that changing
        // the range does not by itself lose the scroll position.
        const float value = bar->GetValue();
        bar->SetMaximum(static_cast<float>(size.X));
        bar->SetPageSize(static_cast<float>(rect.Width));
        bar->SetValue(value);
    }
    if (CScrollWidget* bar = m_VerticalBar.get()) {
        const float value = bar->GetValue();
        bar->SetMaximum(static_cast<float>(size.Y));
        bar->SetPageSize(static_cast<float>(rect.Height));
        bar->SetValue(value);
    }
}

// The caret shows only with focus. Losing focus also ends a drag and folds the selection onto the
// caret, and the event goes out last, when all this is settled.
void CEditWidget::SetFocused(bool focused)
{
    CWidget::SetFocused(focused);
    if (focused) {
        m_CaretImage->ClearFlags(WidgetHidden);
    } else {
        m_CaretImage->AddFlags(WidgetHidden);
        m_Selecting = false;
        m_SelectionStart = m_SelectionEnd = m_Caret;
    }
    SendEvent(focused ? "got_focus" : "lost_focus");
}

void CEditWidget::OnEvent(const char* name, CWidget* sender)
{
    CWidget::OnEvent(name, sender);
    // A moved bar shifts the text, so the caret picture must follow. Scrolling is off here:
    // otherwise SetCaret would set the bar again from within the bar's own event.
    if (sender && (sender == m_HorizontalBar.get() || sender == m_VerticalBar.get()) &&
        IsEvent(name, "value_changed"))
        SetCaret(m_Caret, false);
}

// The one filter for typed and pasted characters. Zero and the shared refused characters are out,
// a line feed passes only in a multiline field, and the rest must be a space or satisfy
// IsLetterOrDigit.
bool CEditWidget::Accepts(char16_t character) const
{
    if (character == 0 || RefusedCharacters().find(character) != std::u16string::npos)
        return false;
    if (character == u'\n') {
        if (!m_Multiline)
            return false;
    } else if (character != u' ' && !platform::IsLetterOrDigit(character)) {
        return false;
    }
    // The font must have a glyph for the character, except for a line feed, which needs none.
    // Without a font this test is skipped.
    return !m_Font || m_Font->FindGlyph(character) || character == u'\n';
}

std::u16string CEditWidget::Filtered(const std::u16string& text) const
{
    std::u16string kept;
    for (char16_t c : text) {
        if (Accepts(c))
            kept.push_back(c);
    }
    return kept;
}

// Changes only the text and the indices. The caller has to finish with SetTextKeepCaret, which
// does the history, the caret picture and the event.
void CEditWidget::DeleteSelection()
{
    m_Text.erase(static_cast<size_t>(m_SelectionStart), static_cast<size_t>(m_SelectionEnd - m_SelectionStart));
    m_Caret = m_SelectionStart;
    m_SelectionEnd = m_SelectionStart;
}

bool CEditWidget::OnChar(char16_t character, int modifiers, int keyData, bool pass)
{
    // Alt+b is a chord, not a "b"; AltGr's characters come with no modifier.
    if (IsChord(modifiers) || !Accepts(character))
        return false;
    // The selection goes before the limit is tested, so a full field still takes a character typed
    // over a selection: with a limit of 5 and 2 of 5 characters selected, 3 remain and the new one
    // fits.
    if (HasSelection())
        DeleteSelection();
    if (m_MaxChars != 0 && m_Text.size() >= m_MaxChars)
        return false;
    m_Text.insert(static_cast<size_t>(m_Caret), 1, character);
    ++m_Caret;
    m_SelectionStart = m_SelectionEnd = m_Caret;
    SetTextKeepCaret(m_Text);
    return true;
}

// Moves the caret and either stretches the selection to it or folds the selection onto it.
void CEditWidget::MoveCaret(int caret, bool extend)
{
    caret = std::clamp(caret, 0, static_cast<int>(m_Text.size()));
    if (extend) {
        // The end away from the caret stays fixed. With 2 to 5 selected and the caret at 5,
        // extending to 1 keeps 2 and gives 1 to 2.
        const int anchor = m_Caret == m_SelectionStart ? m_SelectionEnd : m_SelectionStart;
        m_SelectionStart = std::min(anchor, caret);
        m_SelectionEnd = std::max(anchor, caret);
    } else {
        m_SelectionStart = m_SelectionEnd = caret;
    }
    SetCaret(caret, true);
}

bool CEditWidget::Paste()
{
    std::u16string pasted;
    if (!GetClipboardText(pasted))
        return true;
    // What typing would refuse stays out (line feeds in a single line among it), and
    // only what fits goes in, so the field's own text is never pushed out.
    pasted = Filtered(pasted);
    if (HasSelection())
        DeleteSelection();
    if (m_MaxChars != 0) {
        // The room is worked out after the selection is gone: with a limit of 10 and 8 characters
        // left, 2 of 5 pasted ones go in. The comparison keeps the unsigned subtraction from
        // wrapping when the text is already longer.
        const size_t room = m_Text.size() < m_MaxChars ? m_MaxChars - m_Text.size() : 0;
        pasted.resize(std::min(pasted.size(), room));
    }
    m_Text.insert(static_cast<size_t>(m_Caret), pasted);
    m_Caret += static_cast<int>(pasted.size());
    m_SelectionStart = m_SelectionEnd = m_Caret;
    SetTextKeepCaret(m_Text);
    return true;
}

bool CEditWidget::OnMouseDown(const core::CPoint& point, int button, int modifiers, bool pass)
{
    // The base call comes first, so a click taken there, such as one on a scroll bar, does not
    // move the caret.
    if (CWidget::OnMouseDown(point, button, modifiers, pass))
        return true;
    if (!m_Focused && m_Parent)
        m_Parent->SetFocusedWidget(this);
    m_Selecting = true;
    // Without a selection both ends are put on the caret, so that a click with shift selects from
    // the caret to the point.
    if (!HasSelection())
        m_SelectionStart = m_SelectionEnd = m_Caret;
    MoveCaret(IndexAtPoint(point), (modifiers & ModifierShift) != 0);
    return true;
}

bool CEditWidget::OnMouseMove(const core::CPoint& point, int modifiers, bool pass)
{
    if (CWidget::OnMouseMove(point, modifiers, pass))
        return true;
    // The text cursor is set only when pass is off, but a drag goes on with either value, so the
    // selection can follow the pointer further.
    if (!pass)
        CCursorManager::Instance().SetCursor(CCursorManager::CursorText);
    if (m_Selecting)
        MoveCaret(IndexAtPoint(point), true);
    return false;
}

bool CEditWidget::OnMouseUp(const core::CPoint& point, int button, int modifiers, bool pass)
{
    if (CWidget::OnMouseUp(point, button, modifiers, pass))
        return true;
    m_Selecting = false;
    return false;
}

// Draws in two clipped passes: the children within the whole widget, then the text over them
// within the insets and clear of the bars. Without a font nothing is drawn, not even the back
// picture.
void CEditWidget::Render(graphics::CRenderer& renderer)
{
    if (!m_Font)
        return;
    const core::CVector2& size = GetSize();
    renderer.SetClipRect(core::CRectF(0.0f, 0.0f, size.X, size.Y));
    CWidget::Render(renderer);
    const float left = m_TextInsets.Left;
    const float top = m_TextInsets.Top;
    renderer.SetClipRect(core::CRectF(left, top,
                                      size.X - left - m_TextInsets.Right - BarWidth(m_VerticalBar.get()),
                                      size.Y - top - m_TextInsets.Bottom - BarHeight(m_HorizontalBar.get())));
    const core::CColor none(0, 0, 0, 0);
    // The selection shows only with focus. The last argument is the last selected character, so a
    // selection of 2 to 5 is passed as 2 and 4; -1 and -1 stand for none.
    if (m_Focused && HasSelection())
        renderer.DrawText(m_Font, m_Text, GetTextRect(), LayoutFlags(), 0, m_Colors[0], none, m_Colors[1],
                          m_Colors[2], m_SelectionStart, m_SelectionEnd - 1);
    else
        renderer.DrawText(m_Font, m_Text, GetTextRect(), LayoutFlags(), 0, m_Colors[0], none, none, none, -1, -1);
}

void CEditWidget::Load(const core::CSettingsGroup& instance, const core::CSettingsGroup& templates)
{
    // The base goes first here, because m_Size is used below as a lower bound for the size.
    CWidget::Load(instance, templates);
    const core::CSettingsGroupPtr look = FindTemplate(instance, templates, "edit_template");
    m_Font = core::CFontManager::Instance().FindFont(look->GetValue("font").GetText());
    // The text is stored directly, without a history entry or "text_changed".
    if (instance.HasAttribute("text"))
        m_Text = core::AnsiToWide(instance.GetValue("text").GetText());
    instance.Read("max_chars", m_MaxChars);
    bool multiline = m_Multiline;
    instance.Read("multiline", multiline);
    // Going through SetMultiline keeps the vertical alignment in step with the flag.
    SetMultiline(multiline);
    const std::string justification = look->GetValue("justification").GetText();
    if (justification == "left")
        SetJustification(-1);
    else if (justification == "right")
        SetJustification(1);
    else if (justification == "center")
        SetJustification(0);
    core::ReadColorAttribute(*look, m_Colors[0], "color_text");
    core::ReadColorAttribute(*look, m_Colors[1], "color_selected_text");
    core::ReadColorAttribute(*look, m_Colors[2], "color_selection");
    const core::CSettingsGroupPtr insets = FindPart(*look, "insets");
    insets->Read("left", m_TextInsets.Left);
    insets->Read("top", m_TextInsets.Top);
    insets->Read("right", m_TextInsets.Right);
    insets->Read("bottom", m_TextInsets.Bottom);

    for (CWidget* old : {static_cast<CWidget*>(m_BackImage.get()), static_cast<CWidget*>(m_CaretImage.get()),
                         static_cast<CWidget*>(m_HorizontalBar.get()), static_cast<CWidget*>(m_VerticalBar.get())}) {
        if (old && old->GetParent() == this)
            DetachChild(old);
    }
    // Without this, loading again with scrolling turned off would leave the old bars counted in
    // the geometry.
    m_HorizontalBar.reset();
    m_VerticalBar.reset();
    graphics::CTextureManager& textures = graphics::CTextureManager::Instance();
    m_CaretImage = new CImageWidget(textures.FindImage(look->GetValue("cursor_image").GetText()),
                                    core::CNameString88(), 0, 0);
    m_BackImage = new CImageWidget(textures.FindImage(look->GetValue("back_image").GetText()),
                                   core::CNameString88(), 0, 0);
    core::CVector2 size = m_BackImage->GetSize();
    // The widest of picture, base size and text with insets wins: 100, 150 and 130 plus 10 give
    // 150. The height is chosen the same way.
    size = core::CVector2(std::max(size.X, m_Size.X), std::max(size.Y, m_Size.Y));
    if (m_Font) {
        size.X = std::max(size.X, TextWidth(*m_Font, m_Text) + m_TextInsets.Left + m_TextInsets.Right);
        size.Y = std::max(size.Y,
                          static_cast<float>(m_Font->GetPixelHeight()) + m_TextInsets.Top + m_TextInsets.Bottom);
    }
    SetSize(size.X, size.Y);
    graphics::CSprite& sprite = m_BackImage->GetSprite();
    sprite.SetFlags(sprite.GetFlags() | graphics::CSprite::FlagNineGrid | graphics::CSprite::FlagWholePixels);
    m_BackImage->SetSize(size.X, size.Y);
    m_BackImage->SetAnchors(AnchorAll);
    AddChild(m_BackImage);
    AddChild(m_CaretImage);

    if (instance.GetBool("horz_scroll")) {
        m_HorizontalBar = new CScrollWidget();
        m_HorizontalBar->Load(*FindPart(*look, "horizontal_scroll"), templates);
        m_HorizontalBar->SetValue(0.0f);
        m_HorizontalBar->SetButtonStep(20.0f);
        m_HorizontalBar->SetAnchors(AnchorLeft | AnchorRight | AnchorBottom);
    }
    if (instance.GetBool("vert_scroll")) {
        m_VerticalBar = new CScrollWidget();
        m_VerticalBar->Load(*FindPart(*look, "vertical_scroll"), templates);
        m_VerticalBar->SetValue(0.0f);
        m_VerticalBar->SetButtonStep(20.0f);
        m_VerticalBar->SetAnchors(AnchorRight | AnchorTop | AnchorBottom);
    }
    // Both bars exist before either is placed, since each gives way to the other in the corner. In
    // a field of 200 by 100 with bars 16 thick, the horizontal one lies at y 84 and is 184 wide,
    // the vertical one at x 184 and is 84 high.
    if (CScrollWidget* bar = m_HorizontalBar.get()) {
        bar->SetPosition(0.0f, size.Y - bar->GetSize().Y);
        bar->SetSize(size.X - BarWidth(m_VerticalBar.get()), bar->GetSize().Y);
        AddChild(m_HorizontalBar);
    }
    if (CScrollWidget* bar = m_VerticalBar.get()) {
        bar->SetPosition(size.X - bar->GetSize().X, 0.0f);
        bar->SetSize(bar->GetSize().X, size.Y - BarHeight(m_HorizontalBar.get()));
        AddChild(m_VerticalBar);
    }
    SetCaret(static_cast<int>(m_Text.size()), true);
    // The new caret picture starts hidden, and SetFocused shows it.
    m_CaretImage->AddFlags(WidgetHidden);
}

} // namespace kt::gui
