/*
 * Turns the dialog's text entries into a rewritten stretch of one table column. The constructor
 * commits the pending edit and proposes texts from the selection and the cells. The caller may
 * then change the public texts and ClearValues, or call SetMode, which replaces SecondText. Apply
 * parses the texts afresh and writes cells only once the entries it needs have passed. Between
 * calls only the table reference and the column's number are kept, so the table must outlive the
 * object and the column is looked up again at each use.
 */
#include "tables/ColumnAlterDialogModel.h"

#include <algorithm>
#include "core/base/MacroRecorder.h"
#include "core/base/ModelEvents.h"
#include "core/base/RunState.h"
#include "core/text/NumberFormat.h"
#include "core/text/TextNumbers.h"

namespace qel {

namespace {

// Spaces are dropped wherever they stand, so "1 0" reads as 10. The text is parsed as a real
// number first, which refuses "3.5" because 3.5 differs from its truncated 3, and only then as an
// integer. Callers check the range themselves, and use row only when the result is true.
bool ReadRow(const std::string& text, int32_t& row) {
    bool ok = false;
    int32_t value = 0;
    std::string cleaned = text;
    cleaned.erase(std::remove(cleaned.begin(), cleaned.end(), ' '), cleaned.end());
    Extended number = 0;
    int32_t errorPos = 0;
    ParseExtended(cleaned, number, errorPos);
    // A row is a whole number.
    if (cleaned.empty() || errorPos != 0 || number != static_cast<Extended>(static_cast<int64_t>(number))) return false;
    ParseIntegerText(cleaned, value, ok);
    row = value;
    return ok;
}

// Spaces are removed as in ReadRow. Blank text is refused before parsing, so an empty entry never
// counts as zero.
bool ReadValue(const std::string& text, Extended& value) {
    std::string cleaned = text;
    cleaned.erase(std::remove(cleaned.begin(), cleaned.end(), ' '), cleaned.end());
    int32_t errorPos = 0;
    if (cleaned.empty()) return false;
    ParseExtended(cleaned, value, errorPos);
    return errorPos == 0;
}

}  // namespace

// Both values go in as the text the user typed, not as the parsed numbers, while the rows are the
// checked integers.
std::string AlterValuesMacroLine(const std::string& variable, int32_t first, int32_t last, const std::string& firstText,
                                 TSeriesMode mode, const std::string& secondText) {
    const char* second = mode == SeriesLastValue ? "Last=" : mode == SeriesMultiplier ? "Mult=" : "Inc=";
    return "AlterValues  " + variable + "  Rows=" + std::to_string(first) + ".." + std::to_string(last) + "  First=" +
           firstText + " " + second + secondText;
}

TColumnAlterDialogModel::TColumnAlterDialogModel(TTableForm& table, int32_t column, const TGridRect& selection, bool fromIcon)
    : table_(table), column_(column) {
    if (fromIcon) table_.MakeUndo();
    table_.RegisterEdit();
    std::string name;
    table_.HeaderInfo(column, name, UnitsText);
    sumRowShown_ = table_.HasSumRow ? 1 : 0;
    // Grid row 0 is the header and the sum row, when shown, comes last: 12 grid rows with a sum
    // row give 12 - 1 - 1 = 10 as the last data row.
    const int32_t lastData = table_.GridRows() - 1 - sumRowShown_;
    const int32_t rows = std::max(TableRows[static_cast<std::size_t>(table_.Kind())], 0);
    int32_t firstRow = 1;
    lastValueRow_ = lastData;
    LastRowText = std::to_string(lastData);
    // Only a selection lying wholly in this column sets the rows. A single selected cell moves
    // just the first row, and the last stays at the end of the data; a selection of rows 3 to 6
    // proposes 3 and 6.
    if (selection.Left == column && selection.Right == column) {
        firstRow = std::max(selection.Top, 1);
        if (selection.Bottom > selection.Top) {
            LastRowText = std::to_string(selection.Bottom);
            lastValueRow_ = std::min(selection.Bottom, rows);
        }
    }
    FirstRowText = std::to_string(firstRow);
    const TTableColumn* c = table_.FindColumn(column);
    // A stored mode beyond the three known ones falls back to the last value, so the cast cannot
    // give a value outside the enum.
    mode_ = c && c->AlterMode <= SeriesMultiplier ? static_cast<TSeriesMode>(c->AlterMode) : SeriesLastValue;
    const Extended first = Cell(firstRow);
    // Cell gives BlankValue when the column is not found, so c is not null inside this block. With
    // a blank first cell both value texts stay empty.
    if (first != BlankValue) {
        table_.GetMyCell(firstRow, column, CellWantsEither, &FirstValueText);
        const Extended next = Cell(firstRow + 1);
        if (mode_ == SeriesIncrement && next != BlankValue) SecondText = FormatNumber(next - first, c->Format);
        // The factor comes from two neighbouring cells, 4 and 6 giving 1.5; a first value of 0 is
        // left out because it would be the divisor.
        if (mode_ == SeriesMultiplier && next != BlankValue && first != 0) SecondText = FormatNumber(next / first, c->Format);
        if (mode_ == SeriesLastValue) table_.GetMyCell(lastValueRow_, column, CellWantsEither, &SecondText);
    }
}

std::string TColumnAlterDialogModel::Caption() const {
    return table_.ColumnName(column_) + ":  Column " + std::to_string(column_);
}

// Rows count from 1, matching the index into Values. A row outside the table reads as blank, which
// lets the constructor ask for firstRow + 1 even when firstRow is the last one.
Extended TColumnAlterDialogModel::Cell(int32_t row) const {
    const TTableColumn* c = table_.FindColumn(column_);
    const int32_t rows = TableRows[static_cast<std::size_t>(table_.Kind())];
    if (!c || row < 1 || row > rows) return BlankValue;
    return c->Values[static_cast<std::size_t>(row)];
}

// Reads rows 1 and 2 and the table's last row, whatever rows are typed in the dialog. The text is
// empty when a cell it needs is blank, or when a factor would divide by 0.
std::string TColumnAlterDialogModel::SecondFor(TSeriesMode mode) const {
    const TTableColumn* c = table_.FindColumn(column_);
    if (!c) return {};
    const int32_t rows = TableRows[static_cast<std::size_t>(table_.Kind())];
    const Extended one = Cell(1), two = Cell(2);
    std::string text;
    switch (mode) {
        case SeriesLastValue:
            if (Cell(rows) != BlankValue) table_.GetMyCell(rows, column_, CellWantsEither, &text);
            break;
        case SeriesIncrement:
            if (one != BlankValue && two != BlankValue) text = FormatNumber(two - one, c->Format);
            break;
        case SeriesMultiplier:
            if (one != BlankValue && two != BlankValue && one != 0) text = FormatNumber(two / one, c->Format);
            break;
    }
    return text;
}

void TColumnAlterDialogModel::SetMode(TSeriesMode mode) {
    mode_ = mode;
    SecondText = SecondFor(mode);
}

TAlterEntry TColumnAlterDialogModel::Apply() {
    TTableColumn* c = table_.FindColumn(column_);
    if (!c) return TAlterEntry::Column;
    c->AlterMode = mode_;
    const int32_t gridRows = table_.GridRows();
    int32_t first = 0, last = 0;
    // The upper bound here counts the grid without its header; the sum row is kept out by the
    // check on the last row, since last may not be below first.
    if (!ReadRow(FirstRowText, first) || first < 1 || first > gridRows - 1) return TAlterEntry::FirstRow;
    if (!ReadRow(LastRowText, last) || last < first || last > gridRows - 1 - sumRowShown_) return TAlterEntry::LastRow;
    const bool parametric = table_.Kind() == ParametricTableKind;
    // Clearing needs no values, so the two value texts are not parsed and may hold anything.
    if (ClearValues) {
        for (int32_t row = first; row <= last; ++row) {
            c->Values[static_cast<std::size_t>(row)] = BlankValue;
            c->Entered[static_cast<std::size_t>(row)] = 0;
            if (parametric) table_.ClearTableRun(row);
        }
    } else {
        Extended v = 0, p = 0;
        if (!ReadValue(FirstValueText, v)) return TAlterEntry::FirstValue;
        if (!ReadValue(SecondText, p)) return TAlterEntry::SecondValue;
        // FillSeries hands over each row with its value. Rows 1 to 5 from 10 to a last value of 30
        // step by (30 - 10) / 4 = 5, giving 10, 15, 20, 25, 30. Entered becomes 1 here and 0 when
        // cells are cleared.
        FillSeries(first, last, v, p, mode_, [&](int32_t row, Extended value) {
            c->Values[static_cast<std::size_t>(row)] = value;
            c->Entered[static_cast<std::size_t>(row)] = 1;
            if (parametric) table_.ClearTableRun(row);
        });
        if (parametric && MacroRecording) {
            RecordMacroLine(AlterValuesMacroLine(c->Name, first, last, FirstValueText, mode_, SecondText));
        }
    }
    // Runs after the loop, so that the sum is formed from the new cells.
    if (parametric && table_.HasSumRow) table_.FillSumAvg(column_);
    DocumentSaved = 0;
    table_.Repaint();
    RaiseModelEvent(ModelEvent::TableCellsChanged, table_.Kind());
    return TAlterEntry::None;
}

}  // namespace qel
