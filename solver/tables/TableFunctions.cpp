#include "solver/tables/TableFunctions.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include "core/base/NumericHelpers.h"
#include "core/errors/ErrorState.h"
#include "core/functions/CodeLayout.h"
#include "core/lookup/LookupFileList.h"
#include "core/model/ModelStore.h"
#include "core/model/TableWindows.h"
#include "core/model/VariableTable.h"
#include "core/settings/Settings.h"
#include "core/model/LookupFiles.h"
#include "core/text/NumberFormat.h"
#include "core/text/StringPool.h"
#include "core/text/TextCase.h"
#include "core/text/TextNumbers.h"
#include "solver/builtins/TextFunctions.h"
#include "solver/integrals/Integrals.h"
#include "solver/integrals/IntegrationLoops.h"

namespace qel {
namespace {

constexpr Extended FractionTolerance = 1E-9L;
constexpr Extended CoincidentTolerance = 1E-20L;
constexpr Extended WarningResult = 999;

// The table a table operand stands for.
struct TTableRef {
    TTableWindow* Window = nullptr;  // a table window, or
    TLookupFile* File = nullptr;     // a lookup file
    int32_t Number = 0;              // the resolved operand: -1, 0 or the file's position
    int32_t Rows = 0;
    int32_t Cols = 0;
    const char* Name = "Lookup";
};

Extended& At(TEvaluationFrame& f, int32_t position) { return f.Values[static_cast<std::size_t>(position)]; }

int32_t Whole(Extended v) {
    const Extended t = std::trunc(v);
    if (!(std::fabs(t) <= 2E9L)) return v > 0 ? INT32_MAX : INT32_MIN;
    return static_cast<int32_t>(t);
}

int32_t Rounded(Extended v) { return Whole(RoundToWhole(v)); }

// The text a string variable named by a table operand holds now.
bool StringVariableText(TEvaluationFrame& f, int32_t operand, std::string& text) {
    Extended value = 0;
    if (f.Routine > 0) {
        TRoutineRecord* r = operand > 0 && f.Routine <= RoutineTableSize ? RoutineTable[f.Routine] : nullptr;
        if (operand < 0) {
            TVariableRecord* v = VariableAt(MainModule, -operand - StringVariableOffset);
            if (!v) return false;
            value = v->Value;
        } else {
            const TParamRecord* p = r ? r->Params : nullptr;
            while (p && p->Number != operand - StringVariableOffset) p = p->Next;
            if (!p) return false;
            value = p->Value;
        }
    } else {
        TVariableRecord* v = VariableAt(CurrentModule, operand - StringVariableOffset);
        if (!v) return false;
        value = v->Value;
    }
    text = TextOfStringValue(value);
    return true;
}

// Resolves the table operand; false with ErrorCode set when there is no such table.
bool ResolveLookupTable(TEvaluationFrame& f, Extended operand, TTableRef& t) {
    int32_t number = Rounded(operand);
    if (std::abs(number) > StringVariableOffset) {
        std::string name;
        if (!StringVariableText(f, number, name)) {
            SetError(ErrNoLookupTable);
            return false;
        }
        TLookupFile* file = nullptr;
        number = FindLookupFile(name, file);
        if (ErrorCode > 0) return false;
    }
    t.Number = number;
    if (number == ParametricTableNumber) {
        t.Window = TableWindowOf(ParametricTableKind);
        t.Name = "Parametric";
        if (!t.Window) {
            SetError(ErrNoParametricTable);
            return false;
        }
        t.Rows = TableRows[ParametricTableKind];
        t.Cols = TableCols[ParametricTableKind];
        return true;
    }
    if (number == 0) {
        t.Window = TableWindowOf(LookupTableKind);
        if (!t.Window) {
            SetError(ErrNoLookupTable);
            return false;
        }
        t.Rows = TableRows[LookupTableKind];
        t.Cols = TableCols[LookupTableKind];
        return true;
    }
    TLookupFile* file = number > 0 ? LookupFileAt(number) : nullptr;
    if (!file) {
        SetError(ErrNoLookupTable);
        return false;
    }
    ReloadIfChanged(file);
    if (ErrorCode > 0) return false;
    // The file open in the Lookup table window is read from the window, which may
    // hold changes not saved yet.
    if (!LookupFileName.empty() && UpperCaseAscii(LookupFileName) == UpperCaseAscii(file->FileName) &&
        TableWindowOf(LookupTableKind)) {
        t.Window = TableWindowOf(LookupTableKind);
        t.Rows = TableRows[LookupTableKind];
        t.Cols = TableCols[LookupTableKind];
        return true;
    }
    t.File = file;
    t.Rows = file->Rows;
    t.Cols = file->Cols;
    return true;
}

void CellError(int32_t id, int32_t row, int32_t column, const char* table) {
    SetMessageParam(1, std::to_string(row));
    SetMessageParam(2, std::to_string(column));
    SetMessageParam(3, table);
    SetError(id);
}

// The cell of 1-based row and column; -999 with ErrorCode set when it has no value
// or the wrong kind.
Extended ReadTableCell(const TTableRef& t, int32_t row, int32_t column, bool wantString) {
    if (t.Window) {
        const Extended v = t.Window->GetMyCell(row, column, wantString ? CellWantsString : CellWantsNumber);
        if (ErrorCode > 0) return FailureValue;
        if (v == BlankValue) {
            CellError(ErrNonNumericCell, row, column, t.Name);
            return FailureValue;
        }
        return v;
    }
    TLookupColumn* c = LookupColumnAt(t.File, column);
    if (!c || row < 1 || static_cast<std::size_t>(row) > c->Values.size()) {
        SetError(ErrLookupFileRead);
        return FailureValue;
    }
    if ((c->IsString != 0) != wantString) {
        SetError(ErrCellKindMismatch);
        return FailureValue;
    }
    const Extended v = c->Values[static_cast<std::size_t>(row) - 1];
    if (v == BlankValue) {
        CellError(ErrNonNumericCell, row, column, t.Name);
        return FailureValue;
    }
    return v;
}

// The column an operand names: a pooled text ("#n" or a name) when isText, else the
// number itself.
Extended ColumnOperand(const TTableRef& t, Extended operand, bool isText) {
    if (!isText) return operand;
    return LookupColumnNumber(Rounded(operand), t.File, t.Number);
}

void Finish(TEvaluationFrame& f, int32_t popped, Extended result) {
    f.Count -= popped - 1;
    f.Top() = result;
    if (ErrorCode > 0) f.Stop(result);
}

void Fail(TEvaluationFrame& f, int32_t popped) { Finish(f, popped, FailureValue); }

// sub-code, table, row, column, column-is-text flag.
void RunLookup(TEvaluationFrame& f, TTokenCode) {
    if (!f.Require(5)) return;
    // The cell a routine statement assigns counts as 0, as every assignment target
    // does: it may well be blank, and its row and column are checked when it is set.
    if (f.AssignmentTarget && f.Routine > 0 && f.Count == 5) return Finish(f, 5, 0);
    const bool stringCell = Rounded(At(f, f.Count - 4)) == 2;
    const bool isText = Rounded(f.Top()) != 0;
    Extended column = At(f, f.Count - 1);
    const Extended row = At(f, f.Count - 2);
    TTableRef t;
    if (!ResolveLookupTable(f, At(f, f.Count - 3), t)) return Fail(f, 5);
    int32_t r = Whole(row);
    const bool warn = Preferences.ShowWarnings != 0;
    if (r < 1 || r > t.Rows) {
        SetMessageParam(1, std::to_string(r));
        r = r < 1 ? 1 : t.Rows;
        if (warn && ErrorCode == 0) {
            SetError(ErrLookupRowRange);
            MessageText = LoadMessageText(ErrLookupRowRange);
            return Finish(f, 5, WarningResult);
        }
    }
    column = ColumnOperand(t, column, isText);
    if (ErrorCode > 0) return Fail(f, 5);
    int32_t c = Whole(column);
    if (c < 1 || c > t.Cols) {
        SetMessageParam(1, std::to_string(c));
        // Past either end is the same fault: an error, never a value of 999 that
        // looks like a result.
        if (warn) {
            SetError(ErrLookupColumnRange);
            return Finish(f, 5, WarningResult);
        }
        c = c < 1 ? 1 : t.Cols;
    }
    if (t.Rows < 1 || t.Cols < 1) {
        CellError(ErrNonNumericCell, r, c, t.Name);
        return Fail(f, 5);
    }
    Extended v = ReadTableCell(t, r, c, stringCell);
    if (ErrorCode > 0) return Fail(f, 5);
    const Extended fc = column - c, fr = row - r;
    auto acrossColumns = [&](int32_t atRow, Extended value) {
        if (fc > FractionTolerance && c < t.Cols) {
            const Extended next = ReadTableCell(t, atRow, c + 1, false);
            value += fc * (next - value);
        }
        return value;
    };
    v = acrossColumns(r, v);
    if (ErrorCode == 0 && fr > FractionTolerance && r < t.Rows) {
        Extended w = ReadTableCell(t, r + 1, c, false);
        if (ErrorCode == 0) w = acrossColumns(r + 1, w);
        v = v + fr * (w - v);
    }
    if (ErrorCode > 0) return Fail(f, 5);
    Finish(f, 5, v);
}

// sub-code, table, row, value.
void RunLookupCol(TEvaluationFrame& f, TTokenCode) {
    if (!f.Require(4)) return;
    const Extended x = f.Top();
    const int32_t m = Whole(At(f, f.Count - 1));
    TTableRef t;
    if (!ResolveLookupTable(f, At(f, f.Count - 2), t)) return Fail(f, 4);
    if (m < 1 || m > t.Rows || t.Cols < 1) {
        SetError(ErrLookupRowColumnRange);
        return Fail(f, 4);
    }
    const Extended result = LocateAlongPoints(t.Cols, [&](int32_t i) { return ReadTableCell(t, m, i, false); }, x);
    if (ErrorCode > 0) return Fail(f, 4);
    Finish(f, 4, result);
}

// sub-code, table, column, column-is-text flag, value.
void RunLookupRow(TEvaluationFrame& f, TTokenCode) {
    if (!f.Require(5)) return;
    const Extended x = f.Top();
    const bool isText = Rounded(At(f, f.Count - 1)) != 0;
    const bool stringSearch = Rounded(At(f, f.Count - 4)) == 2;
    TTableRef t;
    if (!ResolveLookupTable(f, At(f, f.Count - 3), t)) return Fail(f, 5);
    const Extended column = ColumnOperand(t, At(f, f.Count - 2), isText);
    if (ErrorCode > 0) return Fail(f, 5);
    const int32_t m = Whole(column);
    if (m < 1 || m > t.Cols || t.Rows < 1) {
        SetError(ErrLookupRowColumnRange);
        return Fail(f, 5);
    }
    if (stringSearch) {
        // The text sought is found in any letter case.
        for (int32_t r = 1; r <= t.Rows; ++r) {
            const Extended v = ReadTableCell(t, r, m, true);
            if (ErrorCode > 0) return Fail(f, 5);
            if (SameStringValue(v, x)) return Finish(f, 5, r);
        }
        SetMessageParam(1, TextOfStringValue(x));
        SetMessageParam(2, std::to_string(m));
        SetError(ErrStringNotInColumn);
        return Finish(f, 5, -1);
    }
    const Extended result = LocateAlongPoints(t.Rows, [&](int32_t i) { return ReadTableCell(t, i, m, false); }, x);
    if (ErrorCode > 0) return Fail(f, 5);
    Finish(f, 5, result);
}

int32_t Sign(Extended v) { return v < 0 ? -1 : 1; }

// Narrows lo..hi, whose points lie on both sides of x, to adjacent points.
void Bisect(int32_t& lo, int32_t& hi, const std::function<Extended(int32_t)>& point, Extended x) {
    while (hi - lo > 1) {
        const int32_t mid = (lo + hi) / 2;
        if (Sign(point(mid) - x) == Sign(point(lo) - x)) lo = mid;
        else hi = mid;
    }
}

// Where x lies between the points lo and hi, linearly, kept within 1..n.
Extended PositionInBracket(int32_t lo, int32_t hi, int32_t n, const std::function<Extended(int32_t)>& point, Extended x) {
    const Extended pl = point(lo), ph = point(hi);
    const Extended position = std::fabs(ph - pl) <= CoincidentTolerance ? lo : lo + (hi - lo) * (x - pl) / (ph - pl);
    return std::clamp<Extended>(position, 1, n);
}

// The row near which x lies in a column: exact ends first; with x outside the ends a
// scan for a change of side; otherwise bisection.
int32_t FindBracketingRow(int32_t n, const std::function<Extended(int32_t)>& point, Extended x) {
    const Extended first = point(1);
    if (first == x) return 1;
    const Extended last = point(n);
    if (last == x) return n;
    int32_t lo = 1, hi = n;
    if (Sign(first - x) == Sign(last - x)) {
        int32_t w = 2;
        while (w <= n && Sign(point(w) - x) == Sign(first - x)) ++w;
        if (w > n) return std::fabs(first - x) <= std::fabs(last - x) ? 1 : n;
        lo = w - 1;
        hi = w;
    } else {
        Bisect(lo, hi, point, x);
    }
    return Whole(PositionInBracket(lo, hi, n, point, x));
}

// sub-code (the type), table, column Y, column X, direction, value.
void RunInterpolate(TEvaluationFrame& f, TTokenCode) {
    if (!f.Require(6)) return;
    const Extended x = f.Top();
    const bool reciprocal = At(f, f.Count - 1) < 0;
    const int32_t type = Rounded(At(f, f.Count - 5));
    TTableRef t;
    if (!ResolveLookupTable(f, At(f, f.Count - 4), t)) return Fail(f, 6);
    const int32_t cy = Whole(ColumnOperand(t, At(f, f.Count - 3), true));
    if (ErrorCode > 0) return Fail(f, 6);
    const int32_t cx = Whole(ColumnOperand(t, At(f, f.Count - 2), true));
    if (ErrorCode > 0) return Fail(f, 6);
    if (cy < 1 || cy > t.Cols || cx < 1 || cx > t.Cols || t.Rows < 1) {
        SetError(ErrLookupRowColumnRange);
        return Fail(f, 6);
    }
    const int32_t n = t.Rows;
    auto px = [&](int32_t i) { return ReadTableCell(t, i, cx, false); };
    const int32_t row = FindBracketingRow(n, px, x);
    if (ErrorCode > 0) return Fail(f, 6);
    int32_t k = 2, h = row;
    switch (type) {
    case 1: case 4:
        h = row == n ? row - 1 : row;
        break;
    case 2: case 5:
        k = 3;
        h = (n - row < 2 && n > 3) ? n - 2 : std::max(1, row - 1);
        break;
    default:
        if (n < 4) {
            SetError(ErrCubicNeedsFourRows);
            return Fail(f, 6);
        }
        k = 4;
        h = (n - row < 3 && n > 4) ? n - 3 : std::max(1, row - 1);
        break;
    }
    // The window of points stays inside the table, whatever the row near the end.
    k = std::min(k, n);
    h = std::clamp(h, 1, n - k + 1);
    std::vector<Extended> xs, ys;
    for (int32_t i = h; i < h + k; ++i) {
        xs.push_back(px(i));
        ys.push_back(ReadTableCell(t, i, cy, false));
        if (ErrorCode > 0) return Fail(f, 6);
    }
    const Extended result = InterpolatePoints(xs.data(), ys.data(), k, type, reciprocal, x);
    if (ErrorCode > 0) return Fail(f, 6);
    Finish(f, 6, result);
}

// row, column (a column above 9000 named at compile time).
void RunTableValue(TEvaluationFrame& f, TTokenCode) {
    if (!f.Require(2)) return;
    TTableWindow* window = TableWindowOf(ParametricTableKind);
    if (!window) {
        SetError(ErrTableValueNoTable);
        return Fail(f, 2);
    }
    int32_t column = Rounded(f.Top());
    if (column > TableColumnOffset) column -= TableColumnOffset;
    const int32_t row = Rounded(At(f, f.Count - 1));
    if (column < 1 || column > TableCols[ParametricTableKind]) {
        SetMessageParam(1, std::to_string(column));
        SetError(ErrTableValueColumn);
        return Fail(f, 2);
    }
    if (row < 1 || row > TableRows[ParametricTableKind]) {
        SetError(ErrTableValueRow);
        return Fail(f, 2);
    }
    const Extended v = window->GetMyCell(row, column, CellWantsEither);
    if (ErrorCode > 0) return Fail(f, 2);
    if (v == BlankValue) {
        SetError(ErrTableValueBlank);
        return Fail(f, 2);
    }
    Finish(f, 2, v);
}

// sub-code, table name.
void RunTableRowCount(TEvaluationFrame& f, TTokenCode) {
    if (!f.Require(2)) return;
    Extended index = f.Top();
    if (index > StringVariableOffset) index -= StringVariableOffset;
    const Extended r = RoundToWhole(index);
    if (!(r >= 1 && r <= static_cast<Extended>(StringPool.size()))) {
        SetError(ErrStringValSyntax);
        return Fail(f, 2);
    }
    std::string name = StringPool[static_cast<std::size_t>(r) - 1];
    TrimText(name, 255);
    const std::string upper = UpperCaseAscii(name);
    const char* const kinds[] = {"PARAMETRIC", "LOOKUP", "ARRAYS", "INTEGRAL"};
    for (int32_t kind = 1; kind <= 4; ++kind) {
        if (upper != kinds[kind - 1]) continue;
        Extended rows = 0;
        if (kind == IntegralTableKind) rows = IntegralTable.Exists ? IntegralTable.Rows : 0;
        else if (TableWindowOf(kind)) rows = TableRows[static_cast<std::size_t>(kind)];
        return Finish(f, 2, rows);
    }
    // A lookup file that cannot be found has no rows: the function tells whether
    // there is one.
    const int32_t pending = ErrorCode;
    TLookupFile* file = nullptr;
    const int32_t number = FindLookupFile(name, file);
    if (number <= 0 || !file) {
        ErrorCode = pending;
        return Finish(f, 2, 0);
    }
    Finish(f, 2, file->Rows);
}

std::string VariableName(int32_t index) {
    const TVariableRecord* v = VariableAt(CurrentModule, index);
    return v ? v->Name : std::string();
}

// The value of a column not determined (yet) at x, said so rather than passed on.
void ReportNotDetermined(TEvaluationFrame& f, int32_t variable, const TIntegralEntry* e, Extended x) {
    const TVariableRecord* iv = e ? VariableAt(CurrentModule, e->Variable) : nullptr;
    SetMessageParam(1, VariableName(variable));
    SetMessageParam(2, iv ? iv->Name : std::string());
    SetMessageParam(3, FormatNumber(x, iv ? iv->Format : TNumberFormat{}));
    SetError(ErrIntegralValueRange);
    Fail(f, 3);
}

// sub-code, value of the integration variable, variable number. The rows written so
// far and, beyond the last of them, the point the integration has reached (the
// column's variable there: the equation depends on it, so it is solved first) are
// interpolated linearly.
void RunIntegralValue(TEvaluationFrame& f, TTokenCode) {
    if (!f.Require(3)) return;
    const int32_t variable = Rounded(f.Top());
    Extended t = At(f, f.Count - 1);
    const TIntegralTableData& table = IntegralTable;
    if (!table.Exists || table.Columns.empty()) {
        SetError(ErrNoIntegralTable);
        return Fail(f, 3);
    }
    const TIntegralTableColumn* column = nullptr;
    for (const TIntegralTableColumn& c : table.Columns) {
        if (c.Variable == variable) column = &c;
    }
    if (!column) {
        SetMessageParam(1, VariableName(variable));
        SetError(ErrNotInIntegralTable);
        return Fail(f, 3);
    }
    const TIntegralEntry* e = IntegralEntryOf(CurrentModule, table.Entry);
    auto valueAt = [](const TIntegralTableColumn& c, int32_t row) {
        return row >= 1 && static_cast<std::size_t>(row) < c.Values.size() ? c.Values[static_cast<std::size_t>(row)]
                                                                            : BlankValue;
    };
    const TVariableRecord* v = VariableAt(CurrentModule, variable);
    const Extended current = v ? v->Value : BlankValue;
    if (!e) return ReportNotDetermined(f, variable, e, t);
    const Extended s = e->Upper - e->Lower < 0 ? -1 : 1;
    if (s * (t - e->Lower) < 0) t = e->Lower;
    if (s * (t - e->Current) > 0) return ReportNotDetermined(f, variable, e, t);
    if (e->OutputRow < 1) {
        // No row yet: the integration stands at its lower limit (where t now is too),
        // or has not started, which leaves nothing to read.
        if (!IntegrationLoopsRunning() || current >= BlankValue) return ReportNotDetermined(f, variable, e, t);
        return Finish(f, 3, current);
    }
    int32_t k = e->OutputStep != 0 ? Whole((t - e->Lower) / e->OutputStep) + 1 : 1;
    k = std::clamp(k, 1, e->OutputRow);
    const TIntegralTableColumn& along = table.Columns.front();
    const Extended x1 = valueAt(along, k), y1 = valueAt(*column, k);
    const bool atCurrent = k + 1 > e->OutputRow;
    const Extended x2 = atCurrent ? e->Current : valueAt(along, k + 1);
    const Extended y2 = atCurrent ? current : valueAt(*column, k + 1);
    if (x1 >= BlankValue || y1 >= BlankValue || (x2 != x1 && (x2 >= BlankValue || y2 >= BlankValue)))
        return ReportNotDetermined(f, variable, e, t);
    const Extended result = x2 == x1 ? y1 : y1 + (t - x1) * (y2 - y1) / (x2 - x1);
    Finish(f, 3, result);
}

}  // namespace

Extended LocateAlongPoints(int32_t n, const std::function<Extended(int32_t)>& point, Extended x) {
    int32_t lo = 1, hi = n;
    const Extended d1 = point(1) - x, dn = point(n) - x;
    if (d1 == 0) return 1;
    if (Sign(d1) == Sign(dn)) {
        // Both ends on one side: where the points first cross x (a column that rises
        // and falls holds it inside: 1, 3, 2, 7, 5, 0 holds 7 in row 4), else the
        // nearer end.
        int32_t w = 2;
        while (w <= n && Sign(point(w) - x) == Sign(d1)) ++w;
        if (w > n) lo = hi = std::fabs(d1) >= std::fabs(dn) ? n : 1;
        else lo = w - 1, hi = w;
    } else {
        Bisect(lo, hi, point, x);
    }
    return PositionInBracket(lo, hi, n, point, x);
}

Extended InterpolatePoints(const Extended* xs, const Extended* ys, int32_t k, int32_t type, bool reciprocal, Extended x) {
    if (k < 1) return FailureValue;
    if (type <= 3) {
        // Neville's algorithm from the point nearest to x.
        std::vector<Extended> c(ys, ys + k), d(ys, ys + k);
        int32_t ns = 0;
        for (int32_t i = 1; i < k; ++i) {
            if (std::fabs(x - xs[i]) < std::fabs(x - xs[ns])) ns = i;
        }
        Extended y = ys[ns--];
        for (int32_t m = 1; m < k; ++m) {
            for (int32_t i = 0; i < k - m; ++i) {
                const Extended ho = xs[i] - x, hp = xs[i + m] - x;
                const Extended den = ho - hp;
                if (den == 0) {
                    SetError(ErrDivisionByZero);
                    return FailureValue;
                }
                const Extended w = (c[static_cast<std::size_t>(i) + 1] - d[static_cast<std::size_t>(i)]) / den;
                d[static_cast<std::size_t>(i)] = hp * w;
                c[static_cast<std::size_t>(i)] = ho * w;
            }
            y += 2 * (ns + 1) < k - m ? c[static_cast<std::size_t>(ns + 1)] : d[static_cast<std::size_t>(ns--)];
        }
        return y;
    }
    // The derivative of the polynomial through the k points, term by term of its
    // Lagrange form.
    Extended derivative = 0;
    for (int32_t j = 0; j < k; ++j) {
        Extended weight = 1;
        for (int32_t m = 0; m < k; ++m) {
            if (m != j) weight *= xs[j] - xs[m];
        }
        if (weight == 0) {
            SetError(ErrDivisionByZero);
            return FailureValue;
        }
        Extended sum = 0;
        for (int32_t i = 0; i < k; ++i) {
            if (i == j) continue;
            Extended product = 1;
            for (int32_t m = 0; m < k; ++m) {
                if (m != j && m != i) product *= x - xs[m];
            }
            sum += product;
        }
        derivative += ys[j] * sum / weight;
    }
    if (!reciprocal) return derivative;
    if (derivative == 0) {
        SetError(ErrDivisionByZero);
        return FailureValue;
    }
    return 1 / derivative;
}

void AddTableFunctionHandlers(TOpcodeTable& table) {
    table[OpcodeInterpolate] = RunInterpolate;
    table[OpcodeLookup] = RunLookup;
    table[OpcodeLookupCol] = RunLookupCol;
    table[OpcodeLookupRow] = RunLookupRow;
    table[OpcodeTableValue] = RunTableValue;
}

void TableRowCountMember(TEvaluationFrame& frame, TTokenCode code) { RunTableRowCount(frame, code); }
void IntegralValueMember(TEvaluationFrame& frame, TTokenCode code) { RunIntegralValue(frame, code); }

}  // namespace qel
