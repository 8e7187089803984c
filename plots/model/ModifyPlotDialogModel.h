// The Modify Plot dialog apart from its widgets: the list of a window's plot lines,
// the settings of the chosen line (line, symbol, colour, spacing, spline, automatic
// update, error bars, its data through the automatic plot data choice) and of the
// window (title, border, grid, white background, the plot area's size in inches or
// centimetres); Delete, Exchange X and Y, Apply, OK and Cancel, which brings back the
// whole window as it was when the dialog opened.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include "plots/model/PlotDataChoiceDialogModel.h"
#include "plots/model/PlotWindowModel.h"

namespace qel {

// What Apply refused, in the order it checks.
enum class TModifyPlotRefusal { None, Data, Width, Height };

// The settings of the chosen line as the dialog shows them.
struct TPlotLineFields {
    int32_t LineStyle = 1;
    int32_t Symbol = 0;
    int32_t Color = 0;
    int32_t SymbolSize = 6;
    int32_t SymbolStep = 1;
    bool Spline = false;
    bool SplineAllowed = false;
    bool AutoUpdate = false;
    bool AutoUpdateEnabled = false;
    bool ErrorBars = false;
    bool ErrorBarsEnabled = false;
    bool ContourGrid = false;     // shows "Include legend" instead of the line's settings
};

// The window's settings as the dialog shows them.
struct TPlotWindowFields {
    std::string Title;
    std::string Width, Height;
    int32_t BorderColor = 0;
    bool ThickBorder = false;
    int32_t GridColor = 0;
    int32_t GridLineStyle = 0;
    bool WhiteBackground = false;
    bool ExchangeXY = false;
    bool IncludeLegend = false;
};

// Sizes of the plot area: pixels to the text shown (a plot inch is 0.875 of a screen
// inch; centimetres in SI with one decimal, inches with two) and back. A size below
// half a plot inch is refused (nullopt), as is a text that is not a number.
std::string PlotSizeText(int32_t pixels, int32_t pixelsPerInch, bool si);
std::optional<int32_t> PlotSizePixels(const std::string& text, int32_t pixelsPerInch, bool si);

// The "Exchange X and Y" of a whole window: scales, data and axis labels swap, texts
// inside the plot frame are mirrored about its diagonal and turned.
void ExchangeXAndY(TPlotWindow& window);

class TModifyPlotDialogModel {
public:
    // Opens on the window: renumbers its lines, shows the last one and backs up
    // everything. pixelsPerInch is the screen's.
    explicit TModifyPlotDialogModel(TPlotWindow& window, int32_t pixelsPerInch = 96);

    std::string Caption() const;
    bool SizesInCentimetres() const { return si_; }
    std::string SizeUnit() const { return si_ ? "cm" : "in"; }
    // The list: DescribePlotLine of each line in order.
    std::vector<std::string> Lines() const;
    // 0-based index of the line shown, -1 for an empty window.
    int32_t Current() const { return current_; }
    bool ExchangeOffered() const { return exchangeOffered_; }
    bool GridBoxShown() const { return gridShown_; }

    TPlotLineFields Line;
    TPlotWindowFields Window;

    // A list click: data changes not applied yet are undone, then the line is shown.
    void Select(int32_t index);
    // "Include legend" of a banded contour plot takes effect at once.
    void ChooseIncludeLegend(bool on);
    // The spin buttons and the typed step: 1 up to the point count - 1, never below 1
    // (a one-point line keeps 1 so that its symbols are drawn at all).
    void StepDown();
    void StepUp();
    void TypeStep(const std::string& text);
    // The largest step the shown line takes (1 without a line).
    int32_t MostSymbolStep() const;

    // Deletes the shown line with its legend entries; the legend references above it
    // move down and the axis sides are settled again.
    void DeleteLine();

    // The Data button's dialog for the shown line, and what it chose after OK.
    std::optional<TPlotDataChoiceDialogModel> DataChoice() const;
    void TakeDataChoice(const TPlotDataChoiceDialogModel& choice);

    // Apply: the line, its data, error bars, the window, the size, the exchange. The
    // window's texts and objects follow the new size from the area Apply found.
    TModifyPlotRefusal Apply();
    // Apply, then keeps everything (an emptied window is disposed) and records the
    // "ModifyPlot" line. Returns the refusal that keeps the dialog open.
    TModifyPlotRefusal Ok();
    void Cancel();

private:
    struct TDataChange {
        int32_t Curve = -1;           // index into the window's lines
        TPlotCurve Old;               // the line before its first change
        int32_t NewKind = 1, NewFirstRow = 1, NewLastRow = 1, NewRun = 0;
        std::array<int16_t, 2> NewSource{};
        std::array<std::string, 2> NewName;
        bool Applied = false;
    };
    void FillList();
    void ShowLine();
    void DiscardPendingDataChanges();
    bool ApplyDataChanges(TPlotCurve& curve, int32_t index);

    TPlotWindow& window_;
    int32_t ppi_;
    bool si_;
    int32_t current_ = -1;
    bool exchangeOffered_ = true;
    bool gridShown_ = false;
    std::vector<TDataChange> changes_;
    // The backup of the whole window.
    std::vector<TPlotCurve> savedCurves_;
    std::vector<TPlotTextItem> savedTexts_;
    std::vector<TDrawObject> savedObjects_;
    TPlotSettings savedSettings_;
};

}  // namespace qel
