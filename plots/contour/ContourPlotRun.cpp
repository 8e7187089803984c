/*
 * Takes a contour request from raw points to a filled plot window, and holds the checks that come
 * before it. RunContourPlot rejects missing values, merges and thins a copy of the points, fits a
 * surface, samples it on a grid and makes curves from that. The window's old content is disposed
 * of only after all steps that can fail or be stopped. Failures travel through the shared
 * ErrorCode, which is cleared at the start so that a failed fit with no code can be read as a stop
 * by the user.
 */
#include "plots/contour/ContourPlotRun.h"
#include <cmath>
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/settings/ScreenFonts.h"
#include "core/settings/Settings.h"
#include "core/text/NumberFormat.h"
#include "plots/contour/ContourLines.h"
#include "plots/model/PlotWindowModel.h"

namespace qel {

namespace {

// ErrComposedText means that the message is already complete in MessageText; other ids are loaded
// by number.
void ShowError(int32_t id) {
    ShowMessageDialog(id == ErrComposedText ? MessageText : LoadMessageText(id), mkError, true);
}

TPlotTextItem AxisText(const std::string& text, uint8_t orientation, int32_t font, int32_t size, int32_t left,
                       int32_t top) {
    TPlotTextItem t;
    t.Text = text.substr(0, PlotTextChars);
    t.Orientation = orientation;
    t.Font = static_cast<int16_t>(font);
    t.Size = static_cast<int16_t>(size);
    t.Style = 1;
    t.Extent = {static_cast<int16_t>(left), static_cast<int16_t>(top), UnmeasuredExtent, UnmeasuredExtent};
    t.SavedExtent = t.Extent;
    return t;
}

}  // namespace

// Only request.Points and request.Rows are written, so axes may be the request's own template. The
// first column sets the row count for spacing; a shorter column simply adds fewer points.
bool TableGridPoints(const std::vector<std::vector<Extended>>& cells, const TPlotCurve& axes, int32_t firstShownRow,
                     TContourRequest& request) {
    const std::size_t columns = cells.size(), rows = columns ? cells[0].size() : 0;
    // At least two columns and two rows are required because the spacing below divides by the
    // counts less one.
    if (columns * rows < MinContourPoints || columns < 2 || rows < 2) {
        SetError(ErrContourNotEnoughData);
        return false;
    }
    request.Points = {};
    request.Rows.clear();
    for (std::size_t c = 0; c < columns; ++c)
        for (std::size_t r = 0; r < rows && r < cells[c].size(); ++r) {
            // The first column lands on the axis minimum and the last on the maximum. With 5
            // columns on an axis from 1 to 5, index 2 gives 1 + 2/4 × 4 = 3.
            request.Points.X.push_back(axes.AxisMin[0] + static_cast<Extended>(c) / (columns - 1) * (axes.AxisMax[0] - axes.AxisMin[0]));
            request.Points.Y.push_back(axes.AxisMin[1] + static_cast<Extended>(r) / (rows - 1) * (axes.AxisMax[1] - axes.AxisMin[1]));
            request.Points.Z.push_back(cells[c][r]);
            request.Rows.push_back(firstShownRow + static_cast<int32_t>(r));
        }
    return true;
}

TLevelCheck CheckContourLevels(Extended min, Extended max, Extended interval, bool bands) {
    // Written as a negated comparison so that a value that is not a number is refused too; the
    // interval test does the same.
    if (!(max > min)) return TLevelCheck::BadMaximum;
    // A negative interval or one wider than the range would never reach the maximum
    // or leave no band between the levels.
    if (!(interval > 0) || interval > max - min) return TLevelCheck::BadInterval;
    const int32_t limit = bands ? MaxContourBandLevels : MaxContourLineLevels;
    // Both ends count as levels: 0 to 10 in steps of 1 makes 11. Rounding absorbs a quotient that
    // falls just short of a whole number.
    const Extended levels = std::fabs(std::nearbyint((max - min) / interval + 1));
    if (levels <= limit) return TLevelCheck::Accepted;
    const int32_t saved = FormatDigits;
    FormatDigits = 4;
    // The smallest interval that fits leaves limit - 1 steps. For lines over a range of 100 that
    // is 100 / 24, shown as about 4.167.
    SetMessageParam(1, FormatNumber((max - min) / (limit - 1), TNumberFormat{FormatAutomatic, 4}));
    FormatDigits = saved;
    ShowMessageDialog(LoadMessageText(ErrIntegrationStepTooSmall), mkWarning, true);
    return TLevelCheck::TooManyLevels;
}

// Returns without touching the window's curves and texts on Refused and Aborted; on Empty the old
// plot is already gone.
TContourOutcome RunContourPlot(const TContourRequest& in, int32_t window, const TContourProgress& progress) {
    TPlotWindow* w = PlotWindow(window);
    if (!w) return TContourOutcome::Refused;
    ClearErrorState();
    for (std::size_t k = 0; k < in.Points.Size(); ++k) {
        const Extended z = in.Points.Z[k];
        if (z == BlankValue || std::fabs(z) >= InfiniteValue || !std::isfinite(z) || in.Points.X[k] == BlankValue ||
            in.Points.Y[k] == BlankValue) {
            // The row is the shown one when the request lists it, otherwise the point's position
            // counted from 1.
            SetMessageParam(1, std::to_string(k < in.Rows.size() ? in.Rows[k] : static_cast<int32_t>(k + 1)));
            ShowError(ErrPlotMissingData);
            return TContourOutcome::Refused;
        }
    }
    // Merging and thinning change the points, so they work on a copy and the request stays as it
    // was.
    TContourPoints points = in.Points;
    const TContourRange range{in.Template.AxisMin[0], in.Template.AxisMax[0], in.Template.AxisMin[1],
                              in.Template.AxisMax[1]};
    MergeEqualPoints(points);
    if (!ThinPoints(points, in.Resolution, range)) {
        ShowError(ErrorCode);
        return TContourOutcome::Refused;
    }
    TContourSurface surface;
    // The smoothing setting is scaled down, so 1 becomes 0.02 and 5 becomes 0.1.
    if (!surface.Fit(points, range, in.Smoothing / 50.0, progress)) {
        if (ErrorCode == 0) return TContourOutcome::Aborted;
        ShowError(ErrorCode);
        return TContourOutcome::Refused;
    }
    const int32_t n = ContourGridSize(in.Resolution, in.Bands);
    TContourGrid grid{surface.Grid(n, progress), range};
    // An empty grid is how a stop during sampling shows up; no message is needed.
    if (grid.Z.empty()) return TContourOutcome::Aborted;

    TPlotCurve pattern = in.Template;
    pattern.AxisSide = 1;
    pattern.AutoUpdate = 0;
    pattern.XData.clear();
    pattern.YData.clear();
    // Copied before DisposeAll, so the layout does not depend on what that call does to the
    // settings.
    const TSmallRectArray area = w->Settings.PlotArea;
    std::vector<TPlotCurve> curves;
    std::vector<TPlotTextItem> texts;
    if (in.Bands) {
        curves.push_back(StoreBandGrid(grid, pattern, in.ContourMin, in.ContourMax, in.ContourInterval));
    } else {
        std::vector<Extended> levels;
        curves = BuildContourLines(grid, pattern, in.ContourMin, in.ContourMax, in.ContourInterval, &levels);
        if (in.Labels) texts = PlaceContourLabels(curves, levels, area);
    }
    w->DisposeAll();
    // Only line plots can get here, since the band branch always adds one curve. The document
    // still counts as changed because the old content was disposed of.
    if (curves.empty()) {
        DocumentSaved = 0;
        return TContourOutcome::Empty;
    }
    const int32_t xSize = Preferences.PlotTextSizes[0], ySize = Preferences.PlotTextSizes[1];
    // Title lengths are estimated as characters times a fixed width, which is enough to centre
    // them roughly along their axes.
    const int32_t xLen = static_cast<int32_t>(in.XTitle.size()) * ScreenCharWidth;
    const int32_t yLen = static_cast<int32_t>(in.YTitle.size()) * ScreenCharWidth;
    std::vector<TPlotTextItem> titles{
        AxisText(in.XTitle, 0, Preferences.PlotTextFonts[0], xSize, (area[0] + area[2] + 1) / 2 - xLen / 2,
                 area[3] + (ScreenLineHeight * 6) / 5),
        AxisText(in.YTitle, 1, Preferences.PlotTextFonts[1], ySize, std::max(5, area[0] - 20 - 5 - 6 * ScreenCharWidth),
                 (area[1] + area[3]) / 2 - yLen / 2)};
    // The axis titles go in front, so texts 0 and 1 are the X and Y titles and the level labels
    // follow.
    texts.insert(texts.begin(), titles.begin(), titles.end());
    w->Curves = std::move(curves);
    w->Texts = std::move(texts);
    w->Settings.ShowBandKey = in.Labels ? 1 : 0;
    CurrentPlotWindow = window;
    DocumentSaved = 0;
    w->Show();
    return TContourOutcome::Plotted;
}

}  // namespace qel
