// Lists and combo boxes: lines, selection, the scroll bar they share, and the drop-down.
#include "graphics/Renderer.h"
#include "gui/widgets/ButtonWidget.h"
#include "gui/widgets/ComboBoxWidget.h"
#include "gui/widgets/ImageWidget.h"
#include "gui/widgets/LabelWidget.h"
#include "gui/widgets/ListWidget.h"
#include "gui/widgets/ScrollWidget.h"
#include "gui/layout/WidgetTemplate.h"
#include "tests/graphics/text/TextTestSupport.h"
#include "tests/gui/WidgetPictures.h"
#include "tests/gui/WindowTestSupport.h"
#include "tests/support/RecordingSoundPort.h"

#include <gtest/gtest.h>

namespace kt::gui {
namespace {

using testing::Text;
using Lines = std::vector<std::string>;

// Checks lists and combo boxes through their state, named events, sounds and layout, without
// reading pixels. ListFixture builds a list and its scroll bar in code; ComboFixture derives from
// it, loads a combo box from XML and lends the drop-down list the base fixture's font. Input goes
// in through the root's pointer handlers, or straight into the list's where a test calls them
// itself. Events pile up in the root until TakeNames drains them, and sounds in the recording port
// until its names are cleared, so a test empties a log before the step it wants to judge.
class ListFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on without
        // its pictures.
        ASSERT_TRUE(m_Pictures.IsReady());
        // SetUp runs once per test, so the registration has to bear being repeated within one
        // process.
        RegisterStandardWidgets();
    }

    // A list of 5 visible rows, 100 wide, with a 16-wide scroll bar, at (0, 0).
    boost::intrusive_ptr<CListWidget> MakeList()
    {
        graphics::CTextureManager& textures = graphics::CTextureManager::Instance();
        // The list takes this bar over: it shows and hides it and sets its maximum and page size.
        // Tests reach it again through GetScrollBar.
        boost::intrusive_ptr<CScrollWidget> bar(new CScrollWidget(textures.FindImage("track"),
                                                                  textures.FindImage("strip"),
                                                                  textures.FindImage("strip"),
                                                                  textures.FindImage("strip"), true, "", 0, 0));
        boost::intrusive_ptr<CListWidget> list(new CListWidget(nullptr, bar, &m_Font.Font, "l", 0, 0));
        // Three different colours, so a line's colour alone tells which state won when several
        // apply.
        list->SetStateColor(CListWidget::ColorNormal, core::CColor(0xFF000000u));
        list->SetStateColor(CListWidget::ColorSelected, core::CColor(0xFF0000FFu));
        list->SetStateColor(CListWidget::ColorOver, core::CColor(0xFFFF0000u));
        m_Root->AddChild(list);
        // Five line heights exactly, which makes the fifth added line the one that fills the list.
        list->SetSize(100, LineHeight() * 5);
        return list;
    }
    float LineHeight() const { return static_cast<float>(m_Font.Font.GetPixelHeight()); }

    // The order of these members matters. They are destroyed in reverse, so m_Root lets its
    // widgets go before the font whose address they hold and before the pictures.
    testing::CWidgetPictures m_Pictures;
    graphics::test::STestFont m_Font{graphics::test::LayoutFontXml(), 256, 64};
    testing::CTestRootPtr m_Root{new testing::CTestRoot()};
    kt::test::CRecordingSoundPort m_Sounds;
};

TEST_F(ListFixture, ScrollBarShowsOnceTheLinesFillTheList)
{
    const auto list = MakeList();
    CScrollWidget* bar = list->GetScrollBar();
    // Four lines leave one of the five rows empty, so the bar stays hidden and the background
    // keeps the full width of 100.
    for (const char16_t* text : {u"a", u"b", u"c", u"d"})
        list->AddString(text);
    EXPECT_TRUE(bar->GetFlags() & WidgetHidden);
    EXPECT_EQ(list->GetBackground()->GetSize().X, 100.0f);
    // The fifth line fills the list without overflowing it, and that is already enough to show the
    // bar, although a maximum of 5 with a page of 5 leaves nothing to scroll.
    list->AddString(u"e");
    EXPECT_FALSE(bar->GetFlags() & (WidgetHidden | WidgetDisabled));
    EXPECT_EQ(bar->GetMaximum(), 5.0f);
    EXPECT_EQ(bar->GetPageSize(), 5.0f);
    // The background gives up the bar's width: 100 - 16 = 84.
    EXPECT_EQ(list->GetBackground()->GetSize().X, 100.0f - bar->GetSize().X);
    // Seven lines over five rows leave 7 - 5 = 2 lines of range, so position 2 below is the very
    // end.
    for (const char16_t* text : {u"f", u"g"})
        list->AddString(text);
    // Scrolling moves the lines by whole lines.
    list->SetScrollPosition(2);
    EXPECT_EQ(list->GetScrollPosition(), 2);
    EXPECT_EQ(list->GetLine(2)->GetPosition().Y, 0.0f);
    // A wheel step of +1 goes back by one line, from 2 to 1. The point only has to lie over the
    // list.
    m_Root->OnMouseWheel({10, 10}, 1, 0, false);
    EXPECT_EQ(list->GetScrollPosition(), 1);
    EXPECT_EQ(list->GetLine(1)->GetPosition().Y, 0.0f);
    list->Clear();
    EXPECT_TRUE(bar->GetFlags() & WidgetHidden);
    EXPECT_EQ(list->GetScrollPosition(), 0);
}

TEST_F(ListFixture, SelectionFollowsRemovedLines)
{
    const auto list = MakeList();
    for (const char16_t* text : {u"a", u"b", u"c", u"d", u"e"})
        list->AddString(text);
    list->SetSelected(4, false);
    // Drops what the setup has sent, so the next check sees the events of RemoveString alone.
    m_Root->TakeNames();
    // Removing a line above the selection moves the index from 4 to 3, where it still names "e".
    // The event is sent although the selected text is the same.
    list->RemoveString(2);
    EXPECT_EQ(list->GetSelected(), 3);
    EXPECT_EQ(m_Root->TakeNames(), (Lines{"line_selected"}));
    list->RemoveString(3); // the selected last line
    EXPECT_EQ(list->GetSelected(), -1);
    EXPECT_EQ(m_Root->TakeNames(), (Lines{"line_selected"}));
    // Only "a", "b" and "d" are left, at 0 to 2. Indices on either side of that range remove
    // nothing.
    list->RemoveString(7);
    list->RemoveString(-1);
    EXPECT_EQ(list->GetCount(), 3);
    EXPECT_EQ(list->FindString(u"d"), 2);
    EXPECT_EQ(list->FindString(u"c"), -1);

    list->SetSelected(2, true);
    list->SetSelected(2, true); // again: notifies again
    EXPECT_EQ(m_Root->TakeNames(), (Lines{"line_selected", "line_selected"}));
    list->SetSelected(3, true); // past the lines: ignored
    // A negative index is not ignored like one past the end: it takes the selection away, and
    // whatever the number was, -1 is stored.
    list->SetSelected(-5, false);
    EXPECT_EQ(list->GetSelected(), -1);
    EXPECT_EQ(m_Root->TakeNames(), Lines{});

    // Clear keeps the index, which then names no line; nothing reads past the lines.
    list->SetSelected(2, false);
    list->Clear();
    EXPECT_EQ(list->GetSelected(), 2);
    EXPECT_EQ(list->GetString(2), u"");
    list->SetString(2, u"x");
    // No expectation follows the draw. It only has to get through with a selected index and no
    // lines.
    graphics::CRenderer renderer;
    m_Root->RenderWidget(renderer);
}

TEST_F(ListFixture, PointerHighlightsAndSelects)
{
    const auto list = MakeList();
    for (const char16_t* text : {u"a", u"b", u"c"})
        list->AddString(text);
    list->SetSelected(1, false);
    const int row = static_cast<int>(LineHeight());
    // Two pixels into the second row, since rows start at multiples of the line height when there
    // are no insets.
    m_Root->OnMouseMove({10, row + 2}, 0, false);
    EXPECT_EQ(list->GetOver(), 1);
    EXPECT_EQ(list->GetLine(1)->GetColor(), core::CColor(0xFFFF0000u)); // over wins over selected
    m_Root->OnMouseMove({10, 2}, 0, false);
    EXPECT_EQ(list->GetLine(1)->GetColor(), core::CColor(0xFF0000FFu));
    EXPECT_EQ(list->GetLine(0)->GetColor(), core::CColor(0xFFFF0000u));
    m_Root->OnMouseMove({500, 500}, 0, true); // outside: no highlight
    EXPECT_EQ(list->GetOver(), -1);

    m_Root->TakeNames();
    m_Root->OnMouseDown({10, row * 2 + 2}, 0, 0, false);
    EXPECT_EQ(list->GetSelected(), 2);
    EXPECT_EQ(m_Root->TakeNames(), (Lines{"line_selected"}));
    // Below the last line: consumed, nothing changes, no sound.
    m_Sounds.Names.clear();
    // Called on the list itself because the return value is wanted. Row 4 lies inside the five
    // visible rows, but the three lines end after row 2.
    EXPECT_TRUE(list->OnMouseDown({10, row * 4 + 2}, 0, 0, false));
    EXPECT_EQ(list->GetSelected(), 2);
    EXPECT_EQ(m_Sounds.Names, Lines{});
    EXPECT_EQ(m_Root->TakeNames(), Lines{});
}

// A row is drawn at top inset + i x line height; a click inside it picks that line,
// whatever the insets.
TEST_F(ListFixture, ClicksPickTheRowDrawnUnderThem)
{
    const struct {
        float Left;
        float Top;
    } insets[] = {{0, 0}, {0, 6}, {8, 20}};
    for (const auto& inset : insets) {
        // Names the inset pair in a failure message, which would otherwise not tell which round
        // failed.
        SCOPED_TRACE(::testing::Message() << "left " << inset.Left << ", top " << inset.Top);
        const auto list = MakeList();
        list->SetInsets(inset.Left, 0, inset.Top, 0);
        // The height grows with the top inset, so five whole rows still fit below it.
        list->SetSize(100, inset.Top + LineHeight() * 5);
        for (const char16_t* text : {u"a", u"b", u"c"})
            list->AddString(text);
        const int h = static_cast<int>(LineHeight());
        const int x = static_cast<int>(inset.Left) + 10;
        for (int line = 0; line < 3; ++line) {
            const int top = static_cast<int>(inset.Top) + line * h;
            for (int y : {top + 1, top + h - 1}) {
                list->OnMouseMove({x, y}, 0, false);
                EXPECT_EQ(list->GetOver(), line) << "y " << y;
                list->OnMouseDown({x, y}, 0, 0, false);
                EXPECT_EQ(list->GetSelected(), line) << "y " << y;
            }
        }
        // The root is shared by all rounds, so the old list has to go before the next one is built
        // at the same place.
        m_Root->RemoveAllChildren();
    }
}

TEST_F(ListFixture, LoadedListTakesItsTemplate)
{
    const core::CSettingsGroupPtr settings = testing::ParseSettings(
        {R"(<GUI><window id="w"><list_widget id="l" list_template="t" list_height="3" abs_pos="true"
              selected="-4"><strings><string text="one"/></strings></list_widget></window></GUI>)",
         R"(<GUITemplates><list_template id="t" background="back" scroll_template="v" sound_on_select="pick"
              color_text_over="#255 1 2 3"/>
            <scroll_template id="v" vertical="true" back_image="track" thumb_image="strip" top_image="strip"
              bottom_image="strip"/></GUITemplates>)"});
    ASSERT_TRUE(LoadWindowDescription(*m_Root, *settings, "w"));
    // The cast is unchecked and relies on "l" naming a list_widget. The raw pointer stays valid
    // because the root's tree keeps the widget.
    auto* list = static_cast<CListWidget*>(m_Root->FindChild("l", false).get());
    ASSERT_NE(list, nullptr);
    // The row count is kept, but without a font there is no line height to multiply it by; the
    // size checked at the end comes from the pictures instead.
    EXPECT_EQ(list->GetListHeight(), 3);
    ASSERT_NE(list->GetScrollBar(), nullptr);
    EXPECT_TRUE(list->GetScrollBar()->GetFlags() & WidgetHidden);
    EXPECT_EQ(list->GetCount(), 0); // no font declared: no lines
    // The description asks for -4, and a negative selection is stored as -1.
    EXPECT_EQ(list->GetSelected(), -1);
    // The four numbers are read with alpha first: 255, then red 1, green 2 and blue 3.
    EXPECT_EQ(list->GetStateColor(CListWidget::ColorOver), core::CColor(255, 1, 2, 3));
    EXPECT_EQ(list->GetStateColor(CListWidget::ColorSelection), core::CColor(0, 0, 0, 0)); // absent: ARGB 0
    // The background's width, the scroll bar's height (its arrows and track).
    EXPECT_EQ(Text(list->GetSize()), "40,48");
}

// A combo box whose list has a font given by the test (no font is declared here).
class ComboFixture : public ListFixture {
protected:
    void SetUp() override
    {
        // Comes first, as loading the description needs the pictures and the registered widgets.
        ListFixture::SetUp();
        const core::CSettingsGroupPtr settings = testing::ParseSettings(
            {R"(<GUI><window id="w"><combobox_widget id="c" combobox_template="t" list_height="3" abs_pos="true"/>
                </window></GUI>)",
             R"(<GUITemplates><combobox_template id="t" button_template="b" list_template="lt" back_image="back"
                  sound_on_open="open" sound_on_select="chosen"/>
                <button_template id="b" image="strip"/>
                <list_template id="lt" background="back" sound_on_select="pick"/></GUITemplates>)"});
        ASSERT_TRUE(LoadWindowDescription(*m_Root, *settings, "w"));
        m_Combo = static_cast<CComboBoxWidget*>(m_Root->FindChild("c", false).get());
        ASSERT_NE(m_Combo, nullptr);
        CListWidget* list = m_Combo->GetList();
        // The font has to be set before the lines are added, because a list without a font keeps
        // none.
        list->SetFont(&m_Font.Font);
        for (const char16_t* text : {u"red", u"green", u"blue"})
            m_Combo->AddString(text);
        // The height is set by hand to three rows, as there was no font to derive it from at load
        // time. The width stays as loaded.
        list->SetSize(list->GetSize().X, LineHeight() * 3);
        // Selects "red" without an event. Both logs are then emptied, so each combo test starts
        // from a known line and a clean record.
        m_Combo->SetSelected(0, false);
        m_Root->TakeNames();
        m_Sounds.Names.clear();
    }
    // Sends the press and the release in both passes, false and then true. The second pass is what
    // lets a click on empty space close the list.
    void Click(int x, int y)
    {
        m_Root->OnMouseDown({x, y}, 0, 0, false);
        m_Root->OnMouseDown({x, y}, 0, 0, true);
        m_Root->OnMouseUp({x, y}, 0, 0, false);
        m_Root->OnMouseUp({x, y}, 0, 0, true);
    }

    CComboBoxWidget* m_Combo = nullptr;
};

TEST_F(ComboFixture, ChoosingALineClosesTheListAndShowsIt)
{
    EXPECT_EQ(m_Combo->GetLabel()->GetText(), u"red");
    EXPECT_FALSE(m_Combo->IsListOpen());
    const float buttonHeight = m_Combo->GetButton()->GetSize().Y;
    // While closed, the combo box is only as tall as its button.
    EXPECT_EQ(m_Combo->GetSize().Y, buttonHeight);
    const core::CVector2 button = m_Combo->GetButton()->GetPosition();

    Click(static_cast<int>(button.X) + 4, 4);
    EXPECT_TRUE(m_Combo->IsListOpen());
    // Opening adds the list's height to the combo box itself, so the rows below the button lie
    // within its bounds.
    EXPECT_EQ(m_Combo->GetSize().Y, buttonHeight + m_Combo->GetList()->GetSize().Y);
    EXPECT_EQ(m_Root->TakeNames(), (Lines{"pressed", "list_showed"}));

    const int row = static_cast<int>(LineHeight());
    // The list begins right under the button, so this is two pixels into its third row, "blue".
    Click(4, static_cast<int>(buttonHeight) + row * 2 + 2);
    EXPECT_FALSE(m_Combo->IsListOpen());
    EXPECT_EQ(m_Combo->GetLabel()->GetText(), u"blue");
    EXPECT_EQ(m_Combo->GetSelected(), 2);
    // Looked at before TakeNames, which empties the log. Both events carry the same name, so only
    // the sender tells the list's from the combo box's, and the list's comes first.
    ASSERT_EQ(m_Root->Events.size(), 2u);
    EXPECT_EQ(m_Root->Events[0].Sender, m_Combo->GetList());
    EXPECT_EQ(m_Root->Events[1].Sender, m_Combo);
    EXPECT_EQ(m_Root->TakeNames(), (Lines{"line_selected", "line_selected"}));
    // The log has been running since SetUp, so this also shows that opening through the button did
    // not play "open"; a click on the label does.
    EXPECT_EQ(m_Sounds.Names, (Lines{"pick", "chosen"}));
    EXPECT_EQ(m_Combo->GetSize().Y, buttonHeight);
}

TEST_F(ComboFixture, ClicksOnTheLabelTheButtonOrElsewhereClose)
{
    const core::CVector2 button = m_Combo->GetButton()->GetPosition();
    Click(4, 4); // the label opens, with its sound
    EXPECT_TRUE(m_Combo->IsListOpen());
    EXPECT_EQ(m_Sounds.Names, (Lines{"open"}));
    Click(4, 4);
    EXPECT_FALSE(m_Combo->IsListOpen());
    Click(static_cast<int>(button.X) + 4, 4);
    EXPECT_TRUE(m_Combo->IsListOpen());
    Click(static_cast<int>(button.X) + 4, 4);
    EXPECT_FALSE(m_Combo->IsListOpen());
    Click(4, 4);
    ASSERT_TRUE(m_Combo->IsListOpen());
    Click(600, 600); // empty space elsewhere: the second pass closes it
    EXPECT_FALSE(m_Combo->IsListOpen());

    m_Root->TakeNames();
    // Without an event the label still follows the selection.
    m_Combo->SetSelected(1, false);
    EXPECT_EQ(m_Combo->GetLabel()->GetText(), u"green");
    EXPECT_EQ(m_Root->TakeNames(), Lines{});
    // Clear takes no notify argument and does send the event, besides emptying the label.
    m_Combo->Clear();
    EXPECT_EQ(m_Combo->GetCount(), 0);
    EXPECT_EQ(m_Combo->GetLabel()->GetText(), u"");
    EXPECT_EQ(m_Root->TakeNames(), (Lines{"line_selected"}));
}

} // namespace
} // namespace kt::gui
