/*
 * Copies the columns of an open table into plot lines and adds each line's axis labels, legend
 * entry and macro line to the plot window. PlotColumnsOfTable takes a snapshot of the columns, and
 * the caller hands pointers to chosen ones to MakePlotCurves. That checks every column with
 * CheckPlotColumns before it touches the window, then makes one line per Y column. A running
 * template carries number, symbol, colour and scales from one line to the next, and the axis side
 * of a line depends on the lines already in the window. The legend and value labels are settled
 * last, when all the lines are in place.
 */
#include "plots/model/NewPlotCurves.h"

#include <algorithm>
#include "core/base/DrawingHelpers.h"
#include "core/base/MacroRecorder.h"
#include "core/errors/MessageIds.h"
#include "core/model/ModelStore.h"
#include "core/model/TableWindows.h"
#include "core/model/VariableTable.h"
#include "core/settings/ScreenFonts.h"
#include "core/settings/Settings.h"
#include "core/text/DisplayNames.h"
#include "core/text/NumberFormat.h"
#include "plots/model/LegendPlacement.h"
#include "plots/model/ValueLabelsOffLines.h"
#include "tables/TableForm.h"
#include "windows/NameDisplayRuns.h"

#include "windows/NameDisplayRuns.h"
namespace qel {

namespace {

// Colours and symbols that "Auto" hands out run through these.
constexpr int16_t LastAutoColor = 15;
// Both counts wrap after 15, but colours go back to 0 and symbols to 1.
constexpr int16_t LastAutoSymbol = 15;

// A kind that is not listed gets the tag of the parametric table.
const char* TableTag(int32_t kind) {
    switch (kind) {
        case PlotTableLookup: return "LOOK";
        case PlotTableArrays: return "ARR";
        case PlotTableIntegral: return "INT";
        default: return "PAR";
    }
}

std::string VariableName(int32_t index) {
    const TVariableRecord* v = VariableAt(MainModule, index);
    return v ? v->Name : std::string();
}

// Cut to the same length as axis names; an index without a variable gives an empty text.
std::string VariableUnits(int32_t index) {
    const TVariableRecord* v = VariableAt(MainModule, index);
    return v ? v->Units.substr(0, PlotAxisNameChars) : std::string();
}

// Compares the limits and log flags of both axes exactly; the number of intervals does not count.
// MakePlotCurves has already copied the first line's X limits when it asks, so there only the Y
// limits and the two log flags can differ.
bool SameScaleAsFirst(const TPlotCurve& c, const TPlotCurve& first) {
    return c.AxisMin[0] == first.AxisMin[0] && c.AxisMin[1] == first.AxisMin[1] &&
           c.AxisMax[0] == first.AxisMax[0] && c.AxisMax[1] == first.AxisMax[1] &&
           c.LogAxis[0] == first.LogAxis[0] && c.LogAxis[1] == first.LogAxis[1];
}

bool HasRightAxis(const TPlotWindow& w) {
    return std::any_of(w.Curves.begin(), w.Curves.end(), [](const TPlotCurve& c) { return c.AxisSide == 2; });
}

// The scale of the first right-axis line, which every line on that side shares.
const TPlotCurve* FirstRightCurve(const TPlotWindow& w) {
    // The pointer refers into the window's own list, so use it before another line is added.
    for (const TPlotCurve& c : w.Curves)
        if (c.AxisSide == 2) return &c;
    return nullptr;
}

// Intervals and the log flag go along with the limits, since lines on one side share one drawn
// scale. The X axis is left alone.
void TakeYScale(TPlotCurve& c, const TPlotCurve& from) {
    c.AxisMin[1] = from.AxisMin[1];
    c.AxisMax[1] = from.AxisMax[1];
    c.Intervals[1] = from.Intervals[1];
    c.LogAxis[1] = from.LogAxis[1];
}

void AddAxisLabels(TPlotWindow& w, const TPlotCurve& c, const std::string& xText, const std::string& yText,
                   bool xLabel, bool yLabel) {
    const TSmallRectArray& r = w.Settings.PlotArea;
    const TPreferences& p = Preferences;
    if (xLabel) {
        TPlotTextItem& t = w.NewText(xText, 0, 0, p.PlotTextFonts[0], static_cast<int16_t>(p.PlotTextSizes[0] * 5 / 4), 1,
                                     0, 0);
        // Centred under the plot area, whose right edge is inclusive. With edges 100 and 499 and
        // an estimated width of 60, the middle is 300 and the text starts at 270.
        t.Extent[0] = static_cast<int16_t>((r[0] + r[2] + 1) / 2 - EstimateNameWidth(xText) / 2);
        t.Extent[1] = static_cast<int16_t>(r[3] + ScreenLineHeight * 6 / 5);
        t.Extent[2] = t.Extent[3] = UnmeasuredExtent;
    }
    if (yLabel) {
        TPlotTextItem& t = w.NewText(yText, 1, 0, p.PlotTextFonts[1], static_cast<int16_t>(p.PlotTextSizes[1] * 5 / 4), 1,
                                     0, 0);
        TNumberFormat f;
        // Label format 1 is fixed and 3 automatic; every other value is written as exponential.
        f.Kind = c.LabelFormat[1] == 1 ? FormatFixed : c.LabelFormat[1] == 3 ? FormatAutomatic : FormatExponential;
        f.Digits = c.LabelDigits[1];
        // A first guess at the room for the scale's numbers: the characters of the upper limit at
        // a fixed width, plus 20 pixels. The measured label width below can only push the title
        // further out.
        const int32_t width = static_cast<int32_t>(FormatNumber(c.AxisMax[1], f).size()) * ScreenCharWidth + 20;
        int32_t left = c.AxisSide == 2 ? r[2] + width - 5 : r[0] - width - 5;
        // Clear of the scale's labels as the window draws them, at the side's own size.
        const int32_t labels = YScaleLabelWidth(c, w.Settings.AxisTextSize[c.AxisSide == 2 ? 3 : 2]);
        const int32_t titleHeight = static_cast<int32_t>(EstimatedTextSize(t).Y);
        if (c.AxisSide == 2) left = std::max(left, r[2] + 3 + labels + 4);
        else left = std::min(left, r[0] - 1 - labels - 4 - titleHeight);
        // Kept at least 5 pixels from the window's left edge, even when wide scale labels would
        // push it beyond. The name's width is used along the vertical here, to centre the title on
        // the plot area's height.
        t.Extent[0] = static_cast<int16_t>(std::max(left, 5));
        t.Extent[1] = static_cast<int16_t>((r[1] + r[3]) / 2 - EstimateNameWidth(yText) / 2);
        t.Extent[2] = t.Extent[3] = UnmeasuredExtent;
    }
}

void AddLegend(TPlotWindow& w, const TPlotCurve& c) {
    const TPreferences& p = Preferences;
    // The entry carries the line's CurveNumber, where axis labels carry 0, and is one size smaller
    // than the plot text.
    w.NewText(NamePlotText(c.AxisName[1]), 0, c.CurveNumber, p.PlotTextFonts[0],
              static_cast<int16_t>(p.PlotTextSizes[0] - 1), 0, 0, 1);
    // Below the entries there are, the column where no curve runs.
    ArrangeLegend(w, 1);
}

// The run whose integrals an Integral-table line shows: the run the table window has
// selected when its columns keep a copy per run, else 0.
Extended SelectedIntegralRun() {
    const TTableForm* t = TableFormOf(IntegralTableKind);
    // The first column stands for all of them: if it has no values per run, the result is 0.
    if (!t || t->Columns.empty() || t->Columns.front().RunValues.empty()) return 0;
    return t->RunSelector.Value;
}

std::string RowsAndStyle(const TPlotCurve& c) {
    return "  Rows=" + std::to_string(c.FirstRow) + ".." + std::to_string(c.LastRow) +
           "  Line=" + std::to_string(c.LineStyle) + "  Symbol=" + std::to_string(c.Symbol);
}

}  // namespace

// Values are copied, so later edits of the table do not reach a list already taken.
std::vector<TPlotColumn> PlotColumnsOfTable(int32_t kind) {
    std::vector<TPlotColumn> out;
    TTableForm* t = TableFormOf(kind);
    if (!t) return out;
    for (std::size_t i = 0; i < t->Columns.size(); ++i) {
        const TTableColumn& c = t->Columns[i];
        TPlotColumn p;
        p.Values = c.Values;
        if (kind == ParametricTableKind || kind == IntegralTableKind) {
            p.Source = static_cast<int16_t>(c.VarIndex);
            p.Name = VariableName(c.VarIndex);
            p.Units = VariableUnits(c.VarIndex);
        } else {
            p.Source = static_cast<int16_t>(i + 1);
            // A title such as "h", CR, "[kJ/kg]" splits into the name "h" and the units "[kJ/kg]".
            // Without a CR the whole title is the name and the units stay empty.
            const std::size_t cr = c.Name.find('\r');
            p.Name = c.Name.substr(0, cr);
            p.Units = cr == std::string::npos ? std::string() : c.Name.substr(cr + 1);
        }
        p.Name = p.Name.substr(0, PlotAxisNameChars);
        if (kind == ParametricTableKind) {
            // The run uncertainties belong to the calculated variable's column only.
            p.ErrorValues.assign(c.Values.size(), 0);
            const TVariableRecord* v = VariableAt(MainModule, c.VarIndex);
            // RunUncertainties starts at 0 for run 1, while entry 0 of the values is unused, so
            // row r reads entry r - 1. A blank uncertainty becomes 0. A relative one is multiplied
            // by the row's value: 0.02 at a value of 50 gives an error of 1.
            if (v && c.Number == t->UncertaintyColumn)
                for (std::size_t r = 1; r < c.Values.size() && r <= t->RunUncertainties.size(); ++r) {
                    Extended u = t->RunUncertainties[r - 1];
                    if (u == BlankValue) u = 0;
                    if (v->UncertaintyRelative && c.Values[r] != BlankValue) u *= c.Values[r];
                    p.ErrorValues[r] = u;
                }
        }
        out.push_back(std::move(p));
    }
    return out;
}

TPlotColumnCheck CheckPlotColumns(const TPlotColumn& x, const std::vector<const TPlotColumn*>& ys, int32_t firstRow,
                                  int32_t lastRow, int32_t rowOffset, bool logX, bool logY) {
    auto check = [&](const TPlotColumn& c, bool log) -> TPlotColumnCheck {
        // A row outside the column counts as blank. MakePlotCurves relies on this: once the check
        // has passed, it indexes the values without testing the range again.
        for (int32_t r = firstRow; r <= lastRow; ++r) {
            const Extended v = r >= 0 && static_cast<std::size_t>(r) < c.Values.size() ? c.Values[static_cast<std::size_t>(r)]
                                                                                      : BlankValue;
            if (v == BlankValue) return {ErrPlotMissingData, r - rowOffset};
            if (log && !(v > 0)) return {ErrPlotLogOfNonPositive, r - rowOffset};
        }
        return {};
    };
    if (TPlotColumnCheck c = check(x, logX); c.Message) return c;
    for (const TPlotColumn* y : ys)
        if (TPlotColumnCheck c = check(*y, logY); c.Message) return c;
    return {};
}

std::string PlotAxisLabel(const std::string& name, const std::string& units, int32_t tableKind) {
    std::string text = NamePlotText(name);
    if (!units.empty()) {
        // Lookup and Arrays units already have their brackets. Otherwise "T" with units "C"
        // becomes "T  [C]", and a text that begins with a backslash gets a backslash before the
        // opening bracket too.
        if (tableKind == PlotTableLookup || tableKind == PlotTableArrays) text += "  " + units;
        else text += (text.rfind('\\', 0) == 0 ? "  \\[" : "  [") + units + "]";
    }
    return text;
}

std::string NewPlotMacroLine(int32_t tableKind, const TPlotCurve& c) {
    return std::string("NewPlot  Table=") + TableTag(tableKind) + "  X=" + c.AxisName[0] + "  Y=" + c.AxisName[1] +
           RowsAndStyle(c) + "  Color=" + std::to_string(c.Color);
}

// Unlike the NewPlot line, this one writes the colour by name. RIGHT is added only when the line
// is not on the left axis, so the side must be settled first.
std::string OverlayPlotMacroLine(int32_t window, int32_t tableKind, const TPlotCurve& c) {
    std::string line = "OverlayPlot " + std::to_string(window) + " Table=" + TableTag(tableKind) + "  X=" + c.AxisName[0] +
                       "  Y=" + c.AxisName[1] + RowsAndStyle(c) + "  Color=" + ColorIndexToName(c.Color);
    if (c.AxisSide != 1) line += "  RIGHT";
    return line;
}

TNewPlotResult MakePlotCurves(const TNewPlotRequest& q) {
    TNewPlotResult result;
    TPlotWindow* w = PlotWindow(q.Window);
    // Without a window, an X column or any Y column the result has message 0 and CurvesMade 0, so
    // message 0 alone does not prove that a line was made.
    if (!w || !q.X || q.Y.empty()) return result;
    // Counted in 64 bits, so that extreme row numbers cannot overflow; the count is capped before
    // it is narrowed for the record check. A reversed range, such as rows 5 to 4 with 0 points, is
    // refused with the same message.
    const int64_t points = static_cast<int64_t>(q.LastRow) - q.FirstRow + 1;
    if (points < 1 || !CurveFitsStoredRecord(static_cast<int32_t>(std::min<int64_t>(points, INT32_MAX)), q.FirstRow,
                                             q.LastRow)) {
        result.Message = ErrPlotTooManyPoints;
        result.Param = std::to_string(points);
        return result;
    }
    // Every column over every row before anything is made: a failure leaves the
    // window as it was, so that pressing OK again does not double the lines.
    const TPlotColumnCheck check =
        CheckPlotColumns(*q.X, q.Y, q.FirstRow, q.LastRow, q.RowOffset, q.Template.LogAxis[0] != 0,
                         q.Template.LogAxis[1] != 0);
    if (check.Message) {
        result.Message = check.Message;
        result.Param = std::to_string(check.Row);
        return result;
    }
    // An overlay asked for on a window without a plot is made as a new plot. From here on the
    // window changes, so every refusal has to come before this line.
    bool overlay = q.Overlay && w->HasPlot();
    if (!overlay) w->DisposeAll();
    bool rightAxis = HasRightAxis(*w);
    TPlotCurve templ = q.Template;
    templ.TableKind = static_cast<int16_t>(q.TableKind);
    templ.FirstRow = q.FirstRow;
    templ.LastRow = q.LastRow;
    templ.PointCount = static_cast<int32_t>(points);
    templ.IntegralRun = q.TableKind == PlotTableIntegral ? SelectedIntegralRun() : NoIntegralRun;
    templ.Kind = 0;
    templ.MinorTicks = {1, 1};
    templ.LogTicks = {0, 0};
    templ.ZeroLine = {0, 0};
    templ.SymbolSize = 6;
    templ.SymbolStep = 1;
    // On a window with three lines the first overlay gets number 4, and with "Auto" symbol 4 and
    // colour 3.
    templ.CurveNumber = static_cast<int16_t>(overlay ? w->Curves.size() + 1 : 1);
    if (q.AutoSymbol) templ.Symbol = templ.CurveNumber;
    if (q.AutoColor) templ.Color = static_cast<int16_t>(templ.CurveNumber - 1);
    for (const TPlotColumn* y : q.Y) {
        TPlotCurve c = templ;
        c.Source = {q.X->Source, y->Source};
        c.AxisName = {q.X->Name.substr(0, PlotAxisNameChars), y->Name.substr(0, PlotAxisNameChars)};
        c.XData.clear();
        c.YData.clear();
        for (int32_t r = q.FirstRow; r <= q.LastRow; ++r) {
            c.XData.push_back(q.X->Values[static_cast<std::size_t>(r)]);
            c.YData.push_back(y->Values[static_cast<std::size_t>(r)]);
        }
        c.HasErrorData = {false, false};
        c.ErrorData = {};
        if (q.TableKind == PlotTableParametric) {
            const TPlotColumn* sources[2] = {q.X, y};
            for (std::size_t axis = 0; axis < 2; ++axis) {
                // Only an axis with error bars switched on gets error data; rows the column has no
                // error value for get 0.
                if (!c.ErrorBars[axis]) continue;
                c.HasErrorData[axis] = true;
                for (int32_t r = q.FirstRow; r <= q.LastRow; ++r) {
                    const std::vector<Extended>& e = sources[axis]->ErrorValues;
                    c.ErrorData[axis].push_back(static_cast<std::size_t>(r) < e.size() ? e[static_cast<std::size_t>(r)] : 0);
                }
            }
        } else {
            // PlotColumnsOfTable fills error values for the parametric table only, so lines from
            // other tables lose their bars.
            c.ErrorBars = {0, 0};
        }
        // The side of an overlay: the right axis when asked for on a plot that has
        // one; on a plot without, the left when both scales equal the first line's.
        c.AxisSide = 1;
        // An overlay takes the X limits of the window's first line. With a right axis present,
        // RightSide puts it there on that axis's Y scale. Without one, a differing scale starts a
        // right axis and the line keeps its own Y scale.
        if (overlay) {
            c.GridLines[0] = 0;
            const TPlotCurve& first = w->Curves.front();
            c.AxisMin[0] = first.AxisMin[0];
            c.AxisMax[0] = first.AxisMax[0];
            if (rightAxis) {
                if (q.RightSide) {
                    c.AxisSide = 2;
                    if (const TPlotCurve* right = FirstRightCurve(*w)) TakeYScale(c, *right);
                }
            } else if (!SameScaleAsFirst(c, first)) {
                c.AxisSide = 2;
            }
        }
        const bool firstOfPlot = c.CurveNumber == 1;
        // A line that opens the right axis needs a Y title there even though it is not the first
        // of the plot. This must be worked out before rightAxis is updated below, or the title
        // would be missed.
        const bool startsRight = c.AxisSide == 2 && !rightAxis;
        result.MacroLines.push_back(overlay ? OverlayPlotMacroLine(q.Window, q.TableKind, c)
                                            : NewPlotMacroLine(q.TableKind, c));
        RecordMacroLine(result.MacroLines.back());
        w->Curves.push_back(c);
        AddAxisLabels(*w, c, PlotAxisLabel(c.AxisName[0], q.X->Units, q.TableKind),
                      PlotAxisLabel(c.AxisName[1], y->Units, q.TableKind), firstOfPlot, firstOfPlot || startsRight);
        if (q.Legend) AddLegend(*w, c);
        ++result.CurvesMade;
        if (c.AxisSide == 2) rightAxis = true;
        // The following Y items are overlays of the same window.
        overlay = true;
        ++templ.CurveNumber;
        if (q.AutoColor) templ.Color = static_cast<int16_t>(templ.Color >= LastAutoColor ? 0 : templ.Color + 1);
        if (q.AutoSymbol) templ.Symbol = static_cast<int16_t>(templ.Symbol >= LastAutoSymbol ? 1 : templ.Symbol + 1);
        // The next Y column starts from the scales this line ended with, including any taken from
        // the first line or the right axis.
        templ.AxisMin = c.AxisMin;
        templ.AxisMax = c.AxisMax;
        templ.Intervals = c.Intervals;
        templ.LogAxis = c.LogAxis;
    }
    // The new lines may run where the legend stood, or under a chart's value labels.
    if (result.CurvesMade > 0) {
        ArrangeLegend(*w);
        KeepValueLabelsOffLines(*w);
    }
    // Whether the window comes up is the caller's choice: Plot Setup shows it, a macro
    // only when it runs from the Macro window.
    return result;
}

}  // namespace qel
