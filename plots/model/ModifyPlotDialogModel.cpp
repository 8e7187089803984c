/*
 * Edits the lines of a plot window and the look and size of the window itself. ShowLine reads the
 * current line and the window settings into the Line and Window fields, and Apply clamps them and
 * writes them back. A new choice of data waits in changes_ until Apply reads the points from the
 * table; choosing another line or deleting one drops what was not applied. A size change moves the
 * texts and objects with the plot area, and an exchange of X and Y comes after that. The copies
 * made at opening let Cancel restore everything at once.
 */
#include "plots/model/ModifyPlotDialogModel.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include "core/base/MacroRecorder.h"
#include "core/base/NumericHelpers.h"
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/model/TableWindows.h"
#include "core/settings/ScreenFonts.h"
#include "core/settings/Settings.h"
#include "core/text/TextNumbers.h"
#include "plots/model/PlotAreaMapping.h"
#include "plots/model/PlotLineDescription.h"
#include "tables/TableForm.h"

namespace qel {

namespace {

// A plot inch is this much of a screen inch.
constexpr double PlotInch = 0.875;
constexpr double CentimetresPerInch = 2.54;

// A spline needs at least three points whose X values strictly rise or strictly fall. The first
// pair sets the direction: 3, 2, 1 is allowed, while 1, 2, 2 and 1, 3, 2 are not.
bool SplineAllowedFor(const TPlotCurve& c) {
    // The point count is held to the values really present, so the loop cannot read past the end
    // of XData.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, c.PointCount)), c.XData.size());
    if (n < 3) return false;
    const bool rising = c.XData[1] > c.XData[0];
    for (std::size_t i = 1; i < n; ++i) {
        if (c.XData[i] == c.XData[i - 1]) return false;
        if ((c.XData[i] > c.XData[i - 1]) != rising) return false;
    }
    return true;
}

// Gives a pointer into the caller's vector, valid while that vector lives, or null when no column
// has this source.
const TPlotColumn* ColumnWithSource(const std::vector<TPlotColumn>& columns, int16_t source) {
    for (const TPlotColumn& c : columns)
        if (c.Source == source) return &c;
    return nullptr;
}

// The columns as the table holds them; an Integral-table run other than the one shown
// is read by showing it for the moment, the table then showing its own run again.
std::vector<TPlotColumn> ColumnsOfRun(int32_t kind, int32_t run) {
    // Only the Integral table holds several runs. For other tables, for no run, and when the first
    // column has no run values, the columns are read as they stand.
    TTableForm* table = kind == PlotTableIntegral ? TableFormOf(IntegralTableKind) : nullptr;
    if (!table || run <= 0 || table->Columns.empty() || table->Columns.front().RunValues.empty())
        return PlotColumnsOfTable(kind);
    // The shown run is noted before the switch and selected again after the columns are copied;
    // reading them after the second SelectRun would give the wrong run.
    const int32_t shown = table->RunSelector.Value;
    table->SelectRun(run);
    std::vector<TPlotColumn> columns = PlotColumnsOfTable(kind);
    table->SelectRun(shown);
    return columns;
}

}  // namespace

// Pixels become screen inches and then plot inches: 840 pixels at 96 per inch are 8.75 screen
// inches, shown as 10.00, or as 25.4 in SI units.
std::string PlotSizeText(int32_t pixels, int32_t pixelsPerInch, bool si) {
    double inches = static_cast<double>(pixels) / std::max(1, pixelsPerInch) / PlotInch;
    if (si) inches *= CentimetresPerInch;
    return FormatNumberStrict(static_cast<Extended>(inches), TNumberFormat{FormatFixed, static_cast<int16_t>(si ? 1 : 2)});
}

// The inverse of PlotSizeText: "10" at 96 pixels per inch gives 10 * 0.875 * 96 = 840 pixels. Text
// that is no number, or a size out of range, gives nullopt, which Apply turns into a refusal.
std::optional<int32_t> PlotSizePixels(const std::string& text, int32_t pixelsPerInch, bool si) {
    Extended v = 0;
    if (!TryParseExtended(text, v)) return std::nullopt;
    v *= PlotInch;
    if (si) v /= CentimetresPerInch;
    // Half a screen inch at least, and no more than the coordinates can hold.
    if (!(v >= 0.5L) || v * pixelsPerInch > 30000) return std::nullopt;
    return static_cast<int32_t>(RoundToWhole(v * pixelsPerInch));
}

// Swaps all that belongs to an axis, curve by curve, then the two axis labels, and turns the other
// texts inside the area to follow their points. Running it twice swaps the data back, so callers
// must see that it runs once.
void ExchangeXAndY(TPlotWindow& window) {
    for (TPlotCurve& c : window.Curves) {
        std::swap(c.ErrorData[0], c.ErrorData[1]);
        std::swap(c.HasErrorData[0], c.HasErrorData[1]);
        std::swap(c.ErrorBars[0], c.ErrorBars[1]);
        std::swap(c.XData, c.YData);
        for (auto* pair : {&c.LogAxis, &c.GridLines}) std::swap((*pair)[0], (*pair)[1]);
        std::swap(c.AxisMin[0], c.AxisMin[1]);
        std::swap(c.AxisMax[0], c.AxisMax[1]);
        std::swap(c.Source[0], c.Source[1]);
        std::swap(c.AxisName[0], c.AxisName[1]);
        std::swap(c.LabelDigits[0], c.LabelDigits[1]);
        std::swap(c.LabelFormat[0], c.LabelFormat[1]);
        std::swap(c.Intervals[0], c.Intervals[1]);
        std::swap(c.MinorTicks[0], c.MinorTicks[1]);
        std::swap(c.ZeroLine[0], c.ZeroLine[1]);
        // A curve whose Y scale was hidden (2) now has that mark on X. Setting it on Y as well
        // keeps its Y scale hidden after the exchange.
        if (c.LabelFormat[0] == 2) c.LabelFormat[1] = 2;
    }
    std::vector<TPlotTextItem>& texts = window.Texts;
    // A new plot keeps its X and Y axis labels in its first two texts.
    if (texts.size() >= 2) std::swap(texts[0].Text, texts[1].Text);
    const TSmallRectArray& a = window.Settings.PlotArea;
    const double L = a[0], T = a[1], R = a[2], B = a[3];
    // An area without width or height would make the fractions below divide by zero.
    if (R <= L || B <= T) return;
    for (std::size_t i = 2; i < texts.size(); ++i) {
        TPlotTextItem& t = texts[i];
        // The place of the text as fractions from the left and from the top. Texts on or outside
        // the frame are not tied to a data point and stay.
        const double b = (t.Extent[0] - L) / (R - L), d = (t.Extent[1] - T) / (B - T);
        if (!(b > 0 && b < 1 && d > 0 && d < 1)) continue;
        // The height above the bottom becomes the distance from the left, and the other way round.
        // In an area of 100..500 by 100..300, a text at (200, 150) has b = d = 0.25 and goes to x
        // = 0.75 * 400 + 100 = 400, y = 0.75 * 200 + 100 = 250.
        int32_t x = static_cast<int32_t>(RoundToWhole((1 - d) * (R - L))) + a[0];
        int32_t y = static_cast<int32_t>(RoundToWhole((1 - b) * (B - T))) + a[1];
        // The length and height of the text are estimated from its character count, scaled from a
        // size of 16, because the turned text has not been measured yet.
        const int32_t along = ScreenCharWidth * static_cast<int32_t>(t.Text.size()) * t.Size / 16;
        const int32_t across = ScreenLineHeight * t.Size / 16;
        if (t.Orientation == 0) {
            t.Orientation = 1;
            y -= along;
            x -= across;
        } else {
            t.Orientation = 0;
            x -= along;
            y -= across;
        }
        t.Extent[0] = static_cast<int16_t>(std::clamp(x, -32600, 32600));
        t.Extent[1] = static_cast<int16_t>(std::clamp(y, -32600, 32600));
        // The old right and bottom edges belong to the text before it was turned, so they are
        // marked as unmeasured.
        t.Extent[2] = UnmeasuredExtent;
        t.Extent[3] = UnmeasuredExtent;
    }
}

// FillList runs before the copies are taken, so the saved curves already carry their numbers.
TModifyPlotDialogModel::TModifyPlotDialogModel(TPlotWindow& window, int32_t pixelsPerInch)
    : window_(window), ppi_(std::max(1, pixelsPerInch)), si_(!IsEnglishUnits(UnitSettings)) {
    FillList();
    savedCurves_ = window_.Curves;
    savedTexts_ = window_.Texts;
    // Cleared in the copies alone, so that Cancel brings back no text still marked as pending.
    for (TPlotTextItem& t : savedTexts_) t.Pending = 0;
    savedObjects_ = window_.Objects;
    savedSettings_ = window_.Settings;
    Window.Title = window_.Caption();
}

std::string TModifyPlotDialogModel::Caption() const {
    // The parameter must be set before the text is loaded, since the message takes the window
    // number from it.
    SetMessageParam(1, std::to_string(window_.Number()));
    return LoadMessageText(MsgModifyPlotCaption);
}

std::vector<std::string> TModifyPlotDialogModel::Lines() const {
    std::vector<std::string> lines;
    for (const TPlotCurve& c : window_.Curves) lines.push_back(DescribePlotLine(&c));
    return lines;
}

// Numbers the lines from 1 again and selects the last one, so it must run after a change in the
// number of curves. With none left, current_ becomes -1, which the other methods take as nothing
// selected.
void TModifyPlotDialogModel::FillList() {
    bool differentY = false;
    gridShown_ = false;
    exchangeOffered_ = true;
    int16_t number = 1;
    for (TPlotCurve& c : window_.Curves) {
        c.CurveNumber = number++;
        const TPlotCurve& first = window_.Curves.front();
        // Once a curve's Y range differs from the first one's, differentY stays set, so one such
        // curve is enough to withdraw the exchange.
        if (c.AxisMin[1] != first.AxisMin[1] || c.AxisMax[1] != first.AxisMax[1]) differentY = true;
        if (c.GridLines[0] || c.GridLines[1]) gridShown_ = true;
        exchangeOffered_ = !(differentY || c.Kind == 5);
    }
    Window.ExchangeXY = false;
    current_ = static_cast<int32_t>(window_.Curves.size()) - 1;
    ShowLine();
}

// Reads both the line and the window fields, so size, color and border choices not yet applied are
// replaced too. The title and the exchange choice are left alone.
void TModifyPlotDialogModel::ShowLine() {
    if (current_ < 0) return;
    const TPlotCurve& c = window_.Curves[static_cast<std::size_t>(current_)];
    Line.ContourGrid = c.Kind == 5;
    Window.IncludeLegend = window_.Settings.ShowBandKey != 0;
    // Automatic updating needs the source table to be open; without it the choice is shown as off
    // and disabled, whatever the curve has stored.
    const bool tableOpen = c.TableKind >= 1 && c.TableKind <= 4 && TableWindowOf(c.TableKind) != nullptr;
    Line.AutoUpdateEnabled = c.Kind != 4 && c.Kind != 5 && tableOpen;
    Line.AutoUpdate = Line.AutoUpdateEnabled && c.AutoUpdate != 0;
    Line.LineStyle = c.LineStyle;
    Line.Color = c.Color;
    Line.SymbolSize = c.SymbolSize;
    Line.SymbolStep = std::max<int32_t>(1, c.SymbolStep);
    Line.Symbol = c.Symbol;
    Line.ErrorBarsEnabled = c.HasErrorData[0] || c.HasErrorData[1];
    Line.ErrorBars = Line.ErrorBarsEnabled && (c.ErrorBars[0] || c.ErrorBars[1]);
    Line.SplineAllowed = SplineAllowedFor(c);
    Line.Spline = Line.SplineAllowed && c.Spline != 0;
    const TSmallRectArray& a = window_.Settings.PlotArea;
    Window.Width = PlotSizeText(a[2] - a[0], ppi_, si_);
    Window.Height = PlotSizeText(a[3] - a[1], ppi_, si_);
    Window.BorderColor = window_.Settings.BorderColor;
    // Entry 0 of this array belongs to no axis, as those use 1 to 3; it holds the background
    // choice.
    Window.WhiteBackground = window_.Settings.AxisTextColor[0] == 1;
    Window.GridColor = window_.Settings.GridColor;
    Window.GridLineStyle = window_.Settings.GridLineStyle == 1 ? 1 : 0;
    Window.ThickBorder = window_.Settings.ThickBorder != 0;
}

// Pending data changes are undone before ShowLine reads the new line. This happens even when the
// index is refused.
void TModifyPlotDialogModel::Select(int32_t index) {
    DiscardPendingDataChanges();
    if (index < 0 || static_cast<std::size_t>(index) >= window_.Curves.size()) return;
    current_ = index;
    ShowLine();
}

// Goes straight into the window without waiting for Apply, so the plot shows it at once; Cancel
// still undoes it through the saved settings.
void TModifyPlotDialogModel::ChooseIncludeLegend(bool on) {
    Window.IncludeLegend = on;
    window_.Settings.ShowBandKey = on ? 1 : 0;
    PlotWindowChanged(window_.Number());
}

void TModifyPlotDialogModel::StepDown() {
    if (Line.SymbolStep > 1) --Line.SymbolStep;
}

void TModifyPlotDialogModel::StepUp() {
    if (current_ < 0) return;
    // The largest step is the point count less one, so that at least the first and the last symbol
    // remain: 9 for ten points.
    if (Line.SymbolStep < window_.Curves[static_cast<std::size_t>(current_)].PointCount - 1) ++Line.SymbolStep;
}

int32_t TModifyPlotDialogModel::MostSymbolStep() const {
    if (current_ < 0) return 1;
    return std::max(1, window_.Curves[static_cast<std::size_t>(current_)].PointCount - 1);
}

// Empty or unreadable text leaves the step as it was, so a half-typed number does no harm. With
// ten points, 20 becomes 9 and 0 becomes 1.
void TModifyPlotDialogModel::TypeStep(const std::string& text) {
    if (text.empty() || current_ < 0) return;
    bool ok = false;
    int32_t step = 0;
    ParseIntegerText(text, step, ok);
    if (!ok) return;
    const int32_t most = window_.Curves[static_cast<std::size_t>(current_)].PointCount - 1;
    // Lowered to the point count less one, but never below 1: a step of 0 would never
    // get past the first symbol.
    Line.SymbolStep = std::max(1, std::min(std::max(1, step), most));
}

void TModifyPlotDialogModel::DeleteLine() {
    if (current_ < 0) return;
    // Pending changes name their line by index, and the erase below shifts the indexes, so they
    // must be undone first.
    DiscardPendingDataChanges();
    // Legend entries count curves from 1. Deleting the second line removes the entries with 2 and
    // turns 3 into 2, so the remaining entries keep naming their own lines.
    const int32_t k = current_ + 1;
    std::vector<TPlotTextItem> kept;
    for (TPlotTextItem& t : window_.Texts) {
        if (t.LegendCurve == k) continue;
        if (t.LegendCurve > k) --t.LegendCurve;
        kept.push_back(t);
    }
    window_.Texts = std::move(kept);
    window_.Curves.erase(window_.Curves.begin() + current_);
    std::vector<TPlotCurve>& curves = window_.Curves;
    // The first curve has to stand on side 1, since it carries the left scale. When no curve is
    // left on that side, all go there; when the first one is on the other side, the two sides
    // change places.
    if (std::none_of(curves.begin(), curves.end(), [](const TPlotCurve& c) { return c.AxisSide == 1; }))
        for (TPlotCurve& c : curves) c.AxisSide = 1;
    if (!curves.empty() && curves.front().AxisSide != 1)
        for (TPlotCurve& c : curves) c.AxisSide = c.AxisSide == 1 ? 2 : 1;
    FillList();
    PlotWindowChanged(window_.Number());
}

std::optional<TPlotDataChoiceDialogModel> TModifyPlotDialogModel::DataChoice() const {
    if (current_ < 0) return std::nullopt;
    const TPlotCurve& c = window_.Curves[static_cast<std::size_t>(current_)];
    // The run is stored as a floating-point value and rounded here; 0 stands for a line without a
    // run.
    const int32_t run = c.TableKind == 4 && c.IntegralRun > 0 ? static_cast<int32_t>(RoundToWhole(c.IntegralRun)) : 0;
    return TPlotDataChoiceDialogModel(c.TableKind, c.FirstRow, c.LastRow, run, c.Source[0], c.Source[1]);
}

// Notes the choice for the current line and leaves its points alone until Apply. A line has one
// entry at most: a later choice replaces the new values but keeps Old, so undoing goes back to
// before the first choice.
void TModifyPlotDialogModel::TakeDataChoice(const TPlotDataChoiceDialogModel& choice) {
    if (current_ < 0) return;
    TPlotCurve& c = window_.Curves[static_cast<std::size_t>(current_)];
    auto it = std::find_if(changes_.begin(), changes_.end(), [&](const TDataChange& d) { return d.Curve == current_; });
    if (it == changes_.end()) {
        changes_.push_back(TDataChange{});
        it = changes_.end() - 1;
        it->Curve = current_;
        it->Old = c;
    }
    it->NewKind = choice.TableKind();
    it->NewFirstRow = choice.FirstRow;
    it->NewLastRow = choice.LastRow;
    it->NewRun = choice.Run;
    it->NewSource = {choice.XSource(), choice.YSource()};
    it->NewName = {choice.XName(), choice.YName()};
    it->Applied = false;
    // The row range shows in the line at once; DiscardPendingDataChanges takes it back when the
    // choice is not applied.
    c.FirstRow = choice.FirstRow;
    c.LastRow = choice.LastRow;
}

// Entries already applied are left as they are, and the list is emptied in any case. After that,
// only Cancel can bring the earlier data back.
void TModifyPlotDialogModel::DiscardPendingDataChanges() {
    for (const TDataChange& d : changes_) {
        if (d.Applied || d.Curve < 0 || static_cast<std::size_t>(d.Curve) >= window_.Curves.size()) continue;
        // The line as it was before its first change, points and error bars included.
        TPlotCurve& c = window_.Curves[static_cast<std::size_t>(d.Curve)];
        const TPlotCurve& o = d.Old;
        c.FirstRow = o.FirstRow;
        c.LastRow = o.LastRow;
        c.TableKind = o.TableKind;
        c.IntegralRun = o.IntegralRun;
        c.PointCount = o.PointCount;
        c.Source = o.Source;
        c.AxisName = o.AxisName;
        c.XData = o.XData;
        c.YData = o.YData;
        c.ErrorData = o.ErrorData;
        c.HasErrorData = o.HasErrorData;
        c.ErrorBars = o.ErrorBars;
    }
    changes_.clear();
}

// Reads the points of the chosen columns into the curve. The entry stays in the list, so a further
// Apply reads the table again. False means that a chosen column is no longer in the table, and the
// old points are then kept.
bool TModifyPlotDialogModel::ApplyDataChanges(TPlotCurve& c, int32_t index) {
    for (TDataChange& d : changes_) {
        if (d.Curve != index) continue;
        d.Applied = true;
        // With the table window closed there is nothing to read, so the line keeps its points, and
        // this is not reported as a refusal.
        if (!TableWindowOf(d.NewKind)) continue;
        const std::vector<TPlotColumn> columns = ColumnsOfRun(d.NewKind, d.NewRun);
        const TPlotColumn* x = ColumnWithSource(columns, d.NewSource[0]);
        const TPlotColumn* y = ColumnWithSource(columns, d.NewSource[1]);
        if (!x || !y) return false;
        c.TableKind = static_cast<int16_t>(d.NewKind);
        c.FirstRow = d.NewFirstRow;
        c.LastRow = d.NewLastRow;
        if (d.NewKind == PlotTableIntegral) c.IntegralRun = d.NewRun;
        c.Source = d.NewSource;
        c.AxisName = d.NewName;
        // The error values come from the same rows as the points, so that the error
        // bars always have one value per point; a table without them drops the bars.
        const bool errors = d.NewKind == PlotTableParametric && (d.Old.HasErrorData[0] || d.Old.HasErrorData[1]);
        c.XData.clear();
        c.YData.clear();
        for (auto& e : c.ErrorData) e.clear();
        // The last row is held to the shorter column: a choice up to row 50 with 41 X and 31 Y
        // values ends at row 30. Row 0 is never read.
        const int32_t last = std::min({d.NewLastRow, static_cast<int32_t>(x->Values.size()) - 1,
                                       static_cast<int32_t>(y->Values.size()) - 1});
        for (int32_t r = std::max(1, d.NewFirstRow); r <= last; ++r) {
            const auto i = static_cast<std::size_t>(r);
            // A blank on either side drops the whole row, which keeps the X and Y values paired.
            if (x->Values[i] == BlankValue || y->Values[i] == BlankValue) continue;
            c.XData.push_back(x->Values[i]);
            c.YData.push_back(y->Values[i]);
            if (errors) {
                // A missing error value counts as 0, so the error lists stay as long as the point
                // lists.
                c.ErrorData[0].push_back(i < x->ErrorValues.size() ? x->ErrorValues[i] : 0);
                c.ErrorData[1].push_back(i < y->ErrorValues.size() ? y->ErrorValues[i] : 0);
            }
        }
        c.PointCount = static_cast<int32_t>(c.XData.size());
        for (std::size_t k = 0; k < 2; ++k) {
            // Error values are kept for an axis that had them before the change. Otherwise its
            // bars are switched off too, so that no bars are drawn without values.
            c.HasErrorData[k] = errors && d.Old.HasErrorData[k];
            if (!c.HasErrorData[k]) {
                c.ErrorData[k].clear();
                c.ErrorBars[k] = 0;
            }
        }
    }
    return true;
}

// Stores the line first, then the window settings, then the size. A refused data choice does not
// stop the rest and is reported at the end, whereas a refused width or height returns at once with
// the earlier steps stored.
TModifyPlotRefusal TModifyPlotDialogModel::Apply() {
    if (current_ < 0) return TModifyPlotRefusal::None;
    TModifyPlotRefusal refusal = TModifyPlotRefusal::None;
    TPlotCurve& c = window_.Curves[static_cast<std::size_t>(current_)];
    c.LineStyle = static_cast<int16_t>(std::clamp(Line.LineStyle, 0, 6));
    c.Symbol = static_cast<int16_t>(std::clamp(Line.Symbol, 0, 21));
    c.Color = static_cast<int16_t>(std::clamp(Line.Color, 0, 15));
    c.SymbolSize = static_cast<int16_t>(std::clamp(Line.SymbolSize, 4, 18));
    c.SymbolStep = static_cast<int16_t>(std::clamp(Line.SymbolStep, 1, 32767));
    c.Spline = Line.Spline && Line.SplineAllowed ? 1 : 0;
    c.AutoUpdate = Line.AutoUpdate ? 1 : 0;
    // Must come before the error bars are set, because it can change which axes have error values.
    if (!ApplyDataChanges(c, current_)) refusal = TModifyPlotRefusal::Data;
    for (std::size_t k = 0; k < 2; ++k) {
        if (!Line.ErrorBars)
            c.ErrorBars[k] = 0;
        else if (c.HasErrorData[k])
            c.ErrorBars[k] = 1;
    }
    TPlotSettings& s = window_.Settings;
    s.AxisTextColor[0] = Window.WhiteBackground ? 1 : 0;
    s.BorderColor = static_cast<int16_t>(std::clamp(Window.BorderColor, 0, 15));
    s.GridColor = static_cast<int16_t>(std::clamp(Window.GridColor, 0, 15));
    // A stored style the list shows as "Normal" stays as it is while "Normal" is kept.
    if ((s.GridLineStyle == 1 ? 1 : 0) != (Window.GridLineStyle == 1 ? 1 : 0))
        s.GridLineStyle = static_cast<int16_t>(Window.GridLineStyle == 1 ? 1 : 0);
    s.ThickBorder = Window.ThickBorder ? 1 : 0;
    const std::optional<int32_t> width = PlotSizePixels(Window.Width, ppi_, si_);
    // Nothing of the plot area has changed yet, so there are no texts or objects to move.
    if (!width) return TModifyPlotRefusal::Width;
    // Texts and objects scale from the area as this Apply found it.
    const TIntRect old = PlotAreaOf(window_);
    // The left and top edges stay fixed and the size moves the other two, held to 32600 so that
    // they fit a 16-bit coordinate.
    s.PlotArea[2] = static_cast<int16_t>(std::min(s.PlotArea[0] + *width, 32600));
    const std::optional<int32_t> height = PlotSizePixels(Window.Height, ppi_, si_);
    if (!height) {
        // The new width is already stored, so the items must follow it even though the height was
        // refused.
        MapPlotItems(window_, old);
        return TModifyPlotRefusal::Height;
    }
    s.PlotArea[3] = static_cast<int16_t>(std::min(s.PlotArea[1] + *height, 32600));
    MapPlotItems(window_, old);
    // Comes after the items are mapped, since the exchange works out positions from the final plot
    // area.
    if (Window.ExchangeXY) {
        ExchangeXAndY(window_);
        // Done once: a second Apply or the OK must not exchange them back.
        Window.ExchangeXY = false;
    }
    PlotWindowChanged(window_.Number());
    return refusal;
}

// A refusal returns before the title is set and the macro line is recorded, so the dialog can stay
// open for a correction.
TModifyPlotRefusal TModifyPlotDialogModel::Ok() {
    const TModifyPlotRefusal refusal = Apply();
    if (refusal != TModifyPlotRefusal::None) return refusal;
    DocumentSaved = 0;
    // All lines were deleted, so the window is given up instead of getting a title.
    if (window_.Curves.empty()) {
        window_.DisposeAll();
    } else {
        // The title is cut to the most characters a plot text holds before the record is made.
        window_.SetCaption(MakeTitleRecord(Window.Title.substr(0, PlotTextChars)));
    }
    RecordMacroLine("ModifyPlot " + std::to_string(window_.Number()) + " Width=" + Window.Width + " " + SizeUnit() +
                    " Height=" + Window.Height + " " + SizeUnit());
    PlotWindowChanged(window_.Number());
    return TModifyPlotRefusal::None;
}

// Whole copies go back, so deleted lines, replaced points and moved texts all return. The caption
// needs no restoring, because only Ok sets it.
void TModifyPlotDialogModel::Cancel() {
    window_.Curves = savedCurves_;
    window_.Texts = savedTexts_;
    window_.Objects = savedObjects_;
    window_.Settings = savedSettings_;
    // The pending entries describe curves that have just been replaced, and undoing them later
    // would write old data over the restored lines.
    changes_.clear();
    PlotWindowChanged(window_.Number());
}

}  // namespace qel
