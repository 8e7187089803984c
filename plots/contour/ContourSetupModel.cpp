/*
 * Backs the setup of a contour plot: proposes axis limits as text from the chosen table columns,
 * checks what was entered and starts the plot. Activate copies the namespace-level settings and
 * ends in ChooseTable, which loads the columns and row count that Propose and Ok work on. Ok
 * parses the texts back into numbers, fills a request and hands it to RunContourPlot. Settings
 * flow back at different moments: bands as soon as they change, labels once a free window is
 * found, smoothing and resolution after a run that plotted or came out empty.
 */
#include "plots/contour/ContourSetupModel.h"
#include <algorithm>
#include <cmath>
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/model/TableWindows.h"
#include "core/text/NumberFormat.h"
#include "core/text/TextNumbers.h"
#include "plots/model/AutomaticAxisScale.h"
#include "plots/model/PlotWindowModel.h"

namespace qel {

int32_t ContourSmoothing = 1;
int32_t ContourResolution = 15;
uint8_t ContourTableMode = 0;
uint8_t ContourBands = 0;
uint8_t ContourLabels = 1;

// The same values as the initialisers above, to be changed together with them. An active model
// keeps its own copies until the next Activate.
void ResetContourSettings() {
    ContourSmoothing = 1;
    ContourResolution = 15;
    ContourTableMode = 0;
    ContourBands = 0;
    ContourLabels = 1;
}

namespace {

// A blank counts as no number. The value is overwritten even when the result is false, so it is to
// be used only after true.
bool Number(const std::string& text, Extended& value) {
    bool ok = false;
    value = ParseValueText(text, ok);
    return ok && value != BlankValue;
}

}  // namespace

void TContourSetupModel::Activate() {
    for (int32_t k = 1; k <= 4; ++k) TableExists[k] = !PlotColumnsOfTable(k).empty();
    Resolution = ContourResolution;
    Smoothing = ContourSmoothing;
    Bands = ContourBands != 0;
    Labels = ContourLabels != 0;
    int32_t kind = 1;
    // Steps through 1, 2, 3, 4 and wraps to 1, so with no table at all the search ends at kind 1
    // and ChooseTable works with an empty column list.
    for (int32_t k = 0; k < 4 && !TableExists[kind]; ++k) kind = kind % 4 + 1;
    ChooseTable(kind);
}

void TContourSetupModel::ChooseTable(int32_t kind) {
    TableKind = kind;
    columns_ = PlotColumnsOfTable(kind);
    Names.clear();
    for (const TPlotColumn& c : columns_) Names.push_back(c.Name);
    rows_ = kind >= 1 && kind <= 4 ? std::max(TableRows[static_cast<std::size_t>(kind)], 0) : 0;
    FirstRow = "1";
    LastRow = std::to_string(std::max(rows_, 1));
    // Axes count from 1, so entry 0 is a filler: x, y and z start on the first, second and third
    // column. In a shorter table an index lies past the list, which Propose and Ok both test for.
    Column = {0, 0, 1, 2};
    for (int32_t axis = 1; axis <= 3; ++axis) Propose(axis);
}

void TContourSetupModel::ChooseColumn(int32_t axis, int32_t listIndex, bool keepLimits) {
    Column[axis] = listIndex;
    if (!keepLimits) Propose(axis);
}

void TContourSetupModel::SetLog(int32_t axis, bool log) {
    Log[axis] = log;
    Propose(axis);
}

void TContourSetupModel::SetBands(bool bands) {
    Bands = bands;
    ContourBands = bands ? 1 : 0;
}

void TContourSetupModel::Propose(int32_t axis) {
    const int32_t index = Column[axis];
    Min[axis] = Max[axis] = Interval[axis] = "";
    if (index < 0 || index >= static_cast<int32_t>(columns_.size())) {
        Min[axis] = LoadMessageText(MsgNoPlotData);
        return;
    }
    TDataRange range;
    int32_t firstNonPositive = 0;
    const std::vector<Extended>& v = columns_[static_cast<std::size_t>(index)].Values;
    // Row values start at index 1, which leaves 0 free to mean that no non-positive row was found.
    for (std::size_t r = 1; r < v.size(); ++r) {
        range.Add(v[r]);
        if (v[r] != BlankValue && v[r] <= 0 && firstNonPositive == 0) firstNonPositive = static_cast<int32_t>(r);
    }
    if (range.Empty()) {
        Min[axis] = LoadMessageText(MsgNoPlotData);
        return;
    }
    const bool log = axis <= 2 && Log[axis];
    if (log && firstNonPositive > 0) {
        // A log axis needs positive data: the row that is not is named.
        SetMessageParam(1, std::to_string(firstNonPositive));
        ShowMessageDialog(LoadMessageText(ErrPlotLogOfNonPositive), mkError, true);
        Log[axis] = false;
    }
    TAxisScale scale;
    scale.Format = TNumberFormat{FormatAutomatic, 4};
    // Log is read again instead of the local copy, since the branch above may just have cleared
    // it; the proposal is then linear.
    ProposeAxisScale(range.Min, range.Max, axis <= 2 && Log[axis], scale);
    if (axis <= 2) Digits[axis] = scale.Digits;
    // The limits are shown with the digits of the proposal.
    const TNumberFormat format{FormatFixed, static_cast<int16_t>(std::clamp(scale.Digits, 0, 9))};
    Min[axis] = FormatNumber(scale.Min, format);
    Max[axis] = FormatNumber(scale.Max, format);
    if (scale.Intervals > 0) Interval[axis] = FormatNumber((scale.Max - scale.Min) / scale.Intervals, format);
}

// Checks run in the order columns, x and y limits, rows, levels, free window. The first failure
// returns before a plot is started, and a failed entry is named in BadEntry.
TContourOutcome TContourSetupModel::Ok(const TContourProgress& progress) {
    BadEntry = ceNone;
    ClearErrorState();
    auto refuse = [&](TContourEntry entry) {
        BadEntry = entry;
        ThrottledBeep();
        return TContourOutcome::Refused;
    };
    // Three columns are needed; a shorter table is refused, never read beyond its list.
    for (int32_t axis = 1; axis <= 3; ++axis)
        if (Column[axis] < 0 || Column[axis] >= static_cast<int32_t>(columns_.size())) return refuse(ceColumns);
    TContourRequest request;
    Extended lo = 0, hi = 0;
    for (int32_t axis = 1; axis <= 2; ++axis) {
        const TContourEntry base = axis == 1 ? ceXMin : ceYMin;
        if (!Number(Min[axis], lo)) return refuse(base);
        // The maximum's entry is taken as the one right after the minimum's, so the order of the
        // enum matters. The negated comparison also refuses a NaN.
        if (!Number(Max[axis], hi) || !(hi > lo)) return refuse(static_cast<TContourEntry>(base + 1));
        if (Log[axis] && lo <= 0) return refuse(base);
        request.Template.AxisMin[axis - 1] = lo;
        request.Template.AxisMax[axis - 1] = hi;
        request.Template.LogAxis[axis - 1] = Log[axis] ? 1 : 0;
        request.Template.LabelFormat[axis - 1] = FormatFixed;
        request.Template.LabelDigits[axis - 1] = static_cast<int16_t>(Digits[axis]);
        Extended step = 0;
        // The step becomes a whole count: 0 to 10 by 2.5 gives 4, by 3 gives 3, so the typed step
        // may only be approximated. A missing, non-positive or too wide step gives 5.
        request.Template.Intervals[axis - 1] = static_cast<int16_t>(
            Number(Interval[axis], step) && step > 0 && step <= hi - lo ? std::nearbyint((hi - lo) / step) : 5);
    }
    int32_t first = 0, last = 0;
    bool ok = false;
    ParseIntegerText(FirstRow, first, ok);
    if (!ok || first < 1 || first > rows_) return refuse(ceFirstRow);
    ParseIntegerText(LastRow, last, ok);
    if (!ok || last < first) return refuse(ceLastRow);
    last = std::min(last, rows_);
    // Tested after clipping to the table: with 50 rows, 50 to 60 becomes 50 to 50 and is refused,
    // as two rows are the least accepted.
    if (last <= first) return refuse(ceLastRow);
    Extended zMin = 0, zMax = 0, zStep = 0;
    if (!Number(Min[3], zMin)) return refuse(ceZMin);
    if (!Number(Max[3], zMax)) return refuse(ceZMax);
    if (!Number(Interval[3], zStep)) return refuse(ceZInterval);
    switch (CheckContourLevels(zMin, zMax, zStep, Bands)) {
        case TLevelCheck::Accepted: break;
        case TLevelCheck::BadMaximum: return refuse(ceZMax);
        case TLevelCheck::BadInterval: return refuse(ceZInterval);
        case TLevelCheck::TooManyLevels: BadEntry = ceZInterval; return TContourOutcome::Refused;
    }
    int32_t window = 0;
    for (int32_t w = 1; w <= PlotWindowCount && window == 0; ++w)
        if (PlotWindow(w) && !PlotWindow(w)->HasPlot()) window = w;
    if (window == 0) {
        ShowMessageDialog(LoadMessageText(ErrAllPlotWindowsAllocated), mkError, true);
        return TContourOutcome::Refused;
    }
    ContourLabels = Labels ? 1 : 0;
    FirstRun = first;
    LastRun = last;
    const TPlotColumn& x = columns_[static_cast<std::size_t>(Column[1])];
    const TPlotColumn& y = columns_[static_cast<std::size_t>(Column[2])];
    const TPlotColumn& z = columns_[static_cast<std::size_t>(Column[3])];
    // A column that ends early yields blanks, which keeps X, Y, Z and Rows the same length.
    auto at = [](const TPlotColumn& c, int32_t r) { return r < static_cast<int32_t>(c.Values.size()) ? c.Values[r] : BlankValue; };
    for (int32_t r = first; r <= last; ++r) {
        request.Points.X.push_back(at(x, r));
        request.Points.Y.push_back(at(y, r));
        request.Points.Z.push_back(at(z, r));
        request.Rows.push_back(r);
    }
    request.Template.AxisName = {x.Name.substr(0, PlotAxisNameChars), y.Name.substr(0, PlotAxisNameChars)};
    request.Template.TableKind = static_cast<int16_t>(TableKind);
    request.Template.LineStyle = 1;
    request.Template.MinorTicks = {1, 1};
    request.XTitle = PlotAxisLabel(x.Name, x.Units, TableKind);
    request.YTitle = PlotAxisLabel(y.Name, y.Units, TableKind);
    request.Bands = Bands;
    request.Labels = Labels;
    request.Resolution = Resolution;
    request.Smoothing = Smoothing;
    request.ContourMin = zMin;
    request.ContourMax = zMax;
    request.ContourInterval = zStep;
    const TContourOutcome outcome = RunContourPlot(request, window, progress);
    if (outcome == TContourOutcome::Plotted || outcome == TContourOutcome::Empty) {
        ContourSmoothing = Smoothing;
        ContourResolution = Resolution;
        ContourTableMode = 0;
    }
    return outcome;
}

}  // namespace qel
