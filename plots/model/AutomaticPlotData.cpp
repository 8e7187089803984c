#include "plots/model/AutomaticPlotData.h"

#include <cmath>
#include "core/base/NumericHelpers.h"
#include "core/base/RunState.h"
#include "core/model/ModelStore.h"
#include "core/model/TableWindows.h"
#include "core/model/VariableTable.h"
#include "plots/model/AutomaticAxisScale.h"
#include "tables/TableForm.h"

namespace qel {

namespace {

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

const TTableColumn* ColumnOfSource(const TTableForm& t, int32_t source) {
    for (const TTableColumn& c : t.Columns)
        if (c.VarIndex == source) return &c;
    return nullptr;
}

// The error value of one point: the run uncertainty for the calculated variable of an
// uncertainty propagation (times the value when relative), 0 for every other column.
// False when the column's variable cannot be had.
bool ErrorValue(const TTableForm& t, int32_t kind, const TTableColumn& column, int32_t row, Extended value,
                Extended& u) {
    const TVariableRecord* v = VariableAt(MainModule, column.VarIndex);
    if (!v) return false;
    u = 0;
    if (kind == ParametricTableKind && column.Number == t.UncertaintyColumn && row >= 1 &&
        static_cast<std::size_t>(row) <= t.RunUncertainties.size() && v->Uncertainty != BlankValue) {
        u = t.RunUncertainties[static_cast<std::size_t>(row) - 1];
        if (u == BlankValue) u = 0;
        if (v->UncertaintyRelative) u *= value;
    }
    return true;
}

// Shows an Integral-table run for the time of one line's update.
class IntegralRunScope {
public:
    IntegralRunScope(TTableForm* t, const TPlotCurve& c) {
        if (!t || c.TableKind != IntegralTableKind) return;
        const int64_t run = static_cast<int64_t>(RoundToWhole(c.IntegralRun));
        if (c.IntegralRun > 0.999L && run <= t->RunSelector.Maximum) {
            table_ = t;
            remembered_ = t->RunSelector.Value;
            t->SelectRun(static_cast<int32_t>(run));
        }
    }
    ~IntegralRunScope() {
        if (table_) table_->SelectRun(remembered_);
    }
    IntegralRunScope(const IntegralRunScope&) = delete;
    IntegralRunScope& operator=(const IntegralRunScope&) = delete;

private:
    TTableForm* table_ = nullptr;
    int32_t remembered_ = 0;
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
    TAxisData axes[4];
    bool changed = false;
    for (std::size_t i = 0; i < w.Curves.size(); ++i) {
        TPlotCurve& c = w.Curves[i];
        if (c.XData.empty()) continue;
        const int32_t yCode = c.AxisSide >= 2 ? 3 : 2;
        if (axes[1].FirstCurve < 0) axes[1].FirstCurve = static_cast<int32_t>(i);
        if (axes[yCode].FirstCurve < 0 && c.AxisSide == yCode - 1) axes[yCode].FirstCurve = static_cast<int32_t>(i);
        if (c.TableKind <= 0 || c.TableKind > IntegralTableKind) continue;
        TTableForm* t = TableFormOf(c.TableKind);
        if (!t) continue;
        const IntegralRunScope run(t, c);
        const TTableColumn* columns[2] = {ColumnOfSource(*t, c.Source[0]), ColumnOfSource(*t, c.Source[1])};
        // A column that has gone ends the whole update here.
        if (!columns[0] || !columns[1]) return false;
        const int32_t rows = TableRows[static_cast<std::size_t>(c.TableKind)];
        if (rows < c.LastRow || c.LastRow < c.FirstRow) continue;
        std::vector<Extended>* data[2] = {&c.XData, &c.YData};
        const int32_t codes[2] = {1, yCode};
        int32_t n = 0;
        for (int32_t r = c.FirstRow; r <= c.LastRow && n < c.PointCount; ++r) {
            Extended values[2];
            bool blank = false;
            for (std::size_t s = 0; s < 2; ++s) {
                const auto& v = columns[s]->Values;
                values[s] = r >= 0 && static_cast<std::size_t>(r) < v.size() ? v[static_cast<std::size_t>(r)] : BlankValue;
                blank = blank || values[s] == BlankValue;
            }
            if (blank) continue;
            const std::size_t point = static_cast<std::size_t>(n++);
            for (std::size_t s = 0; s < 2; ++s) {
                std::vector<Extended>& d = *data[s];
                if (point >= d.size()) continue;
                if (c.AutoUpdate && d[point] != values[s]) {
                    d[point] = values[s];
                    changed = true;
                }
                axes[codes[s]].Widen(d[point]);
                if (c.AutoUpdate && c.ErrorBars[s] && c.HasErrorData[s]) {
                    Extended u = 0;
                    if (!ErrorValue(*t, c.TableKind, *columns[s], r, d[point], u)) {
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
        CopyAxisScale(w, code);
        DocumentSaved = 0;
        changed = true;
    }
    return changed;
}

}  // namespace qel
