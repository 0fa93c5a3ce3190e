// The table widget: column widths with flexes, the title row, selection and double
// clicks, scrolling, removing rows, the line pictures, and loading.
#include "gui/widgets/ImageWidget.h"
#include "gui/widgets/ScrollWidget.h"
#include "gui/widgets/TableWidget.h"
#include "gui/layout/WidgetTemplate.h"
#include "tests/graphics/TextureTestSupport.h"
#include "tests/gui/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace kt::gui {
namespace {

using testing::Text;

// A cell holding a probe of the given preferred size.
std::string Cell(int width, int height, const char* extra = "")
{
    // The extra text becomes attributes of the cell, such as flex="1", and not of the probe inside
    // it. The probe's preferred size is what the column widths and row heights in these tests are
    // worked out from.
    return "<cell " + std::string(extra) + "><probe_widget pref_w=\"" + std::to_string(width) + "\" pref_h=\"" +
           std::to_string(height) + "\"/></cell>";
}

// Each test loads its own table into a fresh root. The pictures are sized for the line tests:
// "lines" is 150 wide, fifteen pieces of 10, and "narrow" is 29, too small to cut.
class TableWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Textures = std::make_unique<graphics::test::CDeclaredTextures>();
        ASSERT_TRUE(m_Textures->Declare(
            "<surfaces>" + graphics::test::SurfaceXml("lines.png", 150, 10) +
            graphics::test::SurfaceXml("narrow.png", 29, 10) + graphics::test::SurfaceXml("cell.png", 16, 16) +
            graphics::test::SurfaceXml("sel.png", 16, 16) + "</surfaces><group id=\"g\">" +
            graphics::test::ImageXml("lines", "lines.png", 150, 10) +
            graphics::test::ImageXml("narrow", "narrow.png", 29, 10) +
            graphics::test::ImageXml("cell", "cell.png", 16, 16) + graphics::test::ImageXml("sel", "sel.png", 16, 16) +
            "</group>"));
        RegisterStandardWidgets();
        testing::RegisterProbeKind();
    }
    void TearDown() override
    {
        // The tree goes first, as its widgets were loaded with pictures that m_Textures declares.
        m_Root.reset();
        m_Textures.reset();
    }

    // Loads one table, which must have the id "t" because the cast is unchecked. "plain" has
    // selection but no title or scroll template; "titled" adds a title row, a scroll bar and a
    // table_height of 3. The result belongs to m_Root and is not to be used after another Load.
    CTableWidget* Load(const std::string& table)
    {
        const core::CSettingsGroupPtr settings = testing::ParseSettings(
            {"<GUI><window id=\"w\">" + table + "</window></GUI>",
             R"(<GUITemplates>
                  <table_template id="plain" default_back_image="cell" lines_image="lines" enable_selection="true"
                                  selection_back="sel"/>
                  <table_template id="titled" default_back_image="cell" lines_image="lines" has_title="true"
                                  enable_selection="true" default_selection_back="sel" table_height="3"
                                  scroll_template="bar"/>
                  <table_template id="narrow" lines_image="narrow"/>
                  <scroll_template id="bar"/>
                </GUITemplates>)"});
        m_Root = new testing::CTestRoot();
        EXPECT_TRUE(LoadWindowDescription(*m_Root, *settings, "w"));
        return static_cast<CTableWidget*>(m_Root->FindChild("t", false).get());
    }
    // Sends only the press, in both passes and with no release: rows are selected on the way down.
    void Press(int x, int y)
    {
        for (bool pass : {false, true})
            m_Root->OnMouseDown({x, y}, 0, 0, pass);
    }

    std::unique_ptr<graphics::test::CDeclaredTextures> m_Textures;
    testing::CTestRootPtr m_Root;
};

TEST_F(TableWidgetTest, FlexibleColumnsShareTheWidthLeft)
{
    CTableWidget* table = Load(R"(<table_widget id="t" table_template="plain" width="290" height="100" abs_pos="true">
        <rows><row>)" + Cell(50, 20) + Cell(80, 20, "flex=\"1\"") + Cell(60, 25, "flex=\"2\"") +
                               R"(</row><row>)" + Cell(10, 30) + R"(</row></rows></table_widget>)");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetColumnCount(), 3);
    EXPECT_EQ(table->GetRowCount(), 2);
    // The fixed column takes 50 of the 290, leaving 240 for a flex total of 1 + 2 = 3: 80 for the
    // second column and 160 for the third.
    EXPECT_EQ(table->GetColumnWidths(), (std::vector<float>{50, 80, 160}));
    // A row is as high as its highest cell: 25 from the third cell of the first row, 30 from the
    // single cell of the second.
    EXPECT_EQ(table->GetRowHeights(), (std::vector<float>{25, 30}));
    // The third column starts after 50 + 80 = 130.
    EXPECT_EQ(Text(table->GetCell(0, 2)->GetPosition()), "130,0");
    EXPECT_EQ(Text(table->GetCell(1, 0)->GetPosition()), "0,25");
    EXPECT_EQ(Text(table->GetCell(0, 1)->GetSize()), "80,25");
    // The second row has one cell where the table has three columns, so its missing places read as
    // null, just like indexes out of range.
    EXPECT_EQ(table->GetCell(1, 1), nullptr); // padding
    EXPECT_EQ(table->GetCell(2, 0), nullptr);
    EXPECT_EQ(table->GetCell(0, -1), nullptr);
    // Preferred: the fixed columns and the flexible share that fits them all (80 x 3 / 1).
    EXPECT_EQ(Text(table->GetPreferredSize()), "290,55");
}

TEST_F(TableWidgetTest, NegativeFlexCountsAsFixed)
{
    CTableWidget* table = Load(R"(<table_widget id="t" table_template="plain" width="200" abs_pos="true"><rows><row>)" +
                               Cell(50, 20, "flex=\"-1\"") + Cell(40, 20, "flex=\"1\"") + "</row></rows></table_widget>");
    ASSERT_NE(table, nullptr);
    // The column with flex -1 keeps its preferred 50, and the other takes all of the remaining 200
    // - 50 = 150. Were the -1 added to the flex total, the total would be 0.
    EXPECT_EQ(table->GetColumnWidths(), (std::vector<float>{50, 150}));
}

TEST_F(TableWidgetTest, TitleRowNeverSelectsAndScrollsApart)
{
    std::string rows;
    for (int i = 0; i < 10; ++i)
        rows += "<row>" + Cell(100, 20) + "</row>";
    CTableWidget* table =
        Load(R"(<table_widget id="t" table_template="titled" width="100" height="60" abs_pos="true"><rows>)" + rows +
             "</rows></table_widget>");
    ASSERT_NE(table, nullptr);
    CScrollWidget* bar = table->GetScrollBar();
    ASSERT_NE(bar, nullptr);
    // Ten rows of 20 make 200, and the title is left out of the scrolling: 180 of rows move
    // through the 60 - 20 = 40 that stay visible, which is the page size.
    EXPECT_EQ(bar->GetMaximum(), 180.0f);
    EXPECT_EQ(bar->GetPageSize(), 40.0f);
    EXPECT_EQ(bar->GetWheelFactor(), 8.0f);
    EXPECT_EQ(bar->GetFlags() & (WidgetHidden | WidgetDisabled), 0u);
    // The bar's width is added to the column's 100. The height of 60 equals three rows of 20,
    // matching the table_height.
    EXPECT_EQ(Text(table->GetPreferredSize()), Text(core::CVector2(100 + bar->GetSize().X, 60)));

    // The title covers y 0 to 20, so neither a press nor a double click at 10 may select or send
    // an event.
    Press(10, 10); // the title
    m_Root->OnDoubleClick({10, 10}, 0, false);
    EXPECT_EQ(table->GetSelectedRow(), -1);
    EXPECT_TRUE(m_Root->Events.empty());
    // y = 30 falls in the row from 20 to 40, which has index 1 because the title counts as row 0.
    Press(10, 30);
    EXPECT_EQ(table->GetSelectedRow(), 1);
    EXPECT_EQ(m_Root->Count("row_selected"), 1u);
    Press(10, 30); // again: nothing new
    EXPECT_EQ(m_Root->Count("row_selected"), 1u);
    m_Root->OnDoubleClick({10, 30}, 0, false);
    EXPECT_EQ(m_Root->Count("table_double_click"), 1u);

    // Scrolling moves every row but the title.
    bar->SetValue(30.0f);
    EXPECT_EQ(Text(table->GetCell(0, 0)->GetPosition()), "0,0");
    // Row 1 lies at 20 unscrolled, so a value of 30 puts it at -10; row 3 goes from 60 to 30.
    EXPECT_EQ(Text(table->GetCell(1, 0)->GetPosition()), "0,-10");
    EXPECT_EQ(Text(table->GetCell(3, 0)->GetPosition()), "0,30");
}

TEST_F(TableWidgetTest, RemovingRowsKeepsTheSelectionAndTheLayoutTrue)
{
    // The heights 10, 11, 12 and 13 differ so that the checks below can tell which row was removed
    // or added.
    std::string rows;
    for (int i = 0; i < 4; ++i)
        rows += "<row>" + Cell(50, 10 + i) + "</row>";
    CTableWidget* table =
        Load(R"(<table_widget id="t" table_template="plain" width="50" abs_pos="true"><rows>)" + rows +
             "</rows></table_widget>");
    ASSERT_NE(table, nullptr);
    table->SelectRow(3);
    table->RemoveRow(3); // the selected, last row
    EXPECT_EQ(table->GetSelectedRow(), -1);
    EXPECT_EQ(table->GetRowHeights(), (std::vector<float>{10, 11, 12}));
    table->SelectRow(0); // would touch the removed row's cells
    EXPECT_EQ(table->GetSelectedRow(), 0);
    // The two events are from SelectRow(3) and SelectRow(0); removing the selected row clears the
    // selection without sending one.
    EXPECT_EQ(m_Root->Count("row_selected"), 2u);

    table->SelectRow(2);
    table->RemoveRow(0); // above the selection: it moves up with its row
    EXPECT_EQ(table->GetSelectedRow(), 1);
    EXPECT_EQ(table->GetRowHeights(), (std::vector<float>{11, 12}));
    EXPECT_EQ(Text(table->GetCell(1, 0)->GetPosition()), "0,11");
    // Both indexes are out of range for the two rows left and change nothing.
    table->RemoveRow(5);
    table->RemoveRow(-1);
    EXPECT_EQ(table->GetRowCount(), 2);

    // A row again from the loaded ones: the sizes follow at once.
    table->AddRowFromTemplate(3);
    table->AddRowFromTemplate(9);
    EXPECT_EQ(table->GetRowCount(), 3);
    EXPECT_EQ(table->GetRowHeights(), (std::vector<float>{11, 12, 13}));
    // The new row goes to the end, below 11 + 12 = 23.
    EXPECT_EQ(Text(table->GetCell(2, 0)->GetPosition()), "0,23");

    table->Clear();
    EXPECT_EQ(table->GetRowCount(), 0);
    EXPECT_EQ(table->GetSelectedRow(), -1);
    // Selecting in an empty table only has to return without touching a cell.
    table->SelectRow(0);
}

TEST_F(TableWidgetTest, TheLineStripIsCutIntoFifteenPieces)
{
    CTableWidget* table = Load(R"(<table_widget id="t" table_template="plain" abs_pos="true"/>)");
    ASSERT_NE(table, nullptr);
    for (int k = 0; k < 15; ++k) {
        const core::CShortRect piece = table->GetLinePicture(k).GetSourceRect();
        // Each piece is 150 / 15 = 10 wide and loses a pixel on either side, so piece 14 covers x
        // 141 to 148.
        EXPECT_EQ(piece.X, 10 * k + 1) << k;
        EXPECT_EQ(piece.Width, 8);
        EXPECT_EQ(piece.Height, 10);
    }
    // A strip under 30 pixels leaves no room for a piece: no lines, and no failure.
    CTableWidget* narrow = Load(R"(<table_widget id="t" table_template="narrow" abs_pos="true"/>)");
    // This Load replaced m_Root, so the first table is no longer to be used. A strip of 29 gives
    // each piece less than 2 pixels, fewer than the two trimmed off.
    ASSERT_NE(narrow, nullptr);
    EXPECT_FALSE(narrow->GetLinePicture(0).HasSourceRect());
}

} // namespace
} // namespace kt::gui
