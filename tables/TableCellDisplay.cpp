/*
 * Works out the text, colours, style and icons that a table window shows and leaves the drawing to
 * its caller. Data cells and column headers start from a column found by number, and a number
 * without a column gives the default look. The same sum row test decides the label and the colours
 * of a row, so the two agree. Asking for a look can also write: a data cell may reset its column's
 * colour index, and a Parametric header updates ParametricColumnVars.
 */
#include "tables/TableCellDisplay.h"

#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/settings/Settings.h"
#include "core/units/UnitCheckStack.h"

namespace qel {

namespace {

TCellStyle StyleOf(int16_t code) {
    if (code == 1) return TCellStyle::Italic;
    if (code == 2) return TCellStyle::Bold;
    return TCellStyle::Plain;
}

// Null while there is no main module, so callers test the result before they read a name or units.
const TVariableRecord* MainVariable(int32_t index) { return MainModule ? VariableAt(MainModule, index) : nullptr; }

// The Arrays and Integral tables hold only what a calculation wrote: nobody types
// into them, so their cells are drawn as calculated and offer no Alter Values.
bool HoldsOnlyResults(int32_t kind) { return kind == ArraysTableKind || kind == IntegralTableKind; }

}  // namespace

bool IsSumRow(const TTableForm& table, int32_t row) {
    // Grid row 0 is the header: ten runs and a sum row make 12 grid rows, and the sum is row 11.
    return table.Kind() == ParametricTableKind && table.HasSumRow && row == table.GridRows() - 1;
}

TCellLook DataCellLook(TTableForm& table, int32_t row, int32_t col) {
    TCellLook look;
    TTableColumn* c = table.FindColumn(col);
    if (!c) return look;
    uint8_t entered = 0;
    table.GetMyCell(row, col, c->IsString ? CellWantsString : CellWantsNumber, &look.Text, &entered);
    look.Entered = entered != 0 && !HoldsOnlyResults(table.Kind());
    const bool sum = IsSumRow(table, row);
    // A sum takes the calculated style and black text even if its cell is flagged as entered.
    look.Style = StyleOf(Preferences.TextStyles[look.Entered && !sum ? 6 : 7]);
    look.TextRGB = sum ? RGBBlack : ColorIndexToRGB(Preferences.TextStyles[look.Entered ? 4 : 5]);
    if (c->ColorIndex < 0 || c->ColorIndex > 7) c->ColorIndex = 0;
    look.Background = TableColors[static_cast<std::size_t>(c->ColorIndex)];
    // A row's colour wins over its column's; an index outside 0..7 leaves the column's colour
    // showing. RowInfo counts from 0, so row 1 reads RowInfo[0].
    if (row >= 1 && static_cast<std::size_t>(row) <= table.RowInfo.size()) {
        const TTableRowInfo& info = table.RowInfo[static_cast<std::size_t>(row) - 1];
        if (info.ColorIndex >= 0 && info.ColorIndex <= 7) look.Background = TableColors[static_cast<std::size_t>(info.ColorIndex)];
        look.Border = info.Border != 0;
    }
    return look;
}

std::string RowLabel(const TTableForm& table, int32_t row) {
    switch (table.Kind()) {
        case ParametricTableKind: return IsSumRow(table, row) ? "Sum" : "Run " + std::to_string(row);
        // With ArraysFirstRow 0, row 1 is labelled "[0]". The sum is formed in 64 bits so that it
        // cannot overflow.
        case ArraysTableKind: return "[" + std::to_string(static_cast<int64_t>(row) + table.ArraysFirstRow - 1) + "]";
        default: return "Row " + std::to_string(row);
    }
}

THeaderLook ColumnHeaderLook(TTableForm& table, int32_t col) {
    THeaderLook look;
    const TTableColumn* c = table.FindColumn(col);
    if (!c) return look;
    const int32_t kind = table.Kind();
    std::string units;
    if (kind == ParametricTableKind || kind == IntegralTableKind) {
        const TVariableRecord* v = MainVariable(c->VarIndex);
        look.Name = v ? v->Name : c->Name;
        units = v ? StringVariableText(v->Units) : std::string();
        if (!units.empty()) units = "[" + units + "]";
        if (kind == ParametricTableKind) {
            if (ParametricColumnVars.size() < static_cast<std::size_t>(col)) ParametricColumnVars.resize(static_cast<std::size_t>(col));
            ParametricColumnVars[static_cast<std::size_t>(col) - 1] = static_cast<int16_t>(c->VarIndex);
        }
    } else {
        // Lookup and Arrays titles hold name and units in one string split at a CR: "Speed\r[m/s]"
        // gives "Speed" and "[m/s]". Without a CR the whole title is the name.
        const std::size_t cr = c->Name.find('\r');
        look.Name = c->Name.substr(0, cr);
        if (cr != std::string::npos) {
            units = c->Name.substr(cr + 1);
            if (!units.empty() && units.front() == '[') {
                std::string inner = units.size() >= 2 ? units.substr(1, units.size() - 2) : std::string();
                units = "[" + StringVariableText(inner) + "]";
            }
        }
    }
    look.Units = units;
    look.AlterIcon = !HoldsOnlyResults(kind) && !table.StrVarType(col);
    return look;
}

bool OnAlterIcon(const TCellRect& header, int32_t x, int32_t y) {
    return x >= header.Right - 15 && x <= header.Right && y >= header.Top && y <= header.Top + 12;
}

TRunMarker RunMarkerShape(const TCellRect& corner) {
    TRunMarker m;
    // Centres a marker 8 pixels wide: a cell from 0 to 40 gives x = 16. The hit rectangle ends one
    // pixel past the farthest corners, at 24 against 23.
    const int32_t x = corner.Left + (corner.Right - corner.Left - 8) / 2;
    m.Corners = {TPoint{x, corner.Top + 10}, TPoint{x, corner.Top + 24}, TPoint{x + 7, corner.Top + 17}};
    m.Rect = {x, corner.Top + 10, x + 8, corner.Top + 25};
    return m;
}

std::string RunRangeText(int32_t first, int32_t last) { return std::to_string(first) + ".." + std::to_string(last); }

}  // namespace qel
