// The Modify Axis Information dialog apart from its widgets: the scale and label style
// of one axis (1 X, 2 left Y, 3 right Y) of a plot window, shown as the texts and
// choices of the dialog's boxes; applying them to the curve that owns the axis and
// the curves that share it; keeping texts and objects at their data positions when
// the scale changes; undoing everything on Cancel; the recorded "ModifyAxis" line.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "plots/model/PlotWindowModel.h"

namespace qel {

// The label sizes taken, in points (as the Preferences take the axis size): larger
// labels cover the plot and the page, smaller ones vanish.
inline constexpr int32_t SmallestAxisLabelSize = 4;
inline constexpr int32_t LargestAxisLabelSize = 128;

// The box a refused entry is reported at.
enum class TAxisBox { None, Minimum, Maximum, Interval, MinorTicks, Size, Axis };

// What the dialog's boxes show and the user changes.
struct TModifyAxisFields {
    bool AutoScale = false;
    std::string Minimum, Maximum, Interval;
    bool LogTicks = false;     // "Show ticks at 2,3..9"
    bool Log = false;          // "Log", else "Linear"
    bool GridLines = false;
    bool ZeroLine = false;
    bool GridsMode = false;    // the toggle reads "# Grids/Division"
    std::string MinorTicks;
    bool ShowScale = true;
    char FormatLetter = 'F';   // F fixed, E exponential, A automatic
    int32_t Digits = 0;
    int32_t Font = 0;
    std::string Size;
    bool Bold = false, Italic = false;
    int32_t Color = 0;
};

inline constexpr const char* ModifyAxisCaption = "Modify Axis Information: Plot Window ";

class TModifyAxisDialogModel {
public:
    // Opens on the window with the axis preselected: backs the window up, notes the
    // right-side curve and shared Y scale and fills the boxes. A window without curves
    // leaves nothing to edit (Valid false).
    TModifyAxisDialogModel(TPlotWindow& window, int32_t axis);

    bool Valid() const { return chosen_ >= 0; }
    int32_t Axis() const { return axis_; }
    bool RightAxisOffered() const { return hasRight_; }
    // The banded contour grid hides the linear/log, grid, zero-line and minor boxes.
    bool ContourGrid() const;
    std::string Caption() const;
    TModifyAxisFields Fields;

    // Which boxes the current choices show or enable.
    bool RangeEnabled() const { return !Fields.AutoScale; }
    bool LinearBoxesShown() const { return !Fields.Log; }   // zero line, interval, minor ticks
    bool DigitsEnabled() const { return Fields.FormatLetter != 'A'; }
    bool ToggleEnabled() const { return Fields.GridLines; }
    std::string ToggleCaption() const { return Fields.GridsMode ? "# Grids/Division" : "# Ticks/Division"; }

    // The small handlers: choosing Log selects the automatic format; switching grid
    // lines off returns the toggle to ticks; showing the scale selects fixed.
    void ChooseLog(bool log);
    void ChooseGridLines(bool on);
    void ChooseShowScale(bool show);

    // Stores the boxes into the window, stopping at the first refused entry (which it
    // returns; earlier steps stay). Records the line when asked and recording.
    TAxisBox Apply(bool record = true);
    // Applies the shown axis quietly, then shows another; on a refusal the shown axis
    // stays (and Axis is returned for a right axis the plot has not).
    TAxisBox SwitchAxis(int32_t axis);
    // Apply, then texts and objects keep their data positions; None closes the dialog.
    TAxisBox Ok();
    // Gives every curve and label set back what it had when the dialog opened.
    void Cancel();
    // The line recorded for the shown boxes.
    std::string MacroLine() const;

private:
    void SetDefaults();
    TPlotCurve* Chosen();
    int32_t Slot() const { return axis_ == 1 ? 0 : 1; }
    void MapTextsAndObjects();

    TPlotWindow& window_;
    int32_t axis_;
    int32_t chosen_ = -1;
    int32_t right_ = -1;
    bool hasRight_ = false;
    bool sharedScale_ = false;
    std::string shownMinimum_, shownMaximum_;
    std::array<Extended, 2> oldMin_{}, oldMax_{};
    std::vector<TPlotCurve> savedCurves_;
    TPlotSettings savedSettings_;
};

// Value of a pixel on the first curve's axis (1 X, 2 Y) of the window with the given
// range, linear or logarithmic: the inverse of the renderer's mapping.
Extended AxisPixelToValue(const TPlotWindow& window, int32_t axis, int32_t pixel, Extended maximum,
                          Extended minimum, bool logarithmic);
// Pixel of a value on the first curve's current scale, kept within -32600..32600.
int32_t AxisValueToPixel(const TPlotWindow& window, int32_t axis, Extended value);

}  // namespace qel
