/*
 * Lays out, scrolls and draws a grid of cells, each made of a content widget and a background
 * picture. Load builds the rows through AddRow, and a change of rows leads through Refresh to
 * SetSize, which measures the cells, stores m_ColumnWidths and m_RowHeights and has
 * UpdateScrollBar and PositionCells place everything. Scrolling moves the cells without measuring
 * again. Render reads the same widths, heights and scroll value to put the grid lines on the cell
 * edges, so these must stay in step with the rows. The cells are children of the table but carry
 * the hidden flag, and Render draws them row by row itself.
 */
#include "gui/widgets/TableWidget.h"

#include "core/math/Quad.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"
#include "gui/widgets/ImageWidget.h"
#include "gui/layout/LayoutBox.h"
#include "gui/widgets/ScrollWidget.h"
#include "gui/tree/WidgetEvent.h"
#include "gui/layout/WidgetTemplate.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cstring>

namespace kt::gui {
namespace {

// The values are the places of the pieces in the lines picture, from left to right, and index
// m_Lines. Reordering them without the picture mixes up the lines.
enum ELine : int {
    CornerTopLeft = 0,
    CornerTopRight = 1,
    CornerBottomLeft = 2,
    CornerBottomRight = 3,
    JunctionLeft = 4,
    JunctionTop = 5,
    JunctionRight = 6,
    JunctionBottom = 7,
    Crossing = 8,
    BorderTop = 9,
    BorderBottom = 10,
    BorderLeft = 11,
    BorderRight = 12,
    SeparatorHorizontal = 13,
    SeparatorVertical = 14,
};

constexpr uint32_t kCellPictureFlags = graphics::CSprite::FlagNineGrid | graphics::CSprite::FlagWholePixels;
constexpr float kScrollButtonStep = 35.0f;
constexpr float kWheelPageShare = 0.2f;

// The sum of the first count values, which is the far edge of column or row count - 1. A count
// past the end is allowed and gives the full sum.
float Sum(const std::vector<float>& values, size_t count)
{
    float sum = 0.0f;
    for (size_t i = 0; i < count && i < values.size(); ++i)
        sum += values[i];
    return sum;
}

// The templates root as a shared reference: the group its parent holds, or a copy of it.
core::CSettingsGroupPtr ShareGroup(const core::CSettingsGroup& group)
{
    if (const core::CSettingsGroup* parent = group.GetParent()) {
        for (const core::CSettingsGroupPtr& child : parent->GetChildren()) {
            // Compared by address, not by name, so that a sibling of the same name is never taken
            // for it.
            if (child.get() == &group)
                return child;
        }
    }
    const auto copy = boost::make_shared<core::CSettingsGroup>();
    group.CopyTo(*copy);
    return copy;
}

} // namespace

// A cell that only fills up a short row has neither content nor background, hence the checks here
// and in most loops over cells.
void CTableWidget::CCell::SetSize(float width, float height)
{
    Size = core::CVector2(width, height);
    if (Content)
        Content->SetSize(width, height);
    if (Background)
        Background->SetSize(width, height);
}

void CTableWidget::CCell::SetPosition(float x, float y)
{
    if (Content)
        Content->SetPosition(x, y);
    if (Background)
        Background->SetPosition(x, y);
}

CTableWidget::CTableWidget(const core::CNameString88& id, uint32_t layer, uint32_t eventMask)
    : CWidget(id, layer, eventMask)
{
    // Rows scrolled out of view keep positions outside the widget, so its drawing has to be
    // clipped.
    AddFlags(WidgetClipped);
}

CTableWidget::~CTableWidget() = default;

void CTableWidget::AddRow(const core::CSettingsGroup& row, const core::CSettingsGroup& templates)
{
    std::vector<CCell> cells;
    for (const core::CSettingsGroupPtr& element : row.GetChildren()) {
        if (std::strcmp(element->GetName().GetText(), "cell") != 0)
            continue;
        CCell cell;
        cell.Content = new CWidget(core::CNameString88(), 0, 0);
        cell.Content->Load(*element, templates);
        cell.Content->AddFlags(WidgetHidden);
        element->ReadName("back_image", cell.BackImage);
        // The resolved name is stored, because SetRowBackground needs it to restore the picture
        // when the row loses the selection.
        if (cell.BackImage.GetText()[0] == '\0')
            cell.BackImage = m_DefaultBackImage;
        cell.Background = new CImageWidget(cell.BackImage.GetText());
        cell.Background->AddFlags(WidgetHidden);
        cell.Background->GetSprite().SetFlags(kCellPictureFlags);
        // A negative weight could cancel the others out and leave nothing to divide by.
        cell.Flex = std::max(0, element->GetInt("flex"));
        AddChild(cell.Background);
        AddChild(cell.Content);
        cells.push_back(std::move(cell));
    }
    // The count can grow with any row. Rows added before stay shorter until the caller fills them
    // up, as Load and AddRowFromTemplate do.
    m_ColumnCount = std::max(m_ColumnCount, static_cast<int32_t>(cells.size()));
    m_Rows.push_back(std::move(cells));
    m_RowCount = static_cast<int32_t>(m_Rows.size());
    Refresh();
}

void CTableWidget::AddRowFromTemplate(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_RowTemplates.size() || !m_Templates)
        return;
    // Held: adding may not drop what it reads from.
    const core::CSettingsGroupPtr row = m_RowTemplates[static_cast<size_t>(index)];
    const core::CSettingsGroupPtr templates = m_Templates;
    AddRow(*row, *templates);
    // A row added later has as many cells as the others.
    for (std::vector<CCell>& cells : m_Rows)
        cells.resize(static_cast<size_t>(m_ColumnCount));
}

// Takes the row's widgets out of the table before the row itself goes. A selection further down
// moves up with its row: with row 4 selected, removing row 2 leaves 3. No "row_selected" is sent
// for that, nor when the selected row is removed.
void CTableWidget::RemoveRow(int index)
{
    if (index < 0 || index >= m_RowCount)
        return;
    for (CCell& cell : m_Rows[static_cast<size_t>(index)]) {
        if (cell.Content)
            DetachChild(cell.Content);
        if (cell.Background)
            DetachChild(cell.Background.get());
    }
    m_Rows.erase(m_Rows.begin() + index);
    m_RowCount = static_cast<int32_t>(m_Rows.size());
    m_ColumnCount = 0;
    for (const std::vector<CCell>& cells : m_Rows)
        m_ColumnCount = std::max(m_ColumnCount, static_cast<int32_t>(cells.size()));
    // The selection stays on its row, or goes with it.
    if (m_SelectedRow == index)
        m_SelectedRow = -1;
    else if (m_SelectedRow > index)
        --m_SelectedRow;
    Refresh();
}

// Empties the table but keeps m_RowTemplates and m_Templates, so AddRowFromTemplate still works
// afterwards.
void CTableWidget::Clear()
{
    if (!m_Rows.empty()) {
        // The focus may be inside a cell that is about to be detached, so it is given up first.
        SetFocusedWidget(nullptr);
        for (std::vector<CCell>& cells : m_Rows) {
            for (CCell& cell : cells) {
                if (cell.Content)
                    DetachChild(cell.Content);
                if (cell.Background)
                    DetachChild(cell.Background.get());
            }
        }
    }
    m_Rows.clear();
    m_RowCount = 0;
    m_ColumnCount = 0;
    m_ColumnWidths.clear();
    m_RowHeights.clear();
    m_SelectedRow = -1;
}

CWidget* CTableWidget::GetCell(int row, int column) const
{
    if (row < 0 || column < 0 || row >= m_RowCount)
        return nullptr;
    const std::vector<CCell>& cells = m_Rows[static_cast<size_t>(row)];
    // Null also for a cell that merely fills up a short row.
    return static_cast<size_t>(column) < cells.size() ? cells[static_cast<size_t>(column)].Content.get() : nullptr;
}

// A row out of range is ignored; SelectRow counts on that when m_SelectedRow is still -1.
void CTableWidget::SetRowBackground(int row, bool selected)
{
    if (row < 0 || row >= m_RowCount)
        return;
    for (CCell& cell : m_Rows[static_cast<size_t>(row)]) {
        if (!cell.Background)
            continue;
        cell.Background->SetImage(selected ? m_SelectionBack.GetText() : cell.BackImage.GetText());
        // The flags are set again with each change of picture, so that the new one is drawn as a
        // nine grid like the first.
        cell.Background->GetSprite().SetFlags(kCellPictureFlags);
    }
}

// The title row cannot be selected, and picking the current row again sends nothing. The index is
// stored before the event, so the parent already finds the new selection.
void CTableWidget::SelectRow(int row)
{
    if (row < 0 || row >= m_RowCount || row == m_SelectedRow || (row == 0 && m_HasTitle))
        return;
    SetRowBackground(m_SelectedRow, false);
    SetRowBackground(row, true);
    m_SelectedRow = row;
    FireEvent();
}

void CTableWidget::FitToPreferredSize()
{
    const core::CVector2 preferred = GetPreferredSize();
    SetSize(preferred.X, preferred.Y);
}

void CTableWidget::FireEvent()
{
    if (m_Parent)
        m_Parent->OnEvent("row_selected", this);
}

float CTableWidget::ScrollBarWidth() const
{
    return m_ScrollBar ? m_ScrollBar->GetSize().X : 0.0f;
}

// The number of rows that fit in view, title included. With 5 visible rows, a table of 12 shows 5
// and a table of 3 shows 3; a setting of 0 or less shows them all.
int CTableWidget::ShownRows() const
{
    return m_VisibleRows > 0 && m_VisibleRows < m_RowCount ? m_VisibleRows : m_RowCount;
}

// Finds the natural size of the grid without changing anything. A row is as high as its highest
// cell, a column as wide as its widest, and a column's weight is the largest among its cells.
// Columns of weight 0 add to Fixed, the others to FlexSum: widths 50, 30 and 40 with weights 0, 1
// and 2 give Fixed 50 and FlexSum 3.
CTableWidget::SColumns CTableWidget::Measure() const
{
    SColumns columns;
    columns.Widths.assign(static_cast<size_t>(m_ColumnCount), 0.0f);
    columns.Flexes.assign(static_cast<size_t>(m_ColumnCount), 0);
    columns.Heights.assign(m_Rows.size(), 0.0f);
    for (size_t i = 0; i < m_Rows.size(); ++i) {
        const std::vector<CCell>& cells = m_Rows[i];
        for (size_t j = 0; j < cells.size() && j < columns.Widths.size(); ++j) {
            const CCell& cell = cells[j];
            core::CVector2 preferred;
            if (cell.Content && cell.Content->GetLayoutBox())
                preferred = cell.Content->GetLayoutBox()->ComputePreferredSize();
            columns.Heights[i] = std::max(columns.Heights[i], preferred.Y);
            columns.Widths[j] = std::max(columns.Widths[j], preferred.X);
            columns.Flexes[j] = std::max(columns.Flexes[j], cell.Flex);
        }
    }
    for (size_t j = 0; j < columns.Widths.size(); ++j) {
        columns.FlexSum += columns.Flexes[j];
        if (columns.Flexes[j] == 0)
            columns.Fixed += columns.Widths[j];
    }
    return columns;
}

// Columns with a weight share the width that the fixed columns and an enabled scroll bar leave
// over, whatever their own preferred width is. With 350 available, 50 fixed and weights 1 and 2
// they get 100 and 200. Row heights come from the contents and not from the height passed in.
void CTableWidget::SetSize(float width, float height)
{
    CWidget::SetSize(width, height);
    float available = GetSize().X;
    if (m_ScrollBar && !(m_ScrollBar->GetFlags() & WidgetDisabled))
        available -= ScrollBarWidth();
    SColumns columns = Measure();
    for (size_t j = 0; j < columns.Widths.size(); ++j) {
        if (columns.Flexes[j] > 0 && columns.FlexSum > 0)
            columns.Widths[j] = static_cast<float>(columns.Flexes[j]) * (available - columns.Fixed) /
                                static_cast<float>(columns.FlexSum);
    }
    m_ColumnWidths = columns.Widths;
    m_RowHeights = columns.Heights;
    for (size_t i = 0; i < m_Rows.size(); ++i) {
        for (size_t j = 0; j < m_Rows[i].size() && j < m_ColumnWidths.size(); ++j)
            m_Rows[i][j].SetSize(m_ColumnWidths[j], m_RowHeights[i]);
    }
    // This also positions the cells, which so far have only their new sizes.
    UpdateScrollBar();
}

// The reverse of the sharing in SetSize: it looks for the smallest flexible width at which each
// weighted column still gets what it prefers. Widths 30 and 40 with weights 1 and 2 ask for 30 * 3
// / 1 = 90 and 40 * 3 / 2 = 60, so 90 is taken, and the shares become 30 and 60. The height covers
// just the rows in view.
core::CVector2 CTableWidget::GetPreferredSize() const
{
    const SColumns columns = Measure();
    float flexible = 0.0f;
    for (size_t j = 0; j < columns.Widths.size(); ++j) {
        if (columns.Flexes[j] > 0)
            flexible = std::max(flexible, columns.Widths[j] * static_cast<float>(columns.FlexSum) /
                                              static_cast<float>(columns.Flexes[j]));
    }
    const float width = columns.Fixed + flexible + (m_ScrollBar ? ScrollBarWidth() : 0.0f);
    return {width, Sum(columns.Heights, static_cast<size_t>(ShownRows()))};
}

// Setting the same size again repeats the whole layout, which is needed whenever rows come or go.
void CTableWidget::Refresh()
{
    const core::CVector2 size = GetSize();
    SetSize(size.X, size.Y);
}

void CTableWidget::UpdateScrollBar()
{
    if (m_RowCount == 0 || m_ColumnCount == 0)
        return;
    if (m_ScrollBar) {
        // The title does not scroll, so its height counts neither in the range nor in the page,
        // and the bar starts below it. With a title of 20, nine rows of 30 and 5 visible rows, the
        // range is 270, the page 120 and a wheel step 24.
        const float title = m_HasTitle && !m_RowHeights.empty() ? m_RowHeights[0] : 0.0f;
        if (m_VisibleRows > 0 && m_VisibleRows < m_RowCount) {
            const float total = Sum(m_RowHeights, m_RowHeights.size()) - title;
            const float page = Sum(m_RowHeights, static_cast<size_t>(m_VisibleRows)) - title;
            m_ScrollBar->ClearFlags(WidgetHidden | WidgetDisabled);
            m_ScrollBar->SetMaximum(total);
            m_ScrollBar->SetPageSize(page);
            m_ScrollBar->SetWheelFactor(page * kWheelPageShare);
            const float barWidth = ScrollBarWidth();
            m_ScrollBar->SetPosition(GetSize().X - barWidth, title);
            m_ScrollBar->SetSize(barWidth, GetSize().Y - title);
        } else {
            m_ScrollBar->SetMaximum(0.0f);
            m_ScrollBar->SetPageSize(0.0f);
            // The disabled flag also tells SetSize to leave no room for the bar, and Render to use
            // no scroll offset.
            m_ScrollBar->AddFlags(WidgetHidden | WidgetDisabled);
        }
    }
    PositionCells();
}

void CTableWidget::PositionCells()
{
    const float offset = m_ScrollBar ? m_ScrollBar->GetValue() : 0.0f;
    float top = 0.0f;
    for (size_t i = 0; i < m_Rows.size(); ++i) {
        // The title stays at the top but still counts in top, so the rows start below it. With a
        // title of 20, rows of 30 and an offset of 45, row 2 has its top at 50 and lands at 5.
        const float y = i == 0 && m_HasTitle ? 0.0f : top - offset;
        float x = 0.0f;
        for (size_t j = 0; j < m_Rows[i].size(); ++j) {
            m_Rows[i][j].SetPosition(x, y);
            x += j < m_ColumnWidths.size() ? m_ColumnWidths[j] : 0.0f;
        }
        top += i < m_RowHeights.size() ? m_RowHeights[i] : 0.0f;
    }
}

void CTableWidget::OnEvent(const char* name, CWidget* sender)
{
    CWidget::OnEvent(name, sender);
    // Compared with the table's own bar, since a widget inside a cell can send "value_changed" as
    // well.
    if (sender && sender == m_ScrollBar.get() && IsEvent(name, "value_changed"))
        PositionCells();
}

bool CTableWidget::OnMouseDown(const core::CPoint& point, int button, int modifiers, bool pass)
{
    if (m_SelectionEnabled) {
        const float x = static_cast<float>(point.X);
        const float y = static_cast<float>(point.Y);
        for (size_t i = 0; i < m_Rows.size(); ++i) {
            for (const CCell& cell : m_Rows[i]) {
                if (cell.Content && cell.Content->GetBounds().ContainsPoint(x, y))
                    SelectRow(static_cast<int>(i));
            }
        }
    }
    // The base gets the click whether or not a row was hit, so the widgets in the cells still
    // receive it.
    return CWidget::OnMouseDown(point, button, modifiers, pass);
}

bool CTableWidget::OnDoubleClick(const core::CPoint& point, int modifiers, bool pass)
{
    const float x = static_cast<float>(point.X);
    const float y = static_cast<float>(point.Y);
    for (size_t i = m_HasTitle ? 1 : 0; i < m_Rows.size(); ++i) {
        for (const CCell& cell : m_Rows[i]) {
            // The event passes the table as sender and does not say which row was hit.
            if (cell.Content && cell.Content->GetBounds().ContainsPoint(x, y) && m_Parent)
                m_Parent->OnEvent("table_double_click", this);
        }
    }
    return CWidget::OnDoubleClick(point, modifiers, pass);
}

bool CTableWidget::OnMouseWheel(const core::CPoint& point, int delta, int modifiers, bool pass)
{
    // The base goes first, so a cell widget that uses the wheel keeps it. Otherwise the bar gets
    // it, wherever the pointer is over the table, with the point converted to the bar's own
    // coordinates.
    if (CWidget::OnMouseWheel(point, delta, modifiers, pass))
        return true;
    if (!m_ScrollBar)
        return false;
    m_ScrollBar->OnMouseWheel(m_ScrollBar->ParentToLocal(point), delta, modifiers, pass);
    return true;
}

void CTableWidget::Load(const core::CSettingsGroup& instance, const core::CSettingsGroup& templates)
{
    // Old rows go first, so loading again replaces the table's contents instead of adding to them.
    Clear();
    // Kept beyond this call for the rows that AddRowFromTemplate adds later.
    m_Templates = ShareGroup(templates);
    const core::CSettingsGroupPtr look = FindTemplate(instance, templates, "table_template");
    look->ReadName("default_back_image", m_DefaultBackImage);

    m_HasLines = false;
    const graphics::CSprite strip(look->GetValue("lines_image").GetText());
    if (graphics::CImage* image = strip.GetImage()) {
        // The strip holds 15 pieces of equal width. At a width of 150 each takes 10, and piece 3
        // is cut from 31 with width 8; below 45 nothing is left of a piece and m_HasLines stays
        // false.
        const int pieceWidth = static_cast<int>(image->GetWidth()) / 15;
        const int height = static_cast<int>(image->GetHeight());
        // One pixel of each piece is left out on both sides; a strip too narrow for that
        // draws no lines.
        if (pieceWidth - 2 >= 1 && height > 0) {
            for (int k = 0; k < 15; ++k) {
                m_Lines[k] = strip;
                m_Lines[k].SetFlags(graphics::CSprite::FlagWholePixels);
                m_Lines[k].SetSourceRect(core::CRect(k * pieceWidth + 1, 0, pieceWidth - 2, height));
            }
            m_HasLines = true;
        }
    }
    // Despite the key's name this is a number of rows, title included, not a height in pixels.
    look->Read("table_height", m_VisibleRows);
    look->Read("has_title", m_HasTitle);
    look->Read("enable_selection", m_SelectionEnabled);
    look->ReadName("selection_back", m_SelectionBack);
    if (m_SelectionBack.GetText()[0] == '\0')
        look->ReadName("default_selection_back", m_SelectionBack);

    if (m_ScrollBar) {
        DetachChild(m_ScrollBar.get());
        m_ScrollBar.reset();
    }
    // Created before the rows, because AddRow already runs the layout, which shows and sizes the
    // bar once there are more rows than fit.
    if (look->GetValue("scroll_template").GetText()[0] != '\0') {
        m_ScrollBar = new CScrollWidget();
        m_ScrollBar->Load(*look, templates);
        m_ScrollBar->AddFlags(WidgetHidden | WidgetDisabled);
        m_ScrollBar->SetButtonStep(kScrollButtonStep);
    }

    m_RowTemplates.clear();
    for (const core::CSettingsGroupPtr& row : instance.GetChild("rows")->GetChildren()) {
        if (std::strcmp(row->GetName().GetText(), "row") != 0)
            continue;
        // A copy of its own, so later changes to the instance's settings do not reach rows made
        // from this template. Its index counts "row" elements only.
        const auto copy = boost::make_shared<core::CSettingsGroup>();
        row->CopyTo(*copy);
        m_RowTemplates.push_back(copy);
        AddRow(*row, templates);
    }
    // Must come before the rows are filled up below: here each cell still has its content and
    // background, so neither is checked.
    if (m_HasTitle && !m_Rows.empty()) {
        for (CCell& cell : m_Rows[0]) {
            cell.Content->SetLayer(LayerFront);
            cell.Background->SetLayer(LayerFront);
        }
    }
    // The column count is final only after the last row has been added.
    for (std::vector<CCell>& cells : m_Rows)
        cells.resize(static_cast<size_t>(m_ColumnCount));

    if (m_ScrollBar) {
        m_ScrollBar->SetValue(0.0f);
        m_ScrollBar->SetAnchors(AnchorRight | AnchorTop | AnchorBottom);
        m_ScrollBar->SetPosition(GetSize().X - ScrollBarWidth(), 0.0f);
        m_ScrollBar->SetSize(0.0f, GetSize().Y);
        AddChild(m_ScrollBar);
        UpdateScrollBar();
    }
    CWidget::Load(instance, templates);
}

// Background first, so the content lies on top of it. The row must exist; it is not checked here.
void CTableWidget::RenderRow(graphics::CRenderer& renderer, int row)
{
    for (CCell& cell : m_Rows[static_cast<size_t>(row)]) {
        if (cell.Background)
            cell.Background->RenderWidget(renderer);
        if (cell.Content)
            cell.Content->RenderWidget(renderer);
    }
}

void CTableWidget::Render(graphics::CRenderer& renderer)
{
    CWidget::Render(renderer);
    if (m_Rows.empty())
        return;
    // The pieces are equally large, so the first one gives the line thickness for all.
    const core::CShortRect piece = m_HasLines ? m_Lines[0].GetSourceRect() : core::CShortRect();
    const float cw = static_cast<float>(piece.Width);
    const float ch = static_cast<float>(piece.Height);
    const float W = Sum(m_ColumnWidths, m_ColumnWidths.size());
    // H is the height of all rows, B the bottom edge of the rows in view. Lines that scroll are
    // shifted by o, while the outer frame stays between 0 and B.
    const float H = Sum(m_RowHeights, m_RowHeights.size());
    const float B = Sum(m_RowHeights, static_cast<size_t>(ShownRows()));
    const float o = m_ScrollBar && !(m_ScrollBar->GetFlags() & WidgetDisabled) ? -m_ScrollBar->GetValue() : 0.0f;
    const float h0 = m_RowHeights.empty() ? 0.0f : m_RowHeights[0];
    const size_t innerColumns = m_ColumnWidths.empty() ? 0 : m_ColumnWidths.size() - 1;
    const size_t innerRows = m_RowHeights.empty() ? 0 : m_RowHeights.size() - 1;
    // The left side of a line centred on the right edge of column j: with a first column of 50 and
    // a thickness of 8, s(0) is 46.
    const auto s = [&](size_t j) { return Sum(m_ColumnWidths, j + 1) - cw / 2.0f; };
    const auto line = [&](int index, float x, float y, float width, float height) {
        if (m_HasLines)
            m_Lines[index].DrawInRect(renderer, core::CRectF(x, y, width, height));
    };

    int firstRow = 0;
    const bool title = DrawsTitle();
    // The title is drawn first with its own frame and lines. The clip then limits the rest to the
    // area from h0 to B, so rows that scroll up cannot paint over it.
    if (title) {
        RenderRow(renderer, 0);
        line(BorderTop, 0, 0, W, ch);
        line(BorderLeft, 0, 0, cw, B);
        line(BorderRight, W - cw, 0, cw, B);
        line(SeparatorHorizontal, 0, h0 - ch / 2, W, ch);
        for (size_t j = 0; j < innerColumns; ++j) {
            line(SeparatorVertical, s(j), 0, cw, h0);
            line(Crossing, s(j), h0 - ch / 2, cw, ch);
        }
        line(JunctionLeft, 0, h0 - ch / 2, cw, ch);
        line(JunctionRight, W - cw, h0 - ch / 2, cw, ch);
        renderer.PushState();
        renderer.SetClipRect(core::CRectF(0.0f, h0, W, B - h0));
        firstRow = 1;
    }
    for (int row = m_RowCount - 1; row >= firstRow; --row)
        RenderRow(renderer, row);

    // From here the order matters: crossings cover the places where separators meet, the frame
    // covers the separators' ends, and junctions and corners come last to cover the joints of the
    // frame.
    for (size_t i = 0; i < innerRows; ++i)
        line(SeparatorHorizontal, 0, o + Sum(m_RowHeights, i + 1) - ch / 2, W, ch);
    for (size_t j = 0; j < innerColumns; ++j)
        line(SeparatorVertical, s(j), o, cw, H);
    for (size_t j = 0; j < innerColumns; ++j) {
        for (size_t i = 0; i < innerRows; ++i)
            line(Crossing, s(j), o + Sum(m_RowHeights, i + 1) - ch / 2, cw, ch);
    }

    line(BorderTop, 0, 0, W, ch);
    line(BorderBottom, 0, B - ch, W, ch);
    line(BorderLeft, 0, 0, cw, B);
    line(BorderRight, W - cw, 0, cw, B);
    for (size_t j = 0; j < innerColumns; ++j) {
        line(JunctionTop, s(j), 0, cw, ch);
        line(JunctionBottom, s(j), B - ch, cw, ch);
    }
    // The side junctions move with the row lines they belong to, unlike those at the top and
    // bottom, which stay on the frame.
    for (size_t i = 0; i < innerRows; ++i) {
        const float y = o + Sum(m_RowHeights, i + 1) - ch / 2;
        line(JunctionLeft, 0, y, cw, ch);
        line(JunctionRight, W - cw, y, cw, ch);
    }
    line(CornerTopLeft, 0, 0, cw, ch);
    line(CornerTopRight, W - cw, 0, cw, ch);
    line(CornerBottomRight, W - cw, B - ch, cw, ch);
    line(CornerBottomLeft, 0, B - ch, cw, ch);
    // Pairs with the PushState in the title branch, so both must depend on the same stored answer.
    if (title)
        renderer.PopState();
}

} // namespace kt::gui
