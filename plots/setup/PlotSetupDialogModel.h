// The Plot Setup dialog apart from any widget: the tables and columns it offers, the
// rows, both axes (limits proposed from the data, linear or log, label format and
// digits, grid lines), line, symbol, colour or bar style, the options, the overlay
// variant with its left or right axis, and OK with its checks. OK makes the lines
// through the same code as the NewPlot and OverlayPlot macro lines. The widget shows
// these fields and calls the handlers; it decides nothing itself.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "plots/model/AutomaticAxisScale.h"
#include "plots/model/NewPlotCurves.h"
#include "core/errors/MessageIds.h"

namespace qel {

// The symbol list: "0" (no symbol) to "21"; "Auto" follows while several Y columns
// are chosen. The colour list likewise: colours 0 to 15, then "Auto".
inline constexpr int32_t PlotSetupSymbolItems = 22;
inline constexpr int32_t PlotSetupAutoSymbol = 22;
inline constexpr int32_t PlotSetupColorItems = 16;
inline constexpr int32_t PlotSetupAutoColor = 16;
inline constexpr int32_t PlotSetupLineItems = 7;
inline constexpr int32_t PlotSetupBarItems = 6;
// Bar styles are the symbol codes from this one on.
inline constexpr int32_t FirstBarSymbol = 16;

// The edits OK may send the user back to.
enum class PlotSetupEdit { None, FromRow, ToRow, MinX, MaxX, MinY, MaxY };

// One axis of the dialog: its edits as typed and the controls around them.
struct TPlotSetupAxis {
    std::string Min, Max, Interval;
    bool Log = false;
    char FormatLetter = 'A';         // 'A' automatic, 'F' fixed, 'E' exponential
    int32_t Digits = 4;
    bool DigitsEnabled = false;      // not for the automatic format
    bool Grid = false;
    bool Enabled = true;             // limit and interval edits, Linear and Log
    bool FormatShown = true;         // format and digit boxes, grid box
};

// The Y scale of one side of the window as its lines hold it.
struct TSideScale {
    Extended Min = 0;
    Extended Max = 0;
    int32_t Intervals = 5;
    TNumberFormat Format{FormatAutomatic, 4};
    bool Log = false;
};

// What an OK came to.
struct TPlotSetupOk {
    bool Closed = false;             // the lines were made; the dialog closes
    PlotSetupEdit Refused = PlotSetupEdit::None;  // focus this edit and select its text
    int32_t Message = 0;             // shown already (a line that could not be made)
};

class TPlotSetupDialogModel {
public:
    // For plot window `window`: a new X-Y or bar plot, or an overlay on its lines.
    TPlotSetupDialogModel(int32_t window, bool barPlot, bool overlay);

    // What the dialog shows when it comes up, from the tables and the window's lines.
    void Open();
    // The table radio buttons (1 Parametric, 2 Lookup, 3 Arrays, 4 Integral).
    void ChooseTable(int32_t kind);
    // A click in the X list (an overlay keeps its X column).
    void ClickX(int32_t item);
    // The Y list's selection changed.
    void SelectY(const std::vector<bool>& selected);
    void SetLog(int32_t axis, bool log);
    void ChooseFormat(int32_t axis, char letter);
    void ChooseDigits(int32_t axis, int32_t digits);
    // Overlay: "Use left Y-axis scale", and the side on a plot with a right axis.
    void UseLeftScale(bool on);
    void ChooseSide(bool right);
    void ChooseSymbol(int32_t item);
    // The run of the Integral table whose integrals are offered.
    void ChooseRun(int32_t run);

    // Checks the rows, limits and every chosen column over the rows, then makes one
    // line per chosen Y column. A refused edit or value makes no line at all.
    TPlotSetupOk Ok();
    // A new plot of several Y columns asks for its Y-axis label on OK, before its lines
    // are made: a label the user cancels makes no plot.
    bool AsksYLabel() const { return !overlay_ && SelectedYCount() > 1; }
    std::string ProposedYLabel() const;
    // The Y-axis label chosen (80 characters at most), centred on the plot's side.
    void SetYLabel(const std::string& text);
    // The window comes up: a new plot with its tool bar right of the plot, an overlay
    // after its lines followed their tables.
    void Finish();

    // Two axes: [0] X, [1] Y. Every field below is what the widget shows.
    int32_t Window() const { return window_; }
    bool BarPlot() const { return barPlot_; }
    bool Overlay() const { return overlay_; }
    std::string Caption;
    int32_t TableKind = PlotTableParametric;
    bool TableEnabled[5] = {false, false, false, false, false};
    std::vector<std::string> XItems, YItems;
    int32_t XItem = -1;
    std::vector<bool> YSelected;
    std::string FromRow, ToRow;
    TPlotSetupAxis Axis[2];
    // Overlay on a plot without a right axis: "Use left Y-axis scale".
    bool UseLeftScaleShown = false;
    bool UseLeftScaleChecked = false;
    // Overlay on a plot with a right axis: "Left scale" / "Right scale".
    bool SideShown = false;
    bool RightSide = false;
    bool SplineChecked = false, SplineEnabled = true;
    bool AutoUpdateChecked = false;
    bool LegendChecked = false;
    bool ErrorBarsChecked = false, ErrorBarsEnabled = false;
    int32_t LineItem = 1;
    int32_t SymbolItem = 1, SymbolItems = PlotSetupSymbolItems;
    int32_t BarItem = 0;
    int32_t ColorItem = 0, ColorItems = PlotSetupColorItems;
    bool OkEnabled = false;
    // The Integral table's run, shown while that table keeps its runs.
    bool RunShown = false;
    int32_t RunMin = 0, RunMax = 0, Run = 0;

    bool HasRightAxis() const { return hasRightAxis_; }
    const TSideScale& LeftYScale() const { return leftY_; }
    const TSideScale& RightYScale() const { return rightY_; }
    // The last scale proposals of X ([0]) and Y ([1]).
    const TAxisScale& Proposal(int32_t axis) const { return proposal_[axis]; }

private:
    void SetRows();
    void SetXList();
    void SetYList();
    void SetErrorBarBox();
    bool OkToSmooth(int32_t item) const;
    void MinMax(int32_t axis);
    void ShowScale(int32_t axis, const TSideScale& s);
    void ReadSides();
    int32_t SelectedYCount() const;
    void SetAutoItems();
    bool ReadLimits(int32_t axis, TPlotCurve& t, TPlotSetupOk& result);

    int32_t window_;
    bool barPlot_;
    bool overlay_;
    bool hasRightAxis_ = false;
    TSideScale leftY_, rightY_;
    int32_t nextCurveNumber_ = 1;
    int32_t savedSymbol_ = 1, savedColor_ = 0;
    int32_t rowOffset_ = 0;
    TAxisScale proposal_[2];
    std::vector<TPlotColumn> columns_;
};

}  // namespace qel
