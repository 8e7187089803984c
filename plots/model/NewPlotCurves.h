// Plot lines made from table columns, apart from any dialog: the columns of a table
// as plot setup lists them, the check of every chosen column over the chosen rows
// before any line is made, and the making of the lines of one OK (new plot or
// overlay) with their axis labels, legend entries, automatic symbols and colours,
// the left or right axis of overlays, and the macro lines that repeat them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "plots/model/PlotWindowModel.h"

namespace qel {

// One column of a table as a plot source.
struct TPlotColumn {
    int16_t Source = 0;                 // Parametric, Integral: variable index; Lookup, Arrays: column number
    std::string Name;                   // the list item: the variable's name or the title before its CR
    std::string Units;                  // Parametric, Integral: bare units; Lookup, Arrays: as stored ("[kJ/kg]")
    std::vector<Extended> Values;       // entry r for table row r; entry 0 unused
    // Parametric only: the error value of each row (the run uncertainty of the
    // calculated variable of an uncertainty propagation, 0 for every other column).
    std::vector<Extended> ErrorValues;
};

// The columns of table kind 1 to 4 in list order; empty when its window is not open.
std::vector<TPlotColumn> PlotColumnsOfTable(int32_t tableKind);

// The first failure of the chosen columns over table rows first to last, X before the
// Y columns: a blank cell gives message 429, a value not above 0 on a logarithmic axis
// message 430, each with the row as shown (row - rowOffset; the array index for the
// Arrays table). Message 0 when every value can be plotted.
struct TPlotColumnCheck {
    int32_t Message = 0;
    int32_t Row = 0;
};
TPlotColumnCheck CheckPlotColumns(const TPlotColumn& x, const std::vector<const TPlotColumn*>& ys, int32_t firstRow,
                                  int32_t lastRow, int32_t rowOffset, bool logX, bool logY);

// An axis label: the name, then two blanks and the units in brackets (Lookup and
// Arrays units are stored with theirs); the bare name without units.
std::string PlotAxisLabel(const std::string& name, const std::string& units, int32_t tableKind);

// What one OK of plot setup (or a macro line) asks for.
struct TNewPlotRequest {
    int32_t Window = 1;
    int32_t TableKind = PlotTableParametric;
    bool Overlay = false;
    bool Legend = false;
    // Several Y items with "Auto": symbols from the first curve's number, colours
    // from its number - 1.
    bool AutoSymbol = false;
    bool AutoColor = false;
    // An overlay on a window that has a right axis: put the lines there.
    bool RightSide = false;
    int32_t FirstRow = 1;               // table rows
    int32_t LastRow = 1;
    int32_t RowOffset = 0;              // shown row + offset = table row
    const TPlotColumn* X = nullptr;
    std::vector<const TPlotColumn*> Y;
    // Scales, formats, line, symbol, colour and options of the lines; the fields
    // that come from the columns and rows are filled here.
    TPlotCurve Template;
};

struct TNewPlotResult {
    int32_t Message = 0;                // 0: every line was made
    std::string Param;                  // %%1 of the message
    int32_t CurvesMade = 0;
    // "NewPlot ..." then "OverlayPlot ..." lines, one per line made; each is also
    // recorded (RecordMacroLine) before its line is made.
    std::vector<std::string> MacroLines;
};

// Makes one line per Y column in the request's window. Every column is checked over
// the rows first: a failure makes no line at all and leaves the window as it was.
// A new plot empties the window first; an overlay appends.
TNewPlotResult MakePlotCurves(const TNewPlotRequest& request);

// The macro lines of one line of a new plot and of an overlay.
std::string NewPlotMacroLine(int32_t tableKind, const TPlotCurve& curve);
std::string OverlayPlotMacroLine(int32_t window, int32_t tableKind, const TPlotCurve& curve);

}  // namespace qel
