// What a table window shows, without a display: the grid's sizes from the font, the
// window fitted to its grid, the cells' texts, styles and colours, the row labels,
// the headers' names and units as the renderers split them, and the run marker.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "core/base/RunState.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/settings/Settings.h"
#include "support/QelTest.h"
#include "windows/NameDisplayRuns.h"
#include "tables/OpenTables.h"
#include "tables/TableCellDisplay.h"
#include "tables/TableGridLayout.h"
#include "windows/UnitsRuns.h"

namespace qel {
namespace {

class TableGridDisplayTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        ASSERT_NE(CreateMainModule(), nullptr);
        x_ = AddVariable("X");
        VariableAt(MainModule, x_)->Units = "m/s^2";
        y_ = AddVariable("Y");
    }
    void TearDown() override {
        FreeTableForms();
        DestroyModelStore();
        QelTest::TearDown();
    }
    TTableForm* Parametric(int32_t runs, bool sumRow) {
        Preferences.TableSumRow = sumRow ? 1 : 0;
        TableRows[ParametricTableKind] = runs;
        TableCols[ParametricTableKind] = 2;
        ParametricColumnVars = {static_cast<int16_t>(x_), static_cast<int16_t>(y_)};
        return KeepTableForm(TTableForm::Create(ParametricTableKind));
    }
    int32_t x_ = 0, y_ = 0;
};

TEST_F(TableGridDisplayTest, FontMapsAndGridSizesFollowTheFont) {
    EXPECT_EQ(TableFontName(0), "Arial");
    EXPECT_EQ(TableFontName(2), "Times New Roman");
    EXPECT_EQ(TableFontName(7), "System");
    EXPECT_EQ(TableFontPoints(0), 10);
    EXPECT_EQ(TableFontPoints(1), 8);
    EXPECT_EQ(TableFontPoints(6), 18);
    struct Case {
        int32_t kind, charWidth, lineHeight, rowHeight, headerColumn;
    };
    for (const Case& c : {Case{ParametricTableKind, 7, 12, 19, 77}, Case{LookupTableKind, 8, 20, 22, 88},
                          Case{ArraysTableKind, 7, 16, 19, 56}, Case{IntegralTableKind, 6, 18, 20, 72}}) {
        TTableGrid grid;
        grid.SetCounts(3, 4);
        ApplyTableFontSizes(grid, c.kind, c.charWidth, c.lineHeight);
        EXPECT_EQ(grid.DefaultRowHeight, c.rowHeight) << c.kind;
        EXPECT_EQ(grid.ColWidth(0), c.headerColumn) << c.kind;
        EXPECT_EQ(grid.ColWidth(3), 13 * c.charWidth) << c.kind;
        EXPECT_EQ(grid.HeaderRowHeight, 2 * c.rowHeight + 8) << c.kind;
    }
}

TEST_F(TableGridDisplayTest, WindowFitsItsGrid) {
    TTableGrid grid;
    grid.SetCounts(11, 3);  // header + 10 rows, header column + 2 columns
    ApplyTableFontSizes(grid, ParametricTableKind, 7, 12);
    // Room for everything: the window shrinks to the grid, no scroll bars.
    TGridFit all = FitTableWindow(grid, 2000, 2000, 17, 17);
    EXPECT_EQ(all.ClientWidth, grid.TotalWidth());
    EXPECT_EQ(all.ClientHeight, grid.HeaderRowHeight + 10 * (grid.DefaultRowHeight + 1) + 1);
    EXPECT_FALSE(all.HorizontalBar);
    EXPECT_FALSE(all.VerticalBar);
    // Too few rows fit: a vertical bar, all columns still shown.
    TGridFit tall = FitTableWindow(grid, 2000, 150, 17, 17);
    EXPECT_TRUE(tall.VerticalBar);
    EXPECT_FALSE(tall.HorizontalBar);
    EXPECT_LT(tall.ClientHeight, all.ClientHeight);
    EXPECT_EQ(tall.ClientWidth, grid.TotalWidth() + 17);
    // Too narrow: whole columns only and a horizontal bar.
    TGridFit narrow = FitTableWindow(grid, 100 + grid.ColWidth(0), 2000, 17, 17);
    EXPECT_TRUE(narrow.HorizontalBar);
    EXPECT_EQ(narrow.ClientWidth, grid.ColWidth(0) + 1 + grid.ColWidth(1) + 1);
    // A grid of 100,000 rows sums without overflow.
    grid.SetCounts(100001, 11);
    EXPECT_EQ(grid.TotalHeight(), grid.HeaderRowHeight + 1 + int64_t{100000} * (grid.DefaultRowHeight + 1));
}

TEST_F(TableGridDisplayTest, AWidenedColumnShowsWholeInTheWindowOrScrolledToTheRight) {
    // Header column 77 pixels and three columns of 91 (characters 7 wide); each
    // column takes its width + 1. Column 3 widened for a longer number.
    struct Case {
        int32_t widened, room;
        int32_t clientWidth;  // of the window fitted to the grid
        bool bar;
        int32_t lastLeft;     // the first column shown scrolled right
    };
    const Case cases[] = {
        {91, 2000, 78 + 3 * 92, false, 1},
        {160, 2000, 78 + 2 * 92 + 161, false, 1},         // the window grows by 69
        {160, 400, 78 + 2 * 92, true, 3},                 // 423 > 400: column 3 by scrolling
        {200, 300, 78 + 201, true, 3},                    // as wide as the header and column 3
        {300, 250, 250, true, 3},                         // wider than the room: all the room
    };
    for (const Case& c : cases) {
        TTableGrid grid;
        grid.SetCounts(4, 4);
        ApplyTableFontSizes(grid, ParametricTableKind, 7, 12);
        grid.SetColWidth(3, c.widened);
        const TGridFit fit = FitTableWindow(grid, c.room, 2000, 17, 17);
        EXPECT_EQ(fit.ClientWidth, c.clientWidth) << c.widened << " in " << c.room;
        EXPECT_EQ(fit.HorizontalBar, c.bar) << c.widened << " in " << c.room;
        const int32_t shown = fit.ClientWidth - (fit.VerticalBar ? 17 : 0);
        EXPECT_EQ(grid.LastLeftCol(shown), c.lastLeft) << c.widened << " in " << c.room;
        // Scrolled that far, column 3 ends within the client, unless it is wider.
        grid.LeftCol = c.lastLeft;
        const TCellRect r = grid.CellRect(3, 1);
        if (c.widened + 78 <= shown) {
            EXPECT_LE(r.Right, shown) << c.widened << " in " << c.room;
        }
    }
}

TEST_F(TableGridDisplayTest, RowLabelsByKind) {
    TTableForm* p = Parametric(3, true);
    EXPECT_EQ(RowLabel(*p, 3), "Run 3");
    EXPECT_EQ(RowLabel(*p, 4), "Sum");
    TableRows[LookupTableKind] = 2;
    TableCols[LookupTableKind] = 1;
    TTableForm* l = KeepTableForm(TTableForm::Create(LookupTableKind));
    EXPECT_EQ(RowLabel(*l, 2), "Row 2");
    TableRows[ArraysTableKind] = 6;
    TableCols[ArraysTableKind] = 1;
    TTableForm* a = KeepTableForm(TTableForm::Create(ArraysTableKind));
    a->ArraysFirstRow = 0;
    EXPECT_EQ(RowLabel(*a, 1), "[0]");
    EXPECT_EQ(RowLabel(*a, 6), "[5]");
}

TEST_F(TableGridDisplayTest, CellStylesColoursBordersAndSumRow) {
    Preferences.TextStyles[4] = 1;  // entered: blue
    Preferences.TextStyles[5] = 2;  // calculated: red
    Preferences.TextStyles[6] = 2;  // entered bold
    Preferences.TextStyles[7] = 1;  // calculated italic
    TTableForm* p = Parametric(3, true);
    p->SetmyCell(ParametricTableKind, 1, 1, 2.5L, 1);
    p->SetmyCell(-1, 1, 2, 7.0L, 0);
    p->FillSumAvg(1);
    TCellLook entered = DataCellLook(*p, 1, 1);
    EXPECT_EQ(entered.Text, "2.5");
    EXPECT_EQ(entered.Style, TCellStyle::Bold);
    EXPECT_EQ(entered.TextRGB, ColorIndexToRGB(1));
    TCellLook calculated = DataCellLook(*p, 1, 2);
    EXPECT_EQ(calculated.Style, TCellStyle::Italic);
    EXPECT_EQ(calculated.TextRGB, ColorIndexToRGB(2));
    TCellLook sum = DataCellLook(*p, 4, 1);
    EXPECT_EQ(sum.TextRGB, RGBBlack);
    EXPECT_EQ(sum.Style, TCellStyle::Italic);
    // A column colour outside 0..7 is drawn white and set back to 0.
    p->FindColumn(2)->ColorIndex = 9;
    EXPECT_EQ(DataCellLook(*p, 2, 2).Background, RGBWhite);
    EXPECT_EQ(p->FindColumn(2)->ColorIndex, 0);
    // A row colour wins over the column's; -1 gives the column's back.
    p->FindColumn(1)->ColorIndex = 3;
    EXPECT_EQ(DataCellLook(*p, 2, 1).Background, TableColors[3]);
    p->RowInfo[1].ColorIndex = 6;
    EXPECT_EQ(DataCellLook(*p, 2, 1).Background, TableColors[6]);
    p->RowInfo[1].ColorIndex = -1;
    EXPECT_EQ(DataCellLook(*p, 2, 1).Background, TableColors[3]);
    p->RowInfo[2].Border = 1;
    EXPECT_TRUE(DataCellLook(*p, 3, 2).Border);
    EXPECT_FALSE(DataCellLook(*p, 2, 2).Border);
}

TEST_F(TableGridDisplayTest, HeadersShowNamesUnitsAndTheAlterIcon) {
    TTableForm* p = Parametric(2, false);
    THeaderLook x = ColumnHeaderLook(*p, 1);
    EXPECT_EQ(x.Name, "X");
    EXPECT_EQ(x.Units, "[m/s^2]");
    EXPECT_TRUE(x.AlterIcon);
    EXPECT_EQ(ColumnHeaderLook(*p, 2).Units, "");
    TableRows[ArraysTableKind] = 2;
    TableCols[ArraysTableKind] = 2;
    TTableForm* a = KeepTableForm(TTableForm::Create(ArraysTableKind));
    a->FindColumn(1)->Name = "T[i]\r[C]";
    a->FindColumn(2)->Name = "P[i]\rkPa";
    EXPECT_EQ(ColumnHeaderLook(*a, 1).Name, "T[i]");
    EXPECT_EQ(ColumnHeaderLook(*a, 1).Units, "[C]");
    EXPECT_EQ(ColumnHeaderLook(*a, 2).Units, "kPa");
    EXPECT_FALSE(ColumnHeaderLook(*a, 1).AlterIcon);
}

// The Arrays and Integral tables hold what a calculation wrote: their cells are drawn
// as calculated, whatever the table stores as entered, and their read-only headers
// offer no Alter Values. The Lookup table holds the user's data: entered.
TEST_F(TableGridDisplayTest, ResultTablesDrawCalculatedCellsWithoutAlterValues) {
    Preferences.TextStyles[4] = 1;  // entered: blue
    Preferences.TextStyles[5] = 2;  // calculated: red
    Preferences.TextStyles[6] = 2;  // entered bold
    Preferences.TextStyles[7] = 0;  // calculated plain
    struct Case {
        int32_t kind;
        bool entered;
    };
    for (const Case c : {Case{ArraysTableKind, false}, Case{IntegralTableKind, false}, Case{LookupTableKind, true}}) {
        TableRows[static_cast<std::size_t>(c.kind)] = 2;
        TableCols[static_cast<std::size_t>(c.kind)] = 1;
        TTableForm* t = KeepTableForm(TTableForm::Create(c.kind));
        ASSERT_NE(t, nullptr) << c.kind;
        t->FindColumn(1)->VarIndex = x_;
        t->SetmyCell(c.kind, 1, 1, 4.5L, c.kind == LookupTableKind ? 1 : 0);
        const TCellLook look = DataCellLook(*t, 1, 1);
        EXPECT_EQ(look.Text, "4.5") << c.kind;
        EXPECT_EQ(look.Entered, c.entered) << c.kind;
        EXPECT_EQ(look.Style, c.entered ? TCellStyle::Bold : TCellStyle::Plain) << c.kind;
        EXPECT_EQ(look.TextRGB, ColorIndexToRGB(c.entered ? 1 : 2)) << c.kind;
        EXPECT_EQ(ColumnHeaderLook(*t, 1).AlterIcon, c.entered) << c.kind;
    }
}

TEST_F(TableGridDisplayTest, NameRendererRuns) {
    using L = TNameLevel;
    struct Case {
        std::string name;
        std::vector<TNameRun> runs;
        TNameAccent accent;
    };
    const char comma = ',';
    const std::vector<Case> cases = {
        {"T[3]", {{"T"}, {"3", L::Lowered, false, true}}, TNameAccent::None},
        {"X_1_2", {{"X"}, {"1", L::Lowered, false, true}, {std::string(1, comma), L::Lowered, false, true}, {"2", L::Lowered, false, true}},
         TNameAccent::None},
        {"ALPHA", {{"a", L::Base, true}}, TNameAccent::None},
        {"OMEGA_2", {{"W", L::Base, true}, {"2", L::Lowered, false, true}}, TNameAccent::None},
        {"DELTAT", {{"D", L::Base, true}, {"T"}}, TNameAccent::None},
        {"T_BAR", {{"T"}}, TNameAccent::Bar},
        {"V_DOT_1", {{"V"}, {"1", L::Lowered, false, true}}, TNameAccent::Dot},
        {"h_DELTA", {{"h"}, {"D", L::Lowered, true, true}}, TNameAccent::None},
        {"Q|2", {{"Q"}, {"2", L::Raised}}, TNameAccent::None},
    };
    for (const Case& c : cases) {
        const TNameLayout layout = NameDisplayRuns(c.name);
        EXPECT_EQ(layout.Runs, c.runs) << c.name;
        EXPECT_EQ(layout.Accent, c.accent) << c.name;
    }
    Preferences.ShowSubscripts = 0;
    EXPECT_EQ(NameDisplayRuns("T_1").Runs, (std::vector<TNameRun>{{"T_1"}}));
}

TEST_F(TableGridDisplayTest, HeaderUnitsRaiseTheirPowers) {
    using L = TScriptLevel;
    EXPECT_EQ(UnitsRuns("[m/s^2]"), (std::vector<TScriptRun>{{"[m/s", L::Base}, {"2", L::Raised}, {"]", L::Base}}));
    EXPECT_EQ(UnitsRuns("W/m^2-K"), (std::vector<TScriptRun>{{"W/m", L::Base}, {"2", L::Raised}, {"-K", L::Base}}));
}

TEST_F(TableGridDisplayTest, RunMarkerAndAlterIconAreas) {
    const TRunMarker marker = RunMarkerShape(TCellRect{0, 0, 77, 46});
    EXPECT_EQ(marker.Corners[0], (TPoint{34, 10}));
    EXPECT_EQ(marker.Corners[1], (TPoint{34, 24}));
    EXPECT_EQ(marker.Corners[2], (TPoint{41, 17}));
    EXPECT_EQ(marker.Rect, (TIntRect{34, 10, 42, 25}));
    EXPECT_EQ(RunRangeText(1, 10), "1..10");
    const TCellRect header{100, 0, 191, 46};
    EXPECT_TRUE(OnAlterIcon(header, 180, 5));
    EXPECT_FALSE(OnAlterIcon(header, 170, 5));
    EXPECT_FALSE(OnAlterIcon(header, 180, 20));
}

}  // namespace
}  // namespace qel
