/*
 * Prints a table window or a lookup file as strips of columns that fit the page width, one strip
 * after another down the pages. PrintTable and PrintLookupFile first copy their source into a
 * PrintGrid of finished text, styles and colours, and PrintStrips then measures and draws it
 * without knowing where it came from. Measuring and drawing share one canvas whose font changes
 * with each call, so each helper selects its font before using it.
 */
#include "tables/TablePrint.h"

#include <algorithm>
#include <cmath>
#include "core/base/DrawingHelpers.h"
#include "core/model/TableWindows.h"
#include "core/settings/Settings.h"
#include "core/text/NumberFormat.h"
#include "core/text/StringPool.h"
#include "windows/NameDisplayRuns.h"
#include "tables/TableCellDisplay.h"
#include "windows/print/PrintFonts.h"
#include "windows/UnitsRuns.h"
#include "windows/print/PrintJob.h"
#include "windows/print/PrintText.h"

namespace qel {

namespace {

struct PrintCell {
    std::string Text;
    TCellStyle Style = TCellStyle::Plain;
    uint32_t Color = RGBBlack;
};

struct PrintRow {
    std::string Label;
    bool BoldLabel = false;
    bool Border = false;
    std::vector<PrintCell> Cells;
};

// A table or lookup file as the strips print it.
struct PrintGrid {
    std::string Title;
    // The two lists run in parallel: PrintStrips takes the column count from Names and reads Units
    // at the same index.
    std::vector<std::string> Names, Units;
    // When false, the strip header leaves out its units line.
    bool AnyUnits = true;
    std::vector<PrintRow> Rows;
    int32_t RowCount = 0;  // for the label column's width
};

// The table font: the print font preference's face at its size less 2 points.
platform::PrintFontDesc TableFont(const TPrintJob& job, TCellStyle style) {
    static const char* const faces[] = {nullptr, "Arial", "Times New Roman", "Courier New", "Symbol", "MS Sans Serif",
                                        "Century SchoolBook", "Bookman Old Style"};
    int32_t points = 10;
    switch (Preferences.PrintFontSize) {
        case 1: points = 9; break;
        case 3: points = 11; break;
        case 4: points = 12; break;
        case 5: points = 14; break;
        case 6: points = 16; break;
        default: points = 10; break;
    }
    platform::PrintFontDesc font = job.PrintFonts[pfNormal];
    // Preferences outside 1 to 7 keep the face of the job's normal font, so the null entry at
    // index 0 is not read.
    if (Preferences.PrintFont >= 1 && Preferences.PrintFont <= 7) font.Face = faces[Preferences.PrintFont];
    // Points become device dots at 72 points to the inch: a 10 point preference at 600 dots per
    // inch gives 600 * 8 / 72 = 66.
    font.Height = job.PrintDotsPerInch * (points - 2) / 72;
    font.Bold = style == TCellStyle::Bold;
    font.Italic = style == TCellStyle::Italic;
    return font;
}

// Measures in the same font that Put draws with for this style, and leaves that font selected on
// the canvas.
int32_t Width(TPrintJob& job, const std::string& text, TCellStyle style = TCellStyle::Plain) {
    job.PrintCanvas->SetFont(TableFont(job, style));
    return job.PrintCanvas->TextWidth(text);
}

void Put(TPrintJob& job, int32_t x, const std::string& text, TCellStyle style, uint32_t color = RGBBlack) {
    job.PrintCanvas->SetFont(TableFont(job, style));
    job.PrintCanvas->SetColor(color);
    job.PrintCanvas->DrawText(x, job.PrintLineY(), text);
}

// A heading as the table window draws it (with subscripts shown): the name's runs
// from NameDisplayRuns, the units' from UnitsRuns, raised and lowered runs smaller.
struct HeadingRun {
    std::string Text;
    int32_t Shift = 0;  // pixels down from the line's top
    platform::PrintFontDesc Font;
};

struct Heading {
    std::vector<HeadingRun> Runs;
    TNameAccent Accent = TNameAccent::None;
    // Width of the first run, filled in by PutHeading and used to place the accent.
    int32_t BaseWidth = 0;
};

platform::PrintFontDesc SmallerTableFont(const TPrintJob& job) {
    platform::PrintFontDesc font = TableFont(job, TCellStyle::Plain);
    // Two points smaller than the table font, in dots: at 600 dots per inch 66 becomes 66 - 16 =
    // 50.
    font.Height -= job.PrintDotsPerInch * 2 / 72;
    return font;
}

Heading NameHeading(const TPrintJob& job, const std::string& name) {
    Heading heading;
    const TNameLayout layout = NameDisplayRuns(name);
    heading.Accent = layout.Accent;
    for (const TNameRun& run : layout.Runs) {
        HeadingRun out{run.Text, 0, run.Small ? SmallerTableFont(job) : TableFont(job, TCellStyle::Plain)};
        // The face is replaced after the size is chosen, so a small symbol run stays small.
        if (run.Symbol) out.Font.Face = "Symbol";
        if (run.Level == TNameLevel::Lowered) out.Shift = job.PrintLineHeight / 3;
        if (run.Level == TNameLevel::Raised) out.Shift = -job.PrintLineHeight / 3;
        heading.Runs.push_back(out);
    }
    return heading;
}

Heading UnitsHeading(const TPrintJob& job, const std::string& units) {
    Heading heading;
    // With subscripts turned off the whole units text becomes a single run.
    const std::vector<TScriptRun> runs = Preferences.ShowSubscripts ? UnitsRuns(units) : std::vector<TScriptRun>{{units}};
    for (const TScriptRun& run : runs) {
        if (run.Level == TScriptLevel::Base) heading.Runs.push_back({run.Text, 0, TableFont(job, TCellStyle::Plain)});
        else heading.Runs.push_back({run.Text, run.Level == TScriptLevel::Raised ? -job.PrintScaled(2) : job.PrintScaled(6), SmallerTableFont(job)});
    }
    return heading;
}

// The heading's width; drawn at x on the current line when draw is set.
int32_t PutHeading(TPrintJob& job, int32_t x, Heading& heading, bool draw) {
    int32_t width = 0;
    job.PrintCanvas->SetColor(RGBBlack);
    for (std::size_t k = 0; k < heading.Runs.size(); ++k) {
        const HeadingRun& run = heading.Runs[k];
        job.PrintCanvas->SetFont(run.Font);
        if (draw) job.PrintCanvas->DrawText(x + width, job.PrintLineY() + run.Shift, run.Text);
        // The width grows whether or not anything is drawn, so a measuring pass gives the same
        // result as the drawing pass that follows it.
        width += job.PrintCanvas->TextWidth(run.Text);
        if (k == 0) heading.BaseWidth = width;
    }
    // An empty heading has a base width of 0, which also keeps front() from being called on an
    // empty list.
    if (draw && heading.Accent != TNameAccent::None && heading.BaseWidth > 0) {
        // Over the base, as on the screen, measured in the base's font.
        job.PrintCanvas->SetFont(heading.Runs.front().Font);
        PrintNameAccent(job, heading.Accent, x, heading.BaseWidth, PrintAccentY(job, job.PrintLineY() + heading.Runs.front().Shift));
    }
    return width;
}

// Lays out the columns in strips and prints all rows under one strip before starting the next.
// Widths are measured once for the whole grid, so a column is as wide as its widest heading or
// cell on whatever page it lands.
void PrintStrips(TPrintJob& job, const PrintGrid& grid) {
    const int32_t gap = 4 * job.PrintCharWidth;
    const std::size_t n = grid.Names.size();
    std::vector<int32_t> widths(n, 0);
    std::vector<Heading> names, units;
    for (std::size_t c = 0; c < n; ++c) {
        names.push_back(NameHeading(job, grid.Names[c]));
        units.push_back(UnitsHeading(job, grid.Units[c]));
        widths[c] = std::max(PutHeading(job, 0, names[c], false), PutHeading(job, 0, units[c], false));
        for (const PrintRow& row : grid.Rows)
            if (c < row.Cells.size()) widths[c] = std::max(widths[c], Width(job, row.Cells[c].Text + " ", row.Cells[c].Style));
    }
    const int32_t digits = grid.RowCount < 10 ? 1 : grid.RowCount < 100 ? 2 : grid.RowCount < 1000 ? 3 : 4;
    // The label column is sized from the row count and not from the labels themselves: 25 rows
    // reserve the width of "Run 99" plus two gaps.
    const int32_t labelWidth = Width(job, "Run " + std::string(static_cast<std::size_t>(digits), '9')) + 2 * gap;
    const int32_t room = job.PrintPageWidth - job.PrintLeftMargin - job.PrintRightMargin - labelWidth;
    const int32_t ruleX = job.PrintLeftMargin + labelWidth - gap / 2;
    for (std::size_t first = 0; first < n && !job.PrintStopped();) {
        // As many consecutive columns as fit, at least one.
        std::size_t last = first;
        // The first column is taken without a test, so a column wider than the room still prints
        // and the loop moves on. With a room of 100, a gap of 10 and widths 30, 40 and 30, the
        // sums are 40 and 90; the third would make 130 and opens the next strip.
        int32_t used = widths[first] + gap;
        while (last + 1 < n && used + widths[last + 1] + gap <= room) used += widths[++last] + gap;
        std::vector<int32_t> rights;
        int32_t x = job.PrintLeftMargin + labelWidth;
        // Stores the running right edge of each column, gap included. Text is aligned half a gap
        // to the left of that edge.
        for (std::size_t c = first; c <= last; ++c) rights.push_back(x += widths[c] + gap);
        const int32_t stripRight = rights.back();
        // Advances before each line it writes and ends on the last heading line with a rule
        // beneath it, so a row must advance once more before it draws.
        auto header = [&] {
            job.AdvancePrintLines(1);
            Put(job, job.PrintLeftMargin, grid.Title, TCellStyle::Bold);
            job.AdvancePrintLines(1);
            for (std::size_t c = first; c <= last; ++c)
                PutHeading(job, rights[c - first] - PutHeading(job, 0, names[c], false) - gap / 2, names[c], true);
            if (grid.AnyUnits) {
                job.AdvancePrintLines(1);
                for (std::size_t c = first; c <= last; ++c)
                    PutHeading(job, rights[c - first] - PutHeading(job, 0, units[c], false) - gap / 2, units[c], true);
            }
            const int32_t ruleY = job.PrintLineY() + job.PrintLineHeight;
            job.PrintCanvas->SetColor(RGBBlack);
            job.PrintCanvas->DrawLine(job.PrintLeftMargin, ruleY, stripRight, ruleY);
        };
        header();
        for (const PrintRow& row : grid.Rows) {
            if (job.PrintStopped()) break;
            // Advancing may start a new page, which shows as a changed page number.
            const int32_t page = job.PrintPageNumber;
            job.AdvancePrintLines(1);
            if (job.PrintPageNumber != page) {
                // A new page: the strip's header again above the row.
                header();
                job.AdvancePrintLines(1);
            }
            Put(job, job.PrintLeftMargin, row.Label, row.BoldLabel ? TCellStyle::Bold : TCellStyle::Plain);
            // A row with fewer cells than the grid has columns leaves the rest blank.
            for (std::size_t c = first; c <= last && c < row.Cells.size(); ++c) {
                const PrintCell& cell = row.Cells[c];
                const std::string text = cell.Text + " ";
                // The cell is drawn with a trailing space, and adding that space's width back lets
                // the visible text end half a gap before the column edge. With an edge at 500, a
                // gap of 40, text and space 110 wide and the space 10, it starts at 500 - 110 - 20
                // + 10 = 380 and the text ends at 480.
                Put(job, rights[c - first] - Width(job, text, cell.Style) - gap / 2 + Width(job, " ", cell.Style), text, cell.Style,
                    cell.Color);
            }
            const int32_t top = job.PrintLineY(), bottom = top + job.PrintLineHeight;
            job.PrintCanvas->SetColor(RGBBlack);
            // Each row draws its own piece of the vertical rule, one line high, so the pieces join
            // down the page.
            job.PrintCanvas->DrawLine(ruleX, top, ruleX, bottom);
            if (row.Border) job.PrintCanvas->DrawLine(job.PrintLeftMargin, bottom, stripRight, bottom);
        }
        first = last + 1;
    }
    job.PrintCanvas->SetColor(RGBBlack);
    // Puts the job back on its normal font, since the helpers left a table font selected.
    job.SelectPrintFont(pfNormal);
}

std::string Cut(std::string text) {
    if (text.size() > PrintedCellLimit) text.resize(PrintedCellLimit);
    return text;
}

}  // namespace

const char* TablePrintTitle(int32_t kind) {
    switch (kind) {
        case ParametricTableKind: return "Parametric";
        case LookupTableKind: return "Lookup";
        case ArraysTableKind: return "Arrays";
        default: return "Integral";
    }
}

// Prints the whole table, or the selected cells when a selection is given.
void PrintTable(TPrintJob& job, TTableForm& table, const TGridRect* selection) {
    if (!job.PrintCanvas) return;
    const int32_t dataRows = table.GridRows() - 1;  // the sum row included
    const int32_t cols = table.GridCols() - 1;
    int32_t left = 1, right = cols, top = 1, bottom = dataRows;
    if (selection) {
        // The selection may reach beyond the grid or into the headers, so it is clipped to the
        // data cells. If nothing is left between left and right, Names stays empty and no strip is
        // printed.
        left = std::max(1, selection->Left), right = std::min(cols, selection->Right);
        top = std::max(1, selection->Top), bottom = std::min(dataRows, selection->Bottom);
    }
    PrintGrid grid;
    grid.Title = TablePrintTitle(table.Kind());
    // The count covers the whole table even for a selection, because the row labels keep their
    // numbers and may need the full width.
    grid.RowCount = dataRows;
    const bool parametric = table.Kind() == ParametricTableKind;
    for (int32_t c = left; c <= right; ++c) {
        const THeaderLook look = ColumnHeaderLook(table, c);
        grid.Names.push_back(look.Name);
        grid.Units.push_back(look.Units);
    }
    for (int32_t r = top; r <= bottom; ++r) {
        PrintRow row;
        row.Label = RowLabel(table, r);
        const bool sum = IsSumRow(table, r);
        row.BoldLabel = sum;
        for (int32_t c = left; c <= right; ++c) {
            const TCellLook look = DataCellLook(table, r, c);
            PrintCell cell;
            cell.Text = Cut(look.Text);
            if (parametric) {
                // Entered and calculated cells in their printed styles (0 plain, 1 bold, 2 italic).
                const int16_t printed = Preferences.PrintTableStyles[look.Entered ? 0 : 1];
                cell.Style = printed == 1 ? TCellStyle::Bold : printed == 2 ? TCellStyle::Italic : TCellStyle::Plain;
                if (Preferences.PrintInColor) cell.Color = ColorIndexToRGB(Preferences.TextStyles[look.Entered ? 4 : 5]);
            }
            // Applied after the Parametric styles so that the sum row is bold whatever the
            // preferences say.
            if (sum) cell.Style = TCellStyle::Bold;
            // One cell that asks for a border is enough to rule off the whole row.
            row.Border = row.Border || look.Border;
            row.Cells.push_back(cell);
        }
        grid.Rows.push_back(std::move(row));
    }
    if (table.Kind() == LookupTableKind && LookupFiles != nullptr) {
        job.AdvancePrintLines(1);
        Put(job, job.PrintLeftMargin, LookupFileName.empty() ? "LookupWindow" : "LookupWindow: " + LookupFileName,
            TCellStyle::Plain);
    }
    if (!grid.Names.empty()) PrintStrips(job, grid);
}

// Prints a lookup file straight from its column list, in plain style and black, with a line naming
// the file above the strips.
void PrintLookupFile(TPrintJob& job, const TLookupFile& file) {
    if (!job.PrintCanvas) return;
    job.AdvancePrintLines(1);
    Put(job, job.PrintLeftMargin, "Lookup File: " + file.FileName, TCellStyle::Plain);
    PrintGrid grid;
    grid.Title = "Lookup File";
    grid.RowCount = file.Rows;
    // Starts false and turns true at the first column that has units, so a file without units
    // prints no empty units line.
    grid.AnyUnits = false;
    std::vector<const TLookupColumn*> columns;
    for (const TLookupColumn* c = file.Columns; c; c = c->Next) {
        // The columns form a linked list but the rows are printed across them, so the pointers are
        // gathered once and reused for each row.
        columns.push_back(c);
        grid.Names.push_back(c->Name);
        grid.Units.push_back(c->Units.empty() ? std::string() : "[" + c->Units + "]");
        grid.AnyUnits = grid.AnyUnits || !c->Units.empty();
    }
    for (int32_t r = 0; r < file.Rows; ++r) {
        PrintRow row;
        row.Label = "Row " + std::to_string(r + 1);
        for (const TLookupColumn* c : columns) {
            PrintCell cell;
            // A column with fewer values than the file has rows is filled out with blanks.
            const Extended v = static_cast<std::size_t>(r) < c->Values.size() ? c->Values[static_cast<std::size_t>(r)]
                                                                               : BlankValue;
            // A blank leaves the text empty. In a string column the number is an index into the
            // string pool, not a value to format.
            if (v != BlankValue)
                cell.Text = Cut(c->IsString ? GetPooledString(static_cast<int32_t>(v)) : FormatNumber(v, c->Format));
            row.Cells.push_back(cell);
        }
        grid.Rows.push_back(std::move(row));
    }
    if (!grid.Names.empty()) PrintStrips(job, grid);
}

}  // namespace qel
