#pragma once
#include "core/settings/SettingsGroup.h"
#include "core/strings/NameString.h"
#include "graphics/Sprite.h"
#include "gui/tree/Widget.h"

#include <boost/intrusive_ptr.hpp>

#include <vector>

namespace kt::gui {

class CImageWidget;
class CScrollWidget;

// Widgets in a grid of rows and cells, drawn with grid lines and a frame cut from a strip
// of 15 line pictures. Row 0 can be a title that does not scroll; the other rows scroll
// under a vertical scroll bar. Columns take their widest cell's width unless cells give
// a "flex" weight, which shares out the width left. A row can be selected ("row_selected")
// and double clicks are reported ("table_double_click").
class CTableWidget : public CWidget {
public:
    // A cell's content and background are hidden children that the table draws itself;
    // both are null in a cell that pads a short row.
    struct CCell {
        CWidgetPtr Content;
        boost::intrusive_ptr<CImageWidget> Background;
        int32_t Flex = 0;
        core::CNameString88 BackImage;
        core::CVector2 Size;

        void SetSize(float width, float height);
        void SetPosition(float x, float y);
    };

    explicit CTableWidget(const core::CNameString88& id = core::CNameString88(), uint32_t layer = 0,
                          uint32_t eventMask = 0);
    ~CTableWidget() override;

    // A row from a "row" element: each "cell" child becomes a cell.
    void AddRow(const core::CSettingsGroup& row, const core::CSettingsGroup& templates);
    // Again one of the rows the table was loaded with; out of range is ignored.
    void AddRowFromTemplate(int index);
    // Out of range is ignored; the selection follows its row.
    void RemoveRow(int index);
    void Clear();
    // The cell's content; null out of range or for an empty cell.
    CWidget* GetCell(int row, int column) const;
    int GetSelectedRow() const { return m_SelectedRow; }
    void SelectRow(int row);
    void FitToPreferredSize();
    // "row_selected" to the parent.
    virtual void FireEvent();

    int GetRowCount() const { return m_RowCount; }
    int GetColumnCount() const { return m_ColumnCount; }
    const std::vector<float>& GetColumnWidths() const { return m_ColumnWidths; }
    const std::vector<float>& GetRowHeights() const { return m_RowHeights; }
    CScrollWidget* GetScrollBar() const { return m_ScrollBar.get(); }
    const graphics::CSprite& GetLinePicture(int index) const { return m_Lines[index]; }

    // Column widths and row heights for the new size.
    void SetSize(float width, float height) override;
    core::CVector2 GetPreferredSize() const override;
    void OnEvent(const char* name, CWidget* sender) override;
    bool OnMouseDown(const core::CPoint& point, int button, int modifiers, bool pass) override;
    bool OnDoubleClick(const core::CPoint& point, int modifiers, bool pass) override;
    bool OnMouseWheel(const core::CPoint& point, int delta, int modifiers, bool pass) override;
    // Template "table_template" ("default_back_image", "lines_image", "table_height",
    // "has_title", "enable_selection", "selection_back" or "default_selection_back",
    // "scroll_template"); instance "rows" with "row" elements of "cell" elements.
    void Load(const core::CSettingsGroup& instance, const core::CSettingsGroup& templates) override;
    void Render(graphics::CRenderer& renderer) override;

private:
    struct SColumns {
        std::vector<float> Widths;
        std::vector<float> Heights;
        std::vector<int32_t> Flexes;
        float Fixed = 0.0f;
        int32_t FlexSum = 0;
    };
    SColumns Measure() const;
    void UpdateScrollBar();
    void PositionCells();
    // Sizes and places again after rows came or went.
    void Refresh();
    float ScrollBarWidth() const;
    // Rows shown at once: all unless 0 < visible rows < row count.
    int ShownRows() const;
    bool DrawsTitle() const { return m_HasTitle && m_VisibleRows >= 1 && m_VisibleRows < m_RowCount; }
    void RenderRow(graphics::CRenderer& renderer, int row);
    void SetRowBackground(int row, bool selected);

    std::vector<std::vector<CCell>> m_Rows;
    core::CNameString88 m_DefaultBackImage;
    int32_t m_ColumnCount = 0;
    int32_t m_RowCount = 0;
    std::vector<float> m_ColumnWidths;
    std::vector<float> m_RowHeights;
    int32_t m_VisibleRows = 0;
    boost::intrusive_ptr<CScrollWidget> m_ScrollBar;
    bool m_HasTitle = false;
    bool m_SelectionEnabled = false;
    core::CNameString88 m_SelectionBack;
    int32_t m_SelectedRow = -1;
    graphics::CSprite m_Lines[15];
    bool m_HasLines = false;
    std::vector<core::CSettingsGroupPtr> m_RowTemplates;
    core::CSettingsGroupPtr m_Templates;
};

} // namespace kt::gui
