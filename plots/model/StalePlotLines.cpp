#include "plots/model/StalePlotLines.h"

#include <algorithm>
#include <cctype>
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "plots/model/PlotLineSource.h"
#include "tables/TableForm.h"

namespace qel {

namespace {

// A fitted line carries its data line's table kind less 1000 times the fit kind.
int32_t FittedBaseKind(const TPlotCurve& c) {
    int32_t k = c.TableKind;
    if (k > -500) return 0;
    while (k < -500) k += 1000;
    return k;
}

// Lines that are drawn from their points, not from a grid: contour segments and
// bands come from a table's cells in another way.
bool DrawnFromRows(const TPlotCurve& c) { return c.Kind != 4 && c.Kind != 5; }

// The title of a Lookup or Arrays column as the plot names it: up to its line break.
std::string ColumnTitle(const std::string& name) { return name.substr(0, name.find('\r')).substr(0, PlotAxisNameChars); }

bool SameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

bool TableLineIsStale(const TPlotCurve& c) {
    const TLineSource source = ReadLineSource(c);
    if (source.What != TLineSource::Found::Values) return true;
    // An Arrays column is found by its number, which a new array before it moves:
    // the name the plot shows must still be the column's.
    if (c.TableKind == PlotTableArrays)
        for (std::size_t s = 0; s < 2; ++s)
            if (!SameText(ColumnTitle(source.Columns[s]->Name), c.AxisName[s])) return true;
    const std::size_t drawn = c.PointCount <= 0 ? 0 : std::min({static_cast<std::size_t>(c.PointCount), c.XData.size(), c.YData.size()});
    if (source.Rows.size() != drawn) return true;
    const std::vector<Extended>* data[2] = {&c.XData, &c.YData};
    for (std::size_t s = 0; s < 2; ++s) {
        const bool bars = c.ErrorBars[s] && c.HasErrorData[s];
        for (std::size_t p = 0; p < drawn; ++p) {
            if ((*data[s])[p] != source.Values[s][p]) return true;
            if (!bars || p >= c.ErrorData[s].size()) continue;
            Extended u = 0;
            if (LineErrorValue(source, c.TableKind, s, source.Rows[p], source.Values[s][p], u) && c.ErrorData[s][p] != u)
                return true;
        }
    }
    return false;
}

// The line a fitted line was made from: the first line before it drawn from the same
// table and columns on the same side; npos when there is none.
std::size_t DataLineOf(const TPlotWindow& w, std::size_t fitted) {
    const TPlotCurve& f = w.Curves[fitted];
    const int32_t base = FittedBaseKind(f);
    for (std::size_t i = 0; i < fitted; ++i) {
        const TPlotCurve& c = w.Curves[i];
        if (c.TableKind == base && c.Source == f.Source && c.AxisSide == f.AxisSide && DrawnFromRows(c)) return i;
    }
    return std::string::npos;
}

std::string NumbersText(const std::vector<int16_t>& numbers) {
    std::string text;
    for (std::size_t i = 0; i < numbers.size(); ++i)
        text += (i == 0 ? "" : i + 1 == numbers.size() ? " and " : ", ") + std::to_string(numbers[i]);
    return text;
}

}  // namespace

bool HasFittedLine(const TPlotWindow& w, std::size_t index) {
    for (std::size_t i = index + 1; i < w.Curves.size(); ++i)
        if (FittedBaseKind(w.Curves[i]) >= PlotTableParametric && DataLineOf(w, i) == index) return true;
    return false;
}

bool IsStalePlotLine(const TPlotWindow& w, std::size_t index) {
    if (index >= w.Curves.size()) return false;
    const TPlotCurve& c = w.Curves[index];
    if (!DrawnFromRows(c)) return false;
    if (IsTableLine(c)) return TableLineIsStale(c);
    const int32_t base = FittedBaseKind(c);
    if (base < PlotTableParametric || base > PlotTableIntegral) return false;
    const std::size_t data = DataLineOf(w, index);
    // A fit whose data line has gone cannot be checked against any table.
    return data == std::string::npos || IsStalePlotLine(w, data);
}

std::vector<int16_t> StalePlotLineNumbers(const TPlotWindow& w) {
    std::vector<int16_t> numbers;
    for (std::size_t i = 0; i < w.Curves.size(); ++i)
        if (IsStalePlotLine(w, i)) numbers.push_back(w.Curves[i].CurveNumber);
    return numbers;
}

std::string StalePlotLinesNote(const TPlotWindow& w) {
    const std::vector<int16_t> numbers = StalePlotLineNumbers(w);
    if (numbers.empty()) return {};
    SetMessageParam(1, numbers.size() == 1 ? "Line " + NumbersText(numbers) + " shows" : "Lines " + NumbersText(numbers) + " show");
    return LoadMessageText(MsgStalePlotLines);
}

}  // namespace qel
