/*
 * Refreshes the lines of a plot window from their tables and fits the automatic axes round them.
 * CheckHotWire makes two passes: the first goes over the lines, takes over new values and widens
 * one TAxisData for each axis; the second turns those ranges into limits on a lead line, and
 * CopyAxisScale hands limits on to other lines. The line pass has to be complete before the axis
 * pass, since several lines can feed one range.
 */
#include "plots/model/AutomaticPlotData.h"

#include <algorithm>
#include <cmath>
#include "core/base/NumericHelpers.h"
#include "core/base/RunState.h"
#include "core/model/ModelStore.h"
#include "core/model/TableWindows.h"
#include "core/model/VariableTable.h"
#include "plots/model/AutomaticAxisScale.h"
#include "plots/model/PlotLineSource.h"
#include "plots/model/StalePlotLines.h"

namespace qel {

namespace {

// Range gathered for one axis. Both tests in Widen run for each value, so the first value sets Min
// and Max alike: 5 gives 5 and 5. A NaN fails both tests and leaves HasData false.
struct TAxisData {
    Extended Min = InfiniteValue;
    Extended Max = -InfiniteValue;
    bool HasData = false;
    int32_t FirstCurve = -1;
    void Widen(Extended v) {
        if (v < Min) { Min = v; HasData = true; }
        if (v > Max) { Max = v; HasData = true; }
    }
};

}  // namespace

void CopyAxisScale(TPlotWindow& w, int32_t code) {
    if (w.Curves.empty()) return;
    const TPlotCurve first = w.Curves.front();
    if (code == 1) {
        for (std::size_t i = 1; i < w.Curves.size(); ++i) {
            TPlotCurve& c = w.Curves[i];
            c.AxisMin[0] = first.AxisMin[0];
            c.AxisMax[0] = first.AxisMax[0];
            c.LogAxis[0] = first.LogAxis[0];
            c.ZeroLine[0] = first.ZeroLine[0];
        }
        return;
    }
    const TPlotCurve* source = &w.Curves.front();
    if (code == 3) {
        // Without a right-hand line after the front one there is no source, and nothing is copied.
        source = nullptr;
        for (std::size_t i = 1; i < w.Curves.size() && !source; ++i)
            if (w.Curves[i].AxisSide == 2) source = &w.Curves[i];
        if (!source) return;
    }
    const TPlotCurve from = *source;
    for (TPlotCurve& c : w.Curves) {
        if (c.AxisSide != from.AxisSide) continue;
        c.AxisMin[1] = from.AxisMin[1];
        c.AxisMax[1] = from.AxisMax[1];
        c.LogAxis[1] = from.LogAxis[1];
        c.ZeroLine[1] = from.ZeroLine[1];
        c.Intervals[1] = from.Intervals[1];
    }
}

bool CheckHotWire(TPlotWindow& w) {
    if (Printing) return false;
    const auto& autoScale = w.Settings.AutoScale;
    bool anyAuto = autoScale[1] || autoScale[2] || autoScale[3];
    for (const TPlotCurve& c : w.Curves) anyAuto = anyAuto || c.AutoUpdate;
    if (!anyAuto) return false;
    // Indexed by axis code 1 to 3, as AutoScale is, so entry 0 stays idle.
    TAxisData axes[4];
    bool changed = false;
    for (std::size_t i = 0; i < w.Curves.size(); ++i) {
        TPlotCurve& c = w.Curves[i];
        if (c.XData.empty()) continue;
        const int32_t yCode = c.AxisSide >= 2 ? 3 : 2;
        if (axes[1].FirstCurve < 0) axes[1].FirstCurve = static_cast<int32_t>(i);
        // Side 1 leads code 2 and side 2 leads code 3. The lead is noted before the source is
        // read, so a line can lead an axis without yielding values itself.
        if (axes[yCode].FirstCurve < 0 && c.AxisSide == yCode - 1) axes[yCode].FirstCurve = static_cast<int32_t>(i);
        const TLineSource source = ReadLineSource(c);
        // A column that has gone ends the whole update here.
        if (source.What == TLineSource::Found::NoColumn) return false;
        if (source.What != TLineSource::Found::Values) continue;
        // A line with a fit keeps the points its fit was made from: taken anew, they
        // would leave the fit describing other points. The window marks both stale.
        const bool follows = c.AutoUpdate && !HasFittedLine(w, i);
        std::vector<Extended>* data[2] = {&c.XData, &c.YData};
        const int32_t codes[2] = {1, yCode};
        // A negative PointCount is raised to 0 first; cast directly to size_t it would become a
        // huge bound.
        for (std::size_t point = 0; point < source.Rows.size() && point < static_cast<std::size_t>(std::max(c.PointCount, 0)); ++point) {
            for (std::size_t s = 0; s < 2; ++s) {
                std::vector<Extended>& d = *data[s];
                if (point >= d.size()) continue;
                const Extended value = source.Values[s][point];
                if (follows && d[point] != value) {
                    d[point] = value;
                    changed = true;
                }
                // Widened after the update, so that the range covers the points now held. A line
                // that does not follow its table counts too, with its old points.
                axes[codes[s]].Widen(d[point]);
                if (follows && c.ErrorBars[s] && c.HasErrorData[s]) {
                    Extended u = 0;
                    if (!LineErrorValue(source, c.TableKind, s, source.Rows[point], d[point], u)) {
                        // One failed error value switches off the bars of this direction for the
                        // whole line; the test above then skips its later points.
                        c.ErrorBars[s] = 0;
                    } else if (point < c.ErrorData[s].size()) {
                        c.ErrorData[s][point] = u;
                    }
                }
            }
        }
    }
    for (int32_t code = 1; code <= 3; ++code) {
        const TAxisData& a = axes[code];
        if (!autoScale[static_cast<std::size_t>(code)] || !a.HasData || a.FirstCurve < 0) continue;
        TPlotCurve& c = w.Curves[static_cast<std::size_t>(a.FirstCurve)];
        const std::size_t s = code == 1 ? 0 : 1;
        // The rule takes a 32-bit reference while the line keeps 16 bits, so the count passes
        // through a local and is stored only after success.
        int32_t intervals = c.Intervals[s];
        // The scale rule keeps the previous scale where it has none for the data.
        if (!ApplyScaleRule(a.Min, a.Max, c.LogAxis[s] == 1, c.AxisMin[s], c.AxisMax[s], intervals)) continue;
        if (code == 1 && c.LogAxis[s] != 1) {
            // As for a new plot: the first and last points stand clear of the frame.
            TAxisScale room{c.AxisMin[s], c.AxisMax[s], intervals, 0, {}};
            LeaveRoomPastEnds(a.Min, a.Max, room);
            c.AxisMin[s] = room.Min;
            c.AxisMax[s] = room.Max;
            intervals = room.Intervals;
        }
        c.Intervals[s] = static_cast<int16_t>(intervals);
        if (c.LogAxis[s] == 1) {
            c.LabelFormat[s] = 0;
            c.LabelDigits[s] = 0;
        } else {
            c.LabelFormat[s] = FormatAutomatic;
        }
        // Has to come after the room step and the stored interval count, because it copies what
        // the lines hold at this moment.
        CopyAxisScale(w, code);
        DocumentSaved = 0;
        changed = true;
    }
    return changed;
}

}  // namespace qel
