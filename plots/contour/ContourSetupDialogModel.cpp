/*
 * Holds the entries of the contour dialog as text and numbers, proposes values from the chosen
 * table, and turns the entries into a plot request. Activate picks a table, and each later choice
 * of table, column, scale or mode runs the proposals it affects. Rows are entered as shown
 * numbers, and RowOffset converts them to table rows, which matters for the Arrays table. Ok
 * checks the entries in a fixed order, stops at the first bad one, finds an empty plot window and
 * hands over to RunContourPlot. The global Contour settings carry choices from one opening to the
 * next.
 */
#include "plots/contour/ContourSetupDialogModel.h"
#include <algorithm>
#include <cmath>
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/model/TableWindows.h"
#include "core/text/NumberFormat.h"
#include "core/text/TextNumbers.h"
#include "plots/model/AutomaticAxisScale.h"
#include "core/settings/Settings.h"
#include "plots/model/PlotWindowModel.h"
#include "tables/TableForm.h"

namespace qel {

int32_t ContourSmoothing = 1;
int32_t ContourResolution = 15;
uint8_t ContourTableMode = 0;
uint8_t ContourBands = 0;
uint8_t ContourLabels = 1;

void ResetContourSettings() {
    ContourSmoothing = 1;
    ContourResolution = 15;
    ContourTableMode = 0;
    ContourBands = 0;
    ContourLabels = 1;
}

namespace {

// A row or column entry: a whole number, nothing after it.
bool WholeNumber(const std::string& text) {
    bool ok = false;
    const Extended v = ParseValueText(text, ok);
    // Comparing with the truncated value turns down an entry such as 3.5.
    return ok && v != BlankValue && v == std::trunc(v);
}

// value is overwritten even when the result is false, so use it only after a true result.
bool Number(const std::string& text, Extended& value) {
    bool ok = false;
    value = ParseValueText(text, ok);
    return ok && value != BlankValue;
}

}  // namespace

// Loads the remembered settings first and proposes afterwards, because the proposals read the
// current mode and table.
void TContourSetupDialogModel::Activate() {
    for (int32_t k = 1; k <= 4; ++k) TableExists[k] = !PlotColumnsOfTable(k).empty();
    Resolution = ContourResolution;
    Smoothing = ContourSmoothing;
    Bands = ContourBands != 0;
    Labels = ContourLabels != 0;
    Style = {' ', 'A', 'A'};
    Digits = {0, 3, 3};
    Grid[1] = Grid[2] = Preferences.PlotGridlines >= 0;
    int32_t kind = 1;
    // Tries kinds 1 to 4 in turn. If none exists, four steps bring it back to 1, and the proposals
    // then report that there is no data.
    for (int32_t k = 0; k < 4 && !TableExists[kind]; ++k) kind = kind % 4 + 1;
    ChooseTable(kind);
    // Must follow ChooseTable, since the grid mode takes its limits from the columns and rows
    // loaded there.
    if (ContourTableMode == 1) SetTableMode(true);
}

// Fills in the row and column entries for the current table and replaces what was typed there. An
// empty table still shows 1 to 1.
void TContourSetupDialogModel::SetRows() {
    const int32_t kind = TableKind;
    int32_t first = 1, last = std::max(rows_, 1);
    RowOffset = 0;
    // The parametric table starts from the last run range, but only if that range begins inside
    // the table; its end is cut to the row count.
    if (kind == ParametricTableKind && FirstRun >= 1 && LastRun >= FirstRun && FirstRun <= rows_) {
        first = FirstRun;
        last = std::min(LastRun, rows_);
    } else if (kind == ArraysTableKind) {
        const TTableForm* t = TableFormOf(kind);
        const int32_t firstIndex = t ? t->ArraysFirstRow : 1;
        // With a first index of 0 and 10 rows, the offset is 1 and the entries show 0 to 9, which
        // stand for table rows 1 to 10.
        RowOffset = 1 - firstIndex;
        first = firstIndex;
        last = rows_ + firstIndex - 1;
    }
    FirstRow = std::to_string(first);
    LastRow = std::to_string(last);
    FirstColumn = "1";
    LastColumn = std::to_string(std::max<std::size_t>(columns_.size(), 1));
}

// columns_ and rows_ are replaced before SetRows and Propose, which both read them. A kind outside
// 1 to 4 gets no rows, which keeps the TableRows index in range.
void TContourSetupDialogModel::ChooseTable(int32_t kind) {
    TableKind = kind;
    columns_ = PlotColumnsOfTable(kind);
    Names.clear();
    for (const TPlotColumn& c : columns_) Names.push_back(c.Name);
    rows_ = kind >= 1 && kind <= 4 ? std::max(TableRows[static_cast<std::size_t>(kind)], 0) : 0;
    Column = {0, 0, 1, 2};
    SetRows();
    for (int32_t axis = 1; axis <= 3; ++axis) Propose(axis);
}

// With keepLimits the column changes but the limits already entered stay, so they may not match
// the new data.
void TContourSetupDialogModel::ChooseColumn(int32_t axis, int32_t listIndex, bool keepLimits) {
    Column[axis] = listIndex;
    if (!keepLimits) Propose(axis);
}

// The request can be undone: Propose clears the log setting again if the column has a value that
// is not positive.
void TContourSetupDialogModel::SetLog(int32_t axis, bool log) {
    Log[axis] = log;
    // A log scale is labelled in the automatic format.
    if (log) Style[axis] = 'A';
    Propose(axis);
}

void TContourSetupDialogModel::SetStyle(int32_t axis, char letter) {
    if (axis >= 1 && axis <= 2 && (letter == 'A' || letter == 'F' || letter == 'E')) Style[axis] = letter;
}

// Remembered at once, unlike resolution and smoothing, which are kept only after a plot.
void TContourSetupDialogModel::SetBands(bool bands) {
    Bands = bands;
    ContourBands = bands ? 1 : 0;
}

// Rows and columns are always reset. X and Y get new proposals on entering or leaving the grid
// mode, while choosing 3-column data again leaves their limits alone.
void TContourSetupDialogModel::SetTableMode(bool twoD, bool keepLimits) {
    const bool leaving = TableMode2D && !twoD;
    TableMode2D = twoD;
    SetRows();
    if (twoD) {
        Propose(1);
        Propose(2);
    } else if (leaving) {
        Propose(1);
        Propose(2);
    }
    // The Z proposal depends on the mode: one column's data, or the data of the whole table.
    if (!keepLimits) Propose(3);
}

void TContourSetupDialogModel::ProposeCount(int32_t axis, int32_t count) {
    count = std::max(count, 1);
    if (Log[axis]) {
        TAxisScale scale;
        scale.Format = TNumberFormat{FormatAutomatic, 4};
        // The scale starts at 1 because positions count from 1, which also keeps the log scale
        // above zero.
        ProposeAxisScale(1, count, true, scale);
        Min[axis] = FormatNumber(scale.Min, TNumberFormat{FormatFixed, 0});
        Max[axis] = FormatNumber(scale.Max, TNumberFormat{FormatFixed, 0});
        Interval[axis].clear();
    } else {
        Min[axis] = "1";
        Max[axis] = std::to_string(count);
        // About ten intervals, and never less than 1: a count of 47 gives 4, a count of 7 gives 1.
        Interval[axis] = std::to_string(std::max(1, count / 10));
    }
    Digits[axis] = 0;
}

void TContourSetupDialogModel::Propose(int32_t axis) {
    // In grid mode X and Y are positions in the table, so their limits come from counts and not
    // from data.
    if (TableMode2D && axis <= 2) {
        ProposeCount(axis, axis == 1 ? static_cast<int32_t>(columns_.size()) : rows_);
        return;
    }
    const int32_t index = Column[axis];
    // The old texts are cleared first, so an early return leaves only the no-data message, in the
    // minimum's place.
    Min[axis] = Max[axis] = Interval[axis] = "";
    const bool everyColumn = TableMode2D && axis == 3;
    if (!everyColumn && (index < 0 || index >= static_cast<int32_t>(columns_.size()))) {
        Min[axis] = LoadMessageText(MsgNoPlotData);
        return;
    }
    TDataRange range;
    int32_t firstNonPositive = 0;
    for (std::size_t k = 0; k < columns_.size(); ++k) {
        if (!everyColumn && static_cast<int32_t>(k) != index) continue;
        const std::vector<Extended>& v = columns_[k].Values;
        // Values are indexed by table row from 1, so element 0 is skipped.
        for (std::size_t r = 1; r < v.size(); ++r) {
            range.Add(v[r]);
            if (v[r] != BlankValue && v[r] <= 0 && firstNonPositive == 0) firstNonPositive = static_cast<int32_t>(r);
        }
    }
    if (range.Empty()) {
        Min[axis] = LoadMessageText(MsgNoPlotData);
        return;
    }
    const bool log = axis <= 2 && Log[axis];
    if (log && firstNonPositive > 0) {
        // A log axis needs positive data: the row that is not is named.
        SetMessageParam(1, std::to_string(firstNonPositive - RowOffset));
        ShowMessageDialog(LoadMessageText(ErrPlotLogOfNonPositive), mkError, true);
        // Cleared before the scale is proposed, so the axis gets linear limits and the dialog
        // shows the log choice as off.
        Log[axis] = false;
    }
    TAxisScale scale;
    scale.Format = TNumberFormat{FormatAutomatic, 4};
    ProposeAxisScale(range.Min, range.Max, axis <= 2 && Log[axis], scale);
    if (axis <= 2) Digits[axis] = scale.Digits;
    // The limits are shown with the digits of the proposal.
    const TNumberFormat format{FormatFixed, static_cast<int16_t>(std::clamp(scale.Digits, 0, 9))};
    Min[axis] = FormatNumber(scale.Min, format);
    Max[axis] = FormatNumber(scale.Max, format);
    // Limits of 0 and 10 with 5 intervals give 2. Without intervals the entry stays cleared.
    if (scale.Intervals > 0) Interval[axis] = FormatNumber((scale.Max - scale.Min) / scale.Intervals, format);
}

// Nothing is remembered until all entries pass and a window is found. Labels and the row range are
// then stored even if the plot fails; smoothing, resolution and table mode only if it is plotted
// or comes out empty.
TContourOutcome TContourSetupDialogModel::Ok(const TContourProgress& progress) {
    BadEntry = ceNone;
    ClearErrorState();
    // Marks the entry and beeps without a message. Paths that show their own message return
    // Refused directly.
    auto refuse = [&](TContourEntry entry) {
        BadEntry = entry;
        ThrottledBeep();
        return TContourOutcome::Refused;
    };
    // Three columns are needed; a shorter table is refused, never read beyond its list.
    for (int32_t axis = 1; axis <= 3 && !TableMode2D; ++axis)
        if (Column[axis] < 0 || Column[axis] >= static_cast<int32_t>(columns_.size())) return refuse(ceColumns);
    int32_t firstColumn = 1, lastColumn = 1;
    if (TableMode2D) {
        const int32_t count = static_cast<int32_t>(columns_.size());
        bool whole = false;
        ParseIntegerText(FirstColumn, firstColumn, whole);
        if (!whole || !WholeNumber(FirstColumn)) return refuse(ceFirstColumn);
        firstColumn = std::max(firstColumn, 1);
        ParseIntegerText(LastColumn, lastColumn, whole);
        if (!whole || !WholeNumber(LastColumn)) return refuse(ceLastColumn);
        // A last column out of range is taken as the last one there is. With 5 columns, 2 to 9
        // becomes 2 to 5.
        if (lastColumn < firstColumn || lastColumn > count) lastColumn = count;
        // A grid needs two columns, so 5 to 5 is refused here.
        if (lastColumn <= firstColumn) return refuse(ceLastColumn);
    }
    TContourRequest request;
    Extended lo = 0, hi = 0;
    for (int32_t axis = 1; axis <= 2; ++axis) {
        const TContourEntry base = axis == 1 ? ceXMin : ceYMin;
        if (!Number(Min[axis], lo)) return refuse(base);
        // Adding 1 relies on each maximum following its minimum in TContourEntry.
        if (!Number(Max[axis], hi) || !(hi > lo)) return refuse(static_cast<TContourEntry>(base + 1));
        if (Log[axis] && lo <= 0) return refuse(base);
        request.Template.AxisMin[axis - 1] = lo;
        request.Template.AxisMax[axis - 1] = hi;
        request.Template.LogAxis[axis - 1] = Log[axis] ? 1 : 0;
        const char style = Style[axis];
        request.Template.LabelFormat[axis - 1] = style == 'E' ? FormatExponential : style == 'F' ? FormatFixed : FormatAutomatic;
        request.Template.LabelDigits[axis - 1] = static_cast<int16_t>(std::clamp(Digits[axis], 0, 9));
        request.Template.GridLines[axis - 1] = Grid[axis] ? 1 : 0;
        Extended step = 0;
        // A poor axis interval is not refused; 5 intervals are used instead. From 0 to 10, a step
        // of 2 gives 5 and a step of 3 gives 3.
        request.Template.Intervals[axis - 1] = static_cast<int16_t>(
            Number(Interval[axis], step) && step > 0 && step <= hi - lo ? std::nearbyint((hi - lo) / step) : 5);
    }
    int32_t first = 0, last = 0;
    bool ok = false;
    // Shown rows, made table rows by the offset.
    ParseIntegerText(FirstRow, first, ok);
    // The first row must exist in the table, while a last row beyond the end is cut back below.
    if (!ok || !WholeNumber(FirstRow) || first + RowOffset < 1 || first + RowOffset > rows_) return refuse(ceFirstRow);
    ParseIntegerText(LastRow, last, ok);
    if (!ok || !WholeNumber(LastRow) || last < first) return refuse(ceLastRow);
    // The limit is in shown numbers, so it has to be applied before the offset is added. With 10
    // rows and offset 1, a last row of 20 becomes 9 and then table row 10.
    last = std::min(last, rows_ - RowOffset);
    first += RowOffset;
    last += RowOffset;
    if (last <= first) return refuse(ceLastRow);
    Extended zMin = 0, zMax = 0, zStep = 0;
    if (!Number(Min[3], zMin)) return refuse(ceZMin);
    if (!Number(Max[3], zMax)) return refuse(ceZMax);
    if (!Number(Interval[3], zStep)) return refuse(ceZInterval);
    switch (CheckContourLevels(zMin, zMax, zStep, Bands)) {
        case TLevelCheck::Accepted: break;
        case TLevelCheck::BadMaximum: return refuse(ceZMax);
        case TLevelCheck::BadInterval: return refuse(ceZInterval);
        // CheckContourLevels has already shown its message, so the entry is marked without the
        // beep.
        case TLevelCheck::TooManyLevels: BadEntry = ceZInterval; return TContourOutcome::Refused;
    }
    int32_t window = 0;
    // Takes the lowest numbered window that exists and has no plot, so existing plots are not
    // replaced.
    for (int32_t w = 1; w <= PlotWindowCount && window == 0; ++w)
        if (PlotWindow(w) && !PlotWindow(w)->HasPlot()) window = w;
    if (window == 0) {
        ShowMessageDialog(LoadMessageText(ErrAllPlotWindowsAllocated), mkError, true);
        return TContourOutcome::Refused;
    }
    ContourLabels = Labels ? 1 : 0;
    // Stored as table rows, the form SetRows expects when it offers them again.
    FirstRun = first;
    LastRun = last;
    // A row past the end of a column reads as blank, and RunContourPlot then refuses it and names
    // the row.
    auto at = [](const TPlotColumn& c, int32_t r) { return r < static_cast<int32_t>(c.Values.size()) ? c.Values[r] : BlankValue; };
    if (TableMode2D) {
        std::vector<std::vector<Extended>> cells;
        for (int32_t c = firstColumn; c <= lastColumn; ++c) {
            cells.emplace_back();
            for (int32_t r = first; r <= last; ++r) cells.back().push_back(at(columns_[static_cast<std::size_t>(c - 1)], r));
        }
        // The template's axis limits are already filled in, and the chosen columns and rows are
        // spread over them. Rows are passed as shown numbers for the messages.
        if (!TableGridPoints(cells, request.Template, first - RowOffset, request)) {
            ShowMessageDialog(LoadMessageText(ErrContourNotEnoughData), mkError, true);
            return TContourOutcome::Refused;
        }
        request.Template.AxisName = {"Column", "Row"};
        request.XTitle = "Column";
        request.YTitle = "Row";
    } else {
        const TPlotColumn& x = columns_[static_cast<std::size_t>(Column[1])];
        const TPlotColumn& y = columns_[static_cast<std::size_t>(Column[2])];
        const TPlotColumn& z = columns_[static_cast<std::size_t>(Column[3])];
        // X, Y, Z and Rows grow together, so one index describes one point in all four.
        for (int32_t r = first; r <= last; ++r) {
            request.Points.X.push_back(at(x, r));
            request.Points.Y.push_back(at(y, r));
            request.Points.Z.push_back(at(z, r));
            request.Rows.push_back(r - RowOffset);
        }
        request.Template.AxisName = {x.Name.substr(0, PlotAxisNameChars), y.Name.substr(0, PlotAxisNameChars)};
        request.XTitle = PlotAxisLabel(x.Name, x.Units, TableKind);
        request.YTitle = PlotAxisLabel(y.Name, y.Units, TableKind);
    }
    request.Template.TableKind = static_cast<int16_t>(TableKind);
    request.Template.LineStyle = 1;
    request.Template.MinorTicks = {1, 1};
    request.Bands = Bands;
    request.Labels = Labels;
    request.Resolution = Resolution;
    request.Smoothing = Smoothing;
    request.ContourMin = zMin;
    request.ContourMax = zMax;
    request.ContourInterval = zStep;
    const TContourOutcome outcome = RunContourPlot(request, window, progress);
    // An empty result counts as done, since the window was already cleared and the dialog closes.
    if (outcome == TContourOutcome::Plotted || outcome == TContourOutcome::Empty) {
        ContourSmoothing = Smoothing;
        ContourResolution = Resolution;
        ContourTableMode = TableMode2D ? 1 : 0;
    }
    return outcome;
}

}  // namespace qel
