/*
 * Keeps the cells of the four table kinds and the rules by which a change to one cell spreads to
 * others. Create sizes a table from the shared arrays TableRows and TableCols, so these must be
 * set first; each column vector is made two entries longer than the row count, the last entry
 * holding the Parametric sum. Typed text goes through RegisterEdit to SetmyCell, which marks it as
 * entered, clears the run's results through ClearTableRun and adjusts the sum. Changes of
 * structure must keep the column list, the shared counts and the grid counts in step, and MakeUndo
 * must run before a change that Undo is to take back.
 */
#include "tables/TableForm.h"

#include <algorithm>
#include <climits>
#include <utility>
#include "core/compiler/CharacterSets.h"
#include "core/base/MemoryBudget.h"
#include "core/base/ModelEvents.h"
#include "core/base/MacroRecorder.h"
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/model/EquationRecords.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/settings/Settings.h"
#include "core/model/LookupFiles.h"
#include "core/model/TableWindows.h"
#include "core/text/NumberFormat.h"
#include "core/text/StringPool.h"
#include "core/text/TextNumbers.h"
#include "tables/ColumnLayout.h"
#include "tables/OpenTables.h"

namespace qel {


namespace {

constexpr std::size_t CellTextMax = 255;
constexpr const char* PlusMinus = "\xB1";  // the Windows-1252 plus-minus sign

// Null when there is no main program, so callers test the result before using the variable.
TVariableRecord* MainVariable(int32_t index) { return MainModule ? VariableAt(MainModule, index) : nullptr; }

}  // namespace

int32_t TableKindToTag(int32_t tableKind) {
    switch (tableKind) {
    case 1: return 4;
    case 2: return 6;
    case 3: return 8;
    case 4: return 20;
    default: return 0;
    }
}

// Inverse of TableKindToTag: tag 20 gives kind 4. The 0 for an unknown tag lies below the first
// table kind, which makes CreateFromSection refuse such a section.
int32_t TagToTableKind(int32_t windowKind) {
    switch (windowKind) {
    case 4: return 1;
    case 6: return 2;
    case 8: return 3;
    case 20: return 4;
    default: return 0;
    }
}

bool TableStorageFits(int64_t rows, int64_t cols) {
    // The margin of 4 keeps sums such as rows + 2 and the grid's rows + 1 + sum row within
    // int32_t.
    if (rows < 0 || cols < 0 || rows > INT32_MAX - 4) return false;
    // Each column holds rows + 2 values and flags.
    const auto rowBytes = static_cast<std::uintmax_t>(cols) * (sizeof(Extended) + 1);
    // A row costs one Extended and one flag byte per column. The product is formed from unsigned
    // wide integers, so large counts are judged before any vector is sized.
    return cols == 0 || MemoryCanHold(static_cast<std::uintmax_t>(rows) + 2, rowBytes);
}

TTableForm* TableFormOf(int32_t kind) { return dynamic_cast<TTableForm*>(TableWindowOf(kind)); }

TTableForm::TTableForm(int32_t kind) : kind_(kind) {}

TTableForm::~TTableForm() {
    if (TTableView* view = View) {
        // The pointer is cleared before the view is told, so a Repaint reached from TableGone
        // finds no view to call.
        View = nullptr;
        view->TableGone();
    }
    // A table replaced by a newer one of its kind leaves the newer one's state alone.
    if (TableWindowOf(kind_) != this) return;
    // The shared state goes back to "no table of this kind". This also cleans up when Create gives
    // up after registering the form.
    TableForms[static_cast<std::size_t>(kind_)] = nullptr;
    if (kind_ == LookupTableKind) LookupFileName.clear();
    TableRows[static_cast<std::size_t>(kind_)] = NoTableRows;
    TableCols[static_cast<std::size_t>(kind_)] = 0;
}

bool TTableForm::AddColumns() {
    const auto k = static_cast<std::size_t>(kind_);
    const int32_t rows = std::max(TableRows[k], 0);
    for (int32_t i = 1; i <= TableCols[k]; ++i) {
        TTableColumn c;
        c.Number = i;
        // For 10 rows this makes 12 entries: 0 unused, 1 to 10 for the rows, and 11 for the sum of
        // a Parametric table.
        c.Values.assign(static_cast<std::size_t>(rows) + 2, BlankValue);
        // In a Parametric table flag 0 means a result that may be cleared and 1 an input of the
        // user. Cells of the other kinds count as entered from the start.
        c.Entered.assign(static_cast<std::size_t>(rows) + 2, kind_ == ParametricTableKind ? 0 : 1);
        switch (kind_) {
        case ParametricTableKind: {
            const int32_t var = static_cast<std::size_t>(i - 1) < ParametricColumnVars.size()
                                    ? ParametricColumnVars[static_cast<std::size_t>(i - 1)] : 0;
            TVariableRecord* v = MainVariable(var);
            // One column without a variable fails the whole table, as its name, format and string
            // flag all come from the variable. Create then returns nullptr.
            if (!v) {
                ThrottledBeep();
                return false;
            }
            c.VarIndex = var;
            c.Name = v->Name;
            c.Format = v->Format;
            c.IsString = v->IsString;
            break;
        }
        case LookupTableKind:
            c.Name = "Column" + std::to_string(i);
            c.Format = DefaultColumnFormat;
            // A new Lookup or Arrays column has no variable, so its number serves as its identity
            // in VarIndex.
            c.VarIndex = i;
            break;
        case ArraysTableKind:
            c.VarIndex = i;
            break;
        default:
            break;
        }
        Columns.push_back(std::move(c));
    }
    return true;
}

std::unique_ptr<TTableForm> TTableForm::Create(int32_t kind) {
    if (kind < ParametricTableKind || kind > IntegralTableKind) return nullptr;
    const auto k = static_cast<std::size_t>(kind);
    // Checked before the form exists, so a refusal leaves the registered table of this kind
    // untouched.
    if (!TableStorageFits(std::max(TableRows[k], 0), TableCols[k])) {
        ShowMessageDialog(LoadMessageText(ErrOutOfMemory), mkError, true);
        return nullptr;
    }
    std::unique_ptr<TTableForm> form(new TTableForm(kind));
    // Registration replaces an older table of this kind. That older form's destructor then sees
    // that it is no longer the registered one and leaves the shared counts alone.
    TableForms[k] = form.get();
    form->HasSumRow = kind == ParametricTableKind && Preferences.TableSumRow ? 1 : 0;
    // The grid has a header row besides the data rows: 10 runs with a sum row give 12 grid rows.
    // RowInfo gets one entry for each of them.
    form->gridRows_ = std::max(TableRows[k], 0) + 1 + form->HasSumRow;
    form->gridCols_ = TableCols[k] + 1;
    ErrorCode = 0;
    if (!form->AddColumns()) return nullptr;
    form->RowInfo.assign(static_cast<std::size_t>(form->gridRows_), TTableRowInfo{});
    return form;
}

std::unique_ptr<TTableForm> TTableForm::CreateFromSection(const TTableSection& s) {
    const int32_t kind = TagToTableKind(s.WindowKind);
    // Integral tables are not built from a section, so the upper limit here is the Arrays kind,
    // one less than in Create.
    if (kind < ParametricTableKind || kind > ArraysTableKind) return nullptr;
    const auto k = static_cast<std::size_t>(kind);
    // The counts, and for a Parametric table the variable list, must be in place before Create,
    // which takes the sizes and column variables from them and not from the section.
    TableRows[k] = s.Rows;
    TableCols[k] = static_cast<int32_t>(s.Columns.size());
    if (kind == ParametricTableKind) {
        ParametricColumnVars = s.ParametricVars;
        FirstRun = 1;
        LastRun = s.Rows;
    }
    std::unique_ptr<TTableForm> form = Create(kind);
    if (!form) return nullptr;
    if (kind == ArraysTableKind) form->ArraysFirstRow = s.ArraysFirstRow;
    for (std::size_t i = 0; i < s.Columns.size(); ++i) {
        const TSectionColumn& from = s.Columns[i];
        TTableColumn& c = form->Columns[i];
        // A Parametric column already has its name, format and string flag from its variable. For
        // the other kinds the section is the source and replaces the defaults set by AddColumns.
        if (kind != ParametricTableKind) {
            c.Name = from.Name;
            c.Format = from.Format;
            c.IsString = from.IsString ? 1 : 0;
        }
        c.Width = from.Width;
        c.ColorIndex = from.ColorIndex;
        for (int32_t r = 1; r <= s.Rows; ++r) {
            // The section counts rows from 0 and the table from 1, so stored entry 0 goes to row
            // 1. Each stored column must hold at least s.Rows values and flags.
            c.Values[static_cast<std::size_t>(r)] = from.Values[static_cast<std::size_t>(r - 1)];
            c.Entered[static_cast<std::size_t>(r)] = from.Entered[static_cast<std::size_t>(r - 1)];
        }
    }
    for (std::size_t r = 0; r < s.RowSettings.size() && r < form->RowInfo.size(); ++r) {
        const auto& bytes = s.RowSettings[r];
        // The colour is stored low byte first. Bytes 255 and 255 join to 65535, which as int16_t
        // is -1, the default of ColorIndex.
        form->RowInfo[r] = {bytes[0], bytes[1], static_cast<int16_t>(bytes[2] | (bytes[3] << 8))};
    }
    // A section carries no sums, so they are worked out once the cells are filled.
    if (form->HasSumRow) {
        for (const TTableColumn& c : form->Columns) form->FillSumAvg(c.Number);
    }
    return form;
}

TTableSection TTableForm::MakeSection() const {
    TTableSection s;
    s.WindowKind = TableKindToTag(kind_);
    s.Rows = std::max(TableRows[static_cast<std::size_t>(kind_)], 0);
    if (kind_ == ArraysTableKind) s.ArraysFirstRow = static_cast<int16_t>(ArraysFirstRow);
    for (const TTableColumn& c : Columns) {
        TSectionColumn out;
        out.Name = c.Name;
        out.Width = c.Width;
        // A colour index outside 0 to 7 is stored as 0.
        out.ColorIndex = (c.ColorIndex >= 0 && c.ColorIndex <= 7) ? c.ColorIndex : 0;
        out.Format = c.Format;
        // The string flag is derived afresh: from the variable for a Parametric column, from the
        // column's format for the others. The column's own IsString is not consulted.
        if (kind_ == ParametricTableKind) {
            const TVariableRecord* v = MainVariable(c.VarIndex);
            out.IsString = v && v->IsString;
        } else {
            out.IsString = c.Format.Kind == FormatString;
        }
        for (int32_t r = 1; r <= s.Rows; ++r) {
            out.Values.push_back(c.Values[static_cast<std::size_t>(r)]);
            out.Entered.push_back(c.Entered[static_cast<std::size_t>(r)]);
        }
        s.Columns.push_back(std::move(out));
        if (kind_ == ParametricTableKind) s.ParametricVars.push_back(static_cast<int16_t>(c.VarIndex));
    }
    bool settings = false;
    // Row settings go into the section when at least one row has a border or a colour other than
    // -1. Otherwise the list stays empty, and loading leaves the rows at their defaults.
    for (const TTableRowInfo& r : RowInfo) settings = settings || r.Border != 0 || r.ColorIndex != -1;
    if (settings) {
        for (int32_t r = 0; r < s.Rows; ++r) {
            const TTableRowInfo info = static_cast<std::size_t>(r) < RowInfo.size() ? RowInfo[static_cast<std::size_t>(r)] : TTableRowInfo{};
            const auto colour = static_cast<uint16_t>(info.ColorIndex);
            s.RowSettings.push_back({info.Border, info.Reserved, static_cast<uint8_t>(colour & 0xFF), static_cast<uint8_t>(colour >> 8)});
        }
    }
    return s;
}

TTableColumn* TTableForm::FindColumn(int32_t number) {
    // The search is written once, in the const overload. Casting const away is valid here because
    // this object is not const.
    return const_cast<TTableColumn*>(std::as_const(*this).FindColumn(number));
}

const TTableColumn* TTableForm::FindColumn(int32_t number) const {
    // Numbers are unique and nearly always a column's place: that place is tried first,
    // so that filling a table cell by cell does not search its columns each time.
    if (number >= 1 && static_cast<std::size_t>(number) <= Columns.size() &&
        Columns[static_cast<std::size_t>(number) - 1].Number == number)
        return &Columns[static_cast<std::size_t>(number) - 1];
    // Reached when a column's number differs from its place in the list, or when no column has
    // that number.
    for (const TTableColumn& c : Columns) {
        if (c.Number == number) return &c;
    }
    return nullptr;
}

TNumberFormat TTableForm::CellFormat(const TTableColumn& c) const {
    if (kind_ == ParametricTableKind) {
        // The variable's present format wins, so a change of it shows at once; the column's own
        // copy serves when the variable is not found.
        if (const TVariableRecord* v = MainVariable(c.VarIndex)) return v->Format;
    }
    return c.Format;
}

Extended& TTableForm::SumEntry(TTableColumn& c) {
    // The entry after the last run. The row count is that of the Parametric table, so the column
    // must belong to that table.
    return c.Values[static_cast<std::size_t>(std::max(TableRows[ParametricTableKind], 0)) + 1];
}

std::string TTableForm::UncertaintyText(const TTableColumn& c, int32_t row, Extended value) const {
    // The runs show their uncertainties while the table holds the results of an
    // Uncertainty Propagation Table; the sum row has none of its own.
    if (kind_ != ParametricTableKind || RunUncertainties.empty()) return {};
    if (row < 1 || row > TableRows[ParametricTableKind]) return {};
    const TVariableRecord* v = MainVariable(c.VarIndex);
    if (!v) return {};
    Extended u = BlankValue;
    // The column the propagation was made for has one uncertainty per run; the others show the
    // uncertainty of their variable, if it has one. A blank uncertainty gives no text.
    if (c.Number == UncertaintyColumn) {
        if (static_cast<std::size_t>(row) <= RunUncertainties.size()) u = RunUncertainties[static_cast<std::size_t>(row) - 1];
    } else if (v->Uncertainty != BlankValue) {
        u = v->Uncertainty;
    }
    if (u == BlankValue) return {};
    // A relative uncertainty is a fraction of the shown value: 0.05 at a value of 200 is shown as
    // 10.
    if (v->UncertaintyRelative) u *= value;
    return std::string(PlusMinus) + FormatNumber(u, v->Format);
}

Extended TTableForm::GetMyCell(int32_t row, int32_t column, int32_t wanted, std::string* text, uint8_t* entered) {
    TTableColumn* c = FindColumn(column);
    // The limit is the vector's size and not the row count, so the sum in entry rows + 1 can be
    // read too. An unknown cell gives BlankValue, sets no error and leaves text and entered as the
    // caller had them.
    if (!c || row < 0 || static_cast<std::size_t>(row) >= c->Values.size()) return BlankValue;
    const bool isString = StrVarType(column);
    if (entered) *entered = kind_ == ParametricTableKind ? c->Entered[static_cast<std::size_t>(row)] : 1;
    const Extended v = c->Values[static_cast<std::size_t>(row)];
    // A caller that insists on a string or a number gets FailureValue and an error for a column of
    // the other sort. This comes before the text is made, so text keeps its old content.
    if ((wanted == CellWantsString && !isString) || (wanted == CellWantsNumber && isString)) {
        SetError(ErrCellKindMismatch);
        return FailureValue;
    }
    if (text) {
        std::string shown;
        if (v != BlankValue) {
            TNumberFormat format = CellFormat(*c);
            // The value of a string cell stands for a pooled string, so the string format is
            // forced whatever numeric format the variable has.
            if (isString) format.Kind = FormatString;
            shown = FormatNumber(v, format);
            if (!shown.empty()) shown += UncertaintyText(*c, row, v);
        }
        // Cut after the uncertainty is added, so the limit of 255 bytes covers both parts.
        if (shown.size() > CellTextMax) shown.resize(CellTextMax);
        *text = shown;
    }
    return v;
}

void TTableForm::SetmyCell(int32_t source, int32_t row, int32_t column, Extended value, uint8_t entered) {
    if (Columns.empty()) return;
    TTableColumn* c = FindColumn(column);
    if (!c || row < 1 || static_cast<std::size_t>(row) >= c->Values.size()) {
        ThrottledBeep();
        return;
    }
    const auto r = static_cast<std::size_t>(row);
    const Extended old = c->Values[r];
    // An equal value is no change: sum, macro and run results are left alone. Blank over blank
    // ends here as well.
    if (value == old) {
        // A value typed over an equal result is the user's from now on: Solve Table
        // must not overwrite it.
        if (kind_ == ParametricTableKind && entered > 0 && value != BlankValue && c->Entered[r] == 0) {
            c->Entered[r] = 1;
            DocumentSaved = 0;
        }
        return;
    }
    c->Values[r] = value;
    if (kind_ != ParametricTableKind) {
        c->Entered[r] = 1;
    } else {
        // A result written with entered 0 leaves the flag as it was. An entered value sets it to
        // 1, and an entered blank sets it to 0, which gives the cell back to the solver.
        if (entered != 0) c->Entered[r] = value != BlankValue ? 1 : 0;
        // Must follow the line that sets the flag: ClearTableRun blanks cells with flag 0 and
        // would otherwise erase the value just entered. A plain result, not blank and with entered
        // 0, leaves the rest of the run alone.
        if (value == BlankValue || entered > 0) ClearTableRun(row);
    }
    if (source > 0 && kind_ == ParametricTableKind && Preferences.TableSumRow && row <= TableRows[ParametricTableKind] &&
        HasSumRow) {
        Extended& sum = SumEntry(*c);
        // The sum is adjusted without adding the column up again: 30 becomes 32 when a cell goes
        // from 10 to 12. If the old value, the new value or the sum is blank there is nothing to
        // adjust from, and the sum goes blank until FillSumAvg fills it.
        if (old != BlankValue && value != BlankValue && sum != BlankValue) sum = sum - old + value;
        else sum = BlankValue;
        Repaint();
    }
    // The Arrays table holds the last solve's values, made again by every solve: no
    // change of the user's.
    if (kind_ != ArraysTableKind) DocumentSaved = 0;
    // The macro line names the row before the column. For a Parametric table entered values are
    // recorded and solver results are not; a Lookup table records each changed cell.
    if (MacroRecording) {
        const std::string cell = "[" + std::to_string(row) + ListSeparator + std::to_string(column) + "]=";
        if (kind_ == ParametricTableKind && entered > 0) RecordMacroLine("Parametric" + cell + FormatNumber(value, CellFormat(*c)));
        else if (kind_ == LookupTableKind) RecordMacroLine("Lookup" + cell + FormatNumber(value, c->Format));
    }
}

std::string TTableForm::ColumnName(int32_t column) const {
    std::string name, units;
    HeaderInfo(column, name, units);
    return name;
}

std::string TTableForm::ColumnUnits(int32_t column) const {
    std::string name, units;
    HeaderInfo(column, name, units);
    return units;
}

void TTableForm::ClearTableRun(int32_t run) {
    if (kind_ != ParametricTableKind) return;
    // The run's uncertainty goes with its results.
    if (run >= 1 && static_cast<std::size_t>(run) <= RunUncertainties.size())
        RunUncertainties[static_cast<std::size_t>(run) - 1] = BlankValue;
    for (TTableColumn& c : Columns) {
        const auto r = static_cast<std::size_t>(run);
        // Inputs, whose flag is not 0, survive. A negative run becomes a huge index in the cast
        // and is stopped by the size test.
        if (r >= c.Values.size() || c.Entered[r] != 0) continue;
        c.Values[r] = BlankValue;
        // A sum that included a cleared result no longer holds, so it is blanked along with it.
        if (HasSumRow == 1) SumEntry(c) = BlankValue;
    }
    DocumentSaved = 0;
    Repaint();
}

void TTableForm::FillSumAvg(int32_t column) {
    // Works on the open Parametric table, whichever form it is called on, and does nothing when
    // there is none.
    TTableForm* table = TableFormOf(ParametricTableKind);
    if (!table) return;
    TTableColumn* c = table->FindColumn(column);
    if (!c) return;
    // Starts blank and not at 0, so a column without values shows an empty sum. Runs of 2, blank
    // and 5 give 7, and a string column keeps a blank sum.
    Extended sum = BlankValue;
    if (!table->StrVarType(column)) {
        for (int32_t r = 1; r <= TableRows[ParametricTableKind]; ++r) {
            const Extended v = c->Values[static_cast<std::size_t>(r)];
            if (v == BlankValue) continue;
            sum = sum == BlankValue ? v : sum + v;
        }
    }
    SumEntry(*c) = sum;
    c->Entered[static_cast<std::size_t>(std::max(TableRows[ParametricTableKind], 0)) + 1] = 0;
}

bool TTableForm::StrVarType(int32_t column) {
    TTableColumn* c = FindColumn(column);
    if (!c) return false;
    // A Lookup column is a string column exactly when its format says so. The flag is renewed at
    // each call, so it follows a change of format.
    if (kind_ == LookupTableKind) c->IsString = c->Format.Kind == FormatString ? 1 : 0;
    return c->IsString != 0;
}

bool TTableForm::RegisterEdit() {
    EditRejected = 0;
    // No edit is pending, which counts as success.
    if (EditRow <= 0) return true;
    if (StrVarType(EditCol)) {
        std::size_t first = EditText.find_first_not_of(' ');
        const std::string text = first == std::string::npos ? std::string() : EditText.substr(first);
        // Leading spaces are dropped, and text of nothing but spaces blanks the cell. Other text
        // is pooled, and the value that stands for it is what the cell stores.
        EditValue = text.empty() ? BlankValue : PoolString(text);
    } else {
        std::string text = EditText;
        RemoveSpaces(text);
        if (text.empty()) {
            EditValue = BlankValue;
        } else {
            Extended value = 0;
            int32_t errorPos = 0;
            ParseExtended(text, value, errorPos);
            if (errorPos != 0) {
                ThrottledBeep();
                // The edit stays pending with its row, column and text, so the user can correct
                // it. Callers must stop on false, as the cell still holds its old value.
                EditRejected = 1;
                return false;
            }
            EditValue = value;
        }
    }
    // Typing always makes the cell the user's, even a value equal to the one shown.
    SetmyCell(kind_, EditRow, EditCol, EditValue, 1);
    // Row -1 ends the edit, so another call of RegisterEdit does not store the value twice.
    EditRow = -1;
    EditText.clear();
    EditIsString = 0;
    RaiseModelEvent(ModelEvent::TableCellsChanged, kind_);
    return true;
}

void TTableForm::HeaderInfo(int32_t column, std::string& name, std::string& units) const {
    name.clear();
    units.clear();
    const TTableColumn* c = FindColumn(column);
    if (!c) return;
    if (kind_ == ParametricTableKind || kind_ == IntegralTableKind) {
        name = c->Name;
        if (const TVariableRecord* v = MainVariable(c->VarIndex)) units = v->Units;
        return;
    }
    // Lookup and Arrays columns carry their units inside the title. The brackets come off
    // afterwards: "[kW]" gives "kW".
    SplitColumnTitle(c->Name, name, units);
    if (!units.empty() && units.front() == '[') {
        units.erase(0, 1);
        if (!units.empty()) units.pop_back();
    }
}

void TTableForm::MakeUndo() {
    if (kind_ != ParametricTableKind && kind_ != LookupTableKind) return;
    // There is one level of undo. The old copy must go first, because the new columns are appended
    // to undoColumns_.
    DisposeUndo();
    StartColumnUndo(kind_);
    undoRows_ = TableRows[static_cast<std::size_t>(kind_)];
    undoCols_ = TableCols[static_cast<std::size_t>(kind_)];
    undoGridRows_ = gridRows_;
    undoGridCols_ = gridCols_;
    for (TTableColumn& c : Columns) {
        // A Parametric column shows its variable's format, which Undo gives back.
        if (kind_ == ParametricTableKind)
            if (const TVariableRecord* v = MainVariable(c.VarIndex)) c.Format = v->Format;
        TTableColumn copy;
        copy.Number = c.Number;
        copy.VarIndex = c.VarIndex;
        copy.Name = c.Name;
        copy.Format = c.Format;
        copy.IsString = c.IsString;
        copy.ColorIndex = c.ColorIndex;
        copy.Width = c.Width;
        copy.AlterMode = c.AlterMode;
        // Sized for the rows and the sum entry like a live column, but the sum stays blank. The
        // copy can thus take the place of Columns directly.
        copy.Values.assign(static_cast<std::size_t>(std::max(undoRows_, 0)) + 2, BlankValue);
        copy.Entered.assign(copy.Values.size(), kind_ == ParametricTableKind ? 0 : 1);
        for (int32_t r = 1; r <= undoRows_ && static_cast<std::size_t>(r) < c.Values.size(); ++r) {
            copy.Values[static_cast<std::size_t>(r)] = c.Values[static_cast<std::size_t>(r)];
            copy.Entered[static_cast<std::size_t>(r)] = c.Entered[static_cast<std::size_t>(r)];
        }
        undoColumns_.push_back(std::move(copy));
    }
    hasUndo_ = true;
}

void TTableForm::Undo() {
    if (!hasUndo_ || (kind_ != ParametricTableKind && kind_ != LookupTableKind)) return;
    const auto k = static_cast<std::size_t>(kind_);
    // Everything is swapped and not copied, so the state just left becomes the undo copy and a
    // second Undo brings its cells back. Counts and columns must change together, since sums and
    // row settings are sized by them.
    std::swap(TableRows[k], undoRows_);
    std::swap(gridRows_, undoGridRows_);
    std::swap(TableCols[k], undoCols_);
    std::swap(gridCols_, undoGridCols_);
    std::swap(Columns, undoColumns_);
    // Row settings stay by position, as many as the rows given back.
    ManageRowInfo();
    DocumentSaved = 0;
    if (kind_ == ParametricTableKind) {
        ParametricColumnVars.clear();
        for (const TTableColumn& c : Columns) {
            // The variable takes back the format MakeUndo saved; without this CellFormat would go
            // on showing the newer one.
            if (TVariableRecord* v = MainVariable(c.VarIndex)) v->Format = c.Format;
            ParametricColumnVars.push_back(static_cast<int16_t>(c.VarIndex));
        }
        // The copy keeps no sums: they follow the rows given back.
        if (HasSumRow)
            for (const TTableColumn& c : Columns) FillSumAvg(c.Number);
    }
    // Equations that address the table by column number compile against the columns
    // given back.
    DiscardLookupCalls(kind_ == ParametricTableKind);
    UndoColumnNumbers(kind_);
    Repaint();
    RaiseModelEvent(ModelEvent::TableCellsChanged, kind_);
}

void TTableForm::DisposeUndo() {
    // The counts of -1 go with hasUndo_ being false, which is what makes Undo do nothing.
    undoColumns_.clear();
    hasUndo_ = false;
    undoRows_ = undoCols_ = -1;
}

void TTableForm::DeleteColumn(int32_t column) {
    // Columns are found by number and not by place. An unknown number changes nothing.
    auto it = std::find_if(Columns.begin(), Columns.end(), [&](const TTableColumn& c) { return c.Number == column; });
    if (it == Columns.end()) return;
    // The columns after it move one to the left, and the curves drawn from them with them.
    std::vector<int32_t> newNumber(Columns.size() + 1, 0);
    // Maps old numbers to new ones before the column is erased. Deleting column 2 of 4 gives 1 to
    // 1, 2 to 0, 3 to 2 and 4 to 3, where 0 means gone.
    for (const TTableColumn& c : Columns)
        if (c.Number >= 1 && static_cast<std::size_t>(c.Number) < newNumber.size())
            newNumber[static_cast<std::size_t>(c.Number)] = c.Number < column ? c.Number : c.Number == column ? 0 : c.Number - 1;
    Columns.erase(it);
    // If the deleted column was the one with the run uncertainties, the map gives 0, which stands
    // for no column.
    if (UncertaintyColumn >= 1 && static_cast<std::size_t>(UncertaintyColumn) < newNumber.size())
        UncertaintyColumn = newNumber[static_cast<std::size_t>(UncertaintyColumn)];
    const auto k = static_cast<std::size_t>(kind_);
    --TableCols[k];
    --gridCols_;
    RenumberTableColumns(*this);
    FollowColumnNumbers(kind_, newNumber);
    // Column numbers compiled into table calls (INTERPOLATE and DIFFERENTIATE keep
    // theirs as #c, TABLEVALUE as 9000 + c, the lookups theirs) may have moved: every
    // equation calling a table function compiles anew.
    DiscardLookupCalls(true);
    DocumentSaved = 0;
    RaiseModelEvent(ModelEvent::TableCellsChanged, kind_);
    // A table without columns is no table: it goes with its window.
    if (Columns.empty()) {
        // Nothing of this table may be touched after the call, hence the return before Repaint.
        FreeKeptTable(this);
        return;
    }
    Repaint();
}

void TTableForm::ReplaceColumns(std::vector<TTableColumn> columns) {
    // The runs' uncertainties stay with the column of their variable.
    const TTableColumn* uncertain = UncertaintyColumn != 0 ? FindColumn(UncertaintyColumn) : nullptr;
    // The variable's index is copied out because the pointer refers to the old list, which the
    // next line replaces. The column is found again by this index once the new numbers are given.
    const int32_t uncertainVar = uncertain ? uncertain->VarIndex : 0;
    // The new columns are taken as they are; their vectors must already be sized for the present
    // row count.
    Columns = std::move(columns);
    UncertaintyColumn = 0;
    int32_t number = 0;
    for (TTableColumn& c : Columns) {
        c.Number = ++number;
        if (uncertainVar != 0 && c.VarIndex == uncertainVar) UncertaintyColumn = c.Number;
    }
    SetColumnCount();
    if (kind_ == ParametricTableKind) {
        ParametricColumnVars.clear();
        for (const TTableColumn& c : Columns) ParametricColumnVars.push_back(static_cast<int16_t>(c.VarIndex));
    }
    DocumentSaved = 0;
    Repaint();
    RaiseModelEvent(ModelEvent::TableCellsChanged, kind_);
}

void TTableForm::ManageRowInfo() {
    if (static_cast<int32_t>(RowInfo.size()) == gridRows_) return;
    // Rows are cut or added at the end, and added ones get default settings. Settings do not move
    // with a row that changes place.
    RowInfo.resize(static_cast<std::size_t>(std::max(gridRows_, 0)), TTableRowInfo{});
}

void TTableForm::SetRowCount(int32_t rows) {
    rows = std::max(rows, 0);
    TableRows[static_cast<std::size_t>(kind_)] = rows;
    // Set before ManageRowInfo, which sizes the row settings from it. A negative request has
    // already become 0 rows, leaving the header and, if there is one, the sum row.
    gridRows_ = rows + 1 + HasSumRow;
    for (TTableColumn& c : Columns) {
        c.Values.resize(static_cast<std::size_t>(rows) + 2, BlankValue);
        c.Entered.resize(c.Values.size(), kind_ == ParametricTableKind ? 0 : 1);
    }
    ManageRowInfo();
}

void TTableForm::SetColumnCount() {
    TableCols[static_cast<std::size_t>(kind_)] = static_cast<int32_t>(Columns.size());
    // The grid has one column more than the table has data columns.
    gridCols_ = static_cast<int32_t>(Columns.size()) + 1;
}

void TTableForm::Repaint() {
    // A table without a window changes silently, so the other methods can call this without
    // testing View.
    if (View) View->TableChanged();
}

void TTableForm::SelectRun(int32_t run) {
    // std::clamp needs a lower limit no higher than the upper one, so the upper is raised to
    // Minimum if need be. With Minimum 3 and Maximum 0, any run gives 3.
    RunSelector.Value = std::clamp(run, RunSelector.Minimum, std::max(RunSelector.Minimum, RunSelector.Maximum));
    ParametricRowChange(RunSelector.Value);
}

void TTableForm::ParametricRowChange(int32_t run) {
    if (kind_ != IntegralTableKind) return;
    // Run 5 with IntegralFirstRun 3 is copy 2. The subtraction is done in 64 bits so that extreme
    // run numbers cannot overflow.
    const int64_t position = static_cast<int64_t>(run) - IntegralFirstRun;
    for (TTableColumn& c : Columns) {
        // A column without kept runs keeps its present values.
        if (c.RunValues.empty()) continue;
        // A run outside the kept copies ends the call without a repaint.
        if (position < 0 || position >= static_cast<int64_t>(c.RunValues.size())) return;
        const std::vector<Extended>& copy = c.RunValues[static_cast<std::size_t>(position)];
        // Copies no more than the shorter of the two vectors holds, so a run kept at another row
        // count cannot write past the column.
        std::copy_n(copy.begin(), std::min(copy.size(), c.Values.size()), c.Values.begin());
    }
    Repaint();
}

}  // namespace qel
