#include "shell/macros/MacroPlotCommands.h"

#include <algorithm>
#include <vector>
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/model/TableWindows.h"
#include "core/text/TextNumbers.h"
#include "plots/model/AutomaticAxisScale.h"
#include "plots/model/NewPlotCurves.h"
#include "plots/model/PlotWindowChoice.h"
#include "plots/model/PlotWindowModel.h"
#include "shell/macros/MacroText.h"

namespace qel {

namespace {

// The table names of the plot messages, by plot table kind.
const char* const PlotTableNames[] = {"", "Parametric", "Lookup", "Arrays", "Integral"};

void SetErrorWith(int32_t id, const std::string& param1, const std::string& param2 = {}) {
    SetMessageParam(1, param1);
    SetMessageParam(2, param2);
    SetError(id);
}

// A TABLE word: its beginning names the table; 0 for any other word.
int32_t PlotTableKindOf(const std::string& upperWord) {
    for (const auto& [prefix, kind] : {std::pair{"PAR", PlotTableParametric}, std::pair{"LOOK", PlotTableLookup},
                                       std::pair{"ARR", PlotTableArrays}, std::pair{"INT", PlotTableIntegral}})
        if (upperWord.rfind(prefix, 0) == 0) return kind;
    return 0;
}

// The column of that name, compared in upper case as far as plot names are kept.
const TPlotColumn* FindPlotColumn(const std::vector<TPlotColumn>& columns, const std::string& name) {
    const std::string wanted = MacroUpper(name.substr(0, PlotAxisNameChars));
    for (const TPlotColumn& c : columns)
        if (MacroUpper(c.Name) == wanted) return &c;
    return nullptr;
}

// The range plot setup proposes for the chosen rows of a column; an X scale leaves
// room past the first and last values.
TAxisScale ProposedScale(const TPlotColumn& column, int32_t firstRow, int32_t lastRow, bool logarithmic, bool x) {
    TDataRange range;
    for (int32_t r = firstRow; r <= lastRow; ++r)
        if (r >= 0 && static_cast<std::size_t>(r) < column.Values.size()) range.Add(column.Values[static_cast<std::size_t>(r)]);
    TAxisScale scale;
    scale.Format = TNumberFormat{FormatAutomatic, 3};
    ProposeAxisScale(range.Empty() ? BlankValue : range.Min, range.Max, logarithmic, scale);
    if (x && !logarithmic && !range.Empty()) LeaveRoomPastEnds(range.Min, range.Max, scale);
    return scale;
}

// What the options of one line ask for.
struct TPlotOptions {
    int32_t TableKind = PlotTableParametric;
    std::string XName, YName;
    std::string RowsText;                 // the "first..last" token as written
    int32_t FirstRow = 0, LastRow = 0;    // 0: not given
    int16_t LineStyle = 1, Symbol = 0, Color = 0;
    bool Right = false;
};

// Reads the options after the keyword (and the window number); false with the error
// set for a table that is not one, and for a word or a number the command does not know.
bool ReadPlotOptions(std::string rest, bool overlay, const std::string& line, TPlotOptions& o, std::string& log) {
    const char* command = overlay ? "OVERLAYPLOT" : "NEWPLOT";
    auto whole16 = [&](const std::string& text, int16_t& field) {
        int32_t n = 0;
        if (!MacroWholeNumber(text, n) || n < INT16_MIN || n > INT16_MAX) return RefuseMacroWord(text, command, line), false;
        field = static_cast<int16_t>(n);
        return true;
    };
    while (!rest.empty()) {
        const std::string token = NextMacroToken(rest);
        const std::string key = MacroUpper(token);
        if (key == "TABLE") {
            const std::string word = NextMacroToken(rest);
            o.TableKind = PlotTableKindOf(MacroUpper(word));
            if (!o.TableKind) {
                SetErrorWith(ErrUnrecognizedPlotOption, word);
                return false;
            }
            log += "  TABLE=" + word;
        } else if (key == "X" || key == "Y") {
            (key == "X" ? o.XName : o.YName) = NextMacroToken(rest);
            log += "  " + key + "=" + (key == "X" ? o.XName : o.YName);
        } else if (const std::size_t dots = key.find(".."); dots != std::string::npos) {
            o.RowsText = token;
            if (!MacroWholeNumber(key.substr(0, dots), o.FirstRow) || !MacroWholeNumber(key.substr(dots + 2), o.LastRow))
                return RefuseMacroWord(token, command, line), false;
            log += " " + token;
        } else if (key == "ROWS") {
            // "Rows=1..5", as recording writes it: the range follows.
        } else if (key == "LINE" || key == "SYMBOL") {
            const std::string n = NextMacroToken(rest);
            if (!whole16(n, key == "LINE" ? o.LineStyle : o.Symbol)) return false;
            log += "  " + key + "=" + n;
        } else if (key == "COLOR") {
            const std::string name = NextMacroToken(rest);
            const int32_t color = ColorNameToIndex(name);
            if (color < 0) return RefuseMacroWord(name, command, line), false;
            o.Color = static_cast<int16_t>(color);
            log += "  COLOR=" + name;
        } else if (key == "RIGHT" && overlay) {
            o.Right = true;
        } else {
            RefuseMacroWord(token, command, line);
            return false;
        }
    }
    return true;
}

// The column a name asks for; nullptr with ErrorCode set when the table has none.
// A run from a file goes on after the Parametric message; the error then stops it.
const TPlotColumn* PlotColumn(TMacroRun& run, const std::vector<TPlotColumn>& columns, const std::string& name,
                              int32_t tableKind) {
    if (const TPlotColumn* c = FindPlotColumn(columns, name)) return c;
    if (tableKind == PlotTableParametric || tableKind == PlotTableIntegral) {
        SetMessageParam(1, name);
        run.ReportMessage(LoadMessageText(ErrNotInParametricTable));
        if (ErrorCode > 0) return nullptr;
    }
    SetErrorWith(ErrNotInPlotTable, name, PlotTableNames[tableKind]);
    return nullptr;
}

void MakeMacroPlot(TMacroRun& run, const std::string& line, bool overlay, std::string& log) {
    std::string rest = TrimLeftBlanks(line);
    NextMacroToken(rest);
    int32_t window = 0;
    if (overlay) {
        const std::string number = NextMacroToken(rest);
        int32_t n = 0;
        if (!MacroWholeNumber(number, n) || n < 1 || n > PlotWindowCount) return SetErrorWith(ErrPlotWindowNumber, number);
        if (!PlotWindow(n) || !PlotWindow(n)->HasPlot()) return SetErrorWith(ErrNoPlotInWindow, number);
        window = n;
        log = "OVERLAYXYPlot " + number + " ";
    } else {
        for (int32_t n = 1; n <= PlotWindowCount && !window; ++n)
            if (PlotWindow(n) && !PlotWindow(n)->HasPlot()) window = n;
        if (!window) return SetError(ErrAllPlotWindowsAllocated);
        log = "NEWXYPlot ";
    }
    CurrentPlotWindow = window;
    TPlotOptions o;
    if (!ReadPlotOptions(rest, overlay, line, o, log)) return;
    const char* tableName = PlotTableNames[o.TableKind];
    if (!TableWindowOf(o.TableKind)) return SetErrorWith(ErrPlotTableMissing, tableName);
    // Without both columns there is nothing to plot: a line that makes no plot must
    // not pass for one that did.
    if (o.XName.empty() || o.YName.empty()) {
        MessageText = "A plot needs an X and a Y column: " + TrimBlanks(line);
        ErrorCode = ErrComposedText;
        return;
    }
    const std::vector<TPlotColumn> columns = PlotColumnsOfTable(o.TableKind);
    const TPlotColumn* x = PlotColumn(run, columns, o.XName, o.TableKind);
    if (!x) return;
    const TPlotColumn* y = PlotColumn(run, columns, o.YName, o.TableKind);
    if (!y) return;

    // All rows unless some were named; rows the table does not have are refused, not
    // cut to its own, so the plot never holds other rows than the line named.
    const int32_t rows = TableRows[static_cast<std::size_t>(o.TableKind)];
    const int32_t first = o.RowsText.empty() ? 1 : o.FirstRow;
    const int32_t last = o.RowsText.empty() ? rows : o.LastRow;
    if (first < 1 || last > rows || first > last)
        return RefuseOutsideTable(tableName, TableSpanText("rows", rows), SpanText("rows", first, last), line);

    TPlotWindow& w = *PlotWindow(window);
    TNewPlotRequest q;
    q.Window = window;
    q.TableKind = o.TableKind;
    q.Overlay = overlay;
    q.RightSide = o.Right;
    q.FirstRow = first;
    q.LastRow = last;
    q.X = x;
    q.Y = {y};
    TPlotCurve& t = q.Template;
    t.LogAxis = {overlay ? w.Curves.front().LogAxis[0] : uint8_t{0}, 0};
    t.GridLines = {0, 0};
    t.LabelFormat = {FormatAutomatic, FormatAutomatic};
    t.LabelDigits = {3, 3};
    t.LineStyle = o.LineStyle;
    t.Symbol = o.Symbol;
    t.Color = o.Color;
    const TAxisScale xs = ProposedScale(*x, first, last, t.LogAxis[0] != 0, true);
    const TAxisScale ys = ProposedScale(*y, first, last, false, false);
    t.AxisMin = {xs.Min, ys.Min};
    t.AxisMax = {xs.Max, ys.Max};
    t.Intervals = {static_cast<int16_t>(xs.Intervals), static_cast<int16_t>(ys.Intervals)};
    // An overlay keeps the plot's limits: the first line's, on the right axis those of
    // the first line there (the computed ones while there is none); the interval
    // counts are the computed ones.
    if (overlay) {
        const TPlotCurve& firstCurve = w.Curves.front();
        const TPlotCurve* yFrom = &firstCurve;
        if (o.Right) {
            const auto right = std::find_if(w.Curves.begin(), w.Curves.end(), [](const TPlotCurve& c) { return c.AxisSide == 2; });
            yFrom = right == w.Curves.end() ? nullptr : &*right;
        }
        t.AxisMin[0] = firstCurve.AxisMin[0];
        t.AxisMax[0] = firstCurve.AxisMax[0];
        if (yFrom) {
            t.AxisMin[1] = yFrom->AxisMin[1];
            t.AxisMax[1] = yFrom->AxisMax[1];
        }
    }
    const TNewPlotResult made = MakePlotCurves(q);
    if (made.Message) return SetErrorWith(made.Message, made.Param);
    DocumentSaved = 0;
    if (run.FromWindow()) w.Show();
}

}  // namespace

void PlotMacroCommand(TMacroRun& run, const std::string& line, bool overlay) {
    std::string log;
    MakeMacroPlot(run, line, overlay, log);
    // Logged also when an option failed: the log shows how far the command got.
    if (!log.empty()) run.Log(log);
}

void DeletePlotMacroCommand(const std::string& line) {
    std::string rest = TrimLeftBlanks(line);
    NextMacroToken(rest);
    const std::string number = NextMacroToken(rest);
    if (number.empty()) return RefuseMacroLine("DELETEPLOT", "the number of a plot window, 1 to 10", line);
    int32_t n = 0;
    if (!MacroWholeNumber(number, n) || n < 1 || n > PlotWindowCount) return SetErrorWith(ErrPlotWindowNumber, number);
    if (!NoMoreMacroWords(rest, "DELETEPLOT", line)) return;
    DeletePlotWindows({n});
}

}  // namespace qel
