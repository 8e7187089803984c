/*
 * Turns the scale and label style of one axis into texts and choices, and writes them back into
 * the curves and settings of the plot window. SetDefaults reads the curve that owns the axis into
 * Fields, and Apply checks and stores Fields step by step and copies the scale to the curves that
 * share it. Slot 0 of a curve's arrays is X and slot 1 is Y, while the window's axis settings are
 * indexed 1 to 3. The constructor saves curves and settings for Cancel, and also the opening
 * range, from which Ok moves texts and objects after the last Apply.
 */
#include "plots/model/ModifyAxisDialogModel.h"

#include <algorithm>
#include <cmath>
#include "core/base/DrawingHelpers.h"
#include "core/base/MacroRecorder.h"
#include "core/base/NumericHelpers.h"
#include "core/base/RunState.h"
#include "core/text/NumberFormat.h"
#include "core/text/TextNumbers.h"
#include "plots/model/DrawObjectGeometry.h"
#include "plots/model/PlotAreaMapping.h"
#include "plots/render/PlotScale.h"

namespace qel {

namespace {

// A letter other than E or A counts as fixed, so the result is a drawable format and never the 2
// that hides a scale.
uint8_t FormatOfLetter(char letter) {
    return letter == 'E' ? FormatExponential : letter == 'A' ? FormatAutomatic : FormatFixed;
}

// A hidden scale (2) has no letter of its own and reads as F, so the format choice has a usable
// letter when the scale is shown again.
char LetterOfFormat(uint8_t format) { return format == 0 ? 'E' : format == 3 ? 'A' : 'F'; }

// The axis values as the dialog writes them: fixed and automatic as such, every other
// format exponential.
std::string AxisText(Extended value, uint8_t format, int16_t digits) {
    // A hidden scale (2) is written exponentially here, so its range can still be read and edited
    // although no labels are drawn.
    const uint8_t kind = format == 1 ? FormatFixed : format == 3 ? FormatAutomatic : FormatExponential;
    return FormatNumber(value, TNumberFormat{kind, static_cast<int16_t>(std::clamp<int>(digits, 0, 18))});
}

// A whole number as typed: digits with an optional sign, nothing else.
bool WholeText(const std::string& text, int32_t& value) {
    // The sign only shifts where the digits must begin. A lone "-" is refused because the text is
    // then no longer than its sign.
    const std::size_t sign = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    // At most nine characters, so the largest number is 999999999 and std::stoi cannot overflow or
    // throw.
    if (text.size() <= sign || text.size() > 9 || text.find_first_not_of("0123456789", sign) != std::string::npos)
        return false;
    value = std::stoi(text);
    return true;
}

// Carries just the range and the logarithmic flag of one slot, which is what the pixel mapping is
// given here.
plots::TRenderAxis AxisOf(const TPlotCurve& c, int32_t slot) {
    plots::TRenderAxis a;
    a.AxisMin = c.AxisMin[slot];
    a.AxisMax = c.AxisMax[slot];
    a.LogAxis = c.LogAxis[slot];
    return a;
}

}  // namespace

// Finds how far along the axis the pixel lies and takes the same part of the range. With a plot
// area from 100 (top) to 500 (bottom), Y pixel 400 gives (400 - 500) / -400 = 0.25: on a linear
// 0..8 scale that is 2, on a logarithmic 1..10000 scale 10.
Extended AxisPixelToValue(const TPlotWindow& window, int32_t axis, int32_t pixel, Extended maximum, Extended minimum,
                          bool logarithmic) {
    const TSmallRectArray& a = window.Settings.PlotArea;
    // Pixels grow downwards, so Y starts at the bottom edge and its span is negative; X starts at
    // the left edge.
    const int32_t origin = axis == 1 ? a[0] : a[3];
    const int32_t span = axis == 1 ? a[2] - a[0] : a[1] - a[3];
    // An area without extent has no position to read, and the division below would be by zero.
    if (span == 0) return minimum;
    const Extended part = static_cast<Extended>(pixel - origin) / span;
    if (logarithmic) {
        // The part is taken between the logarithms of the two ends, then raised back to a value.
        const Extended lo = plots::Log10Clipped(minimum), hi = plots::Log10Clipped(maximum);
        return std::pow(10.0L, lo + (hi - lo) * part);
    }
    return minimum + part * (maximum - minimum);
}

// Axis 2 and 3 both read the Y scale of the first curve, so this is no mapping for a right-side
// scale of its own. A window without curves gives 0.
int32_t AxisValueToPixel(const TPlotWindow& window, int32_t axis, Extended value) {
    if (window.Curves.empty()) return 0;
    const TSmallRectArray& a = window.Settings.PlotArea;
    const int32_t slot = axis == 1 ? 0 : 1;
    if (axis == 1) return plots::ValueToPixel(AxisOf(window.Curves[0], slot), a[0], a[2] - a[0], value);
    return plots::ValueToPixel(AxisOf(window.Curves[0], slot), a[3], a[1] - a[3], value);
}

// A window without curves returns before SetDefaults, which leaves chosen_ at -1 and Valid false.
// The copies are taken before anything can be edited, since Cancel depends on them.
TModifyAxisDialogModel::TModifyAxisDialogModel(TPlotWindow& window, int32_t axis)
    : window_(window), axis_(std::clamp(axis, 1, 3)) {
    if (window_.Curves.empty()) return;
    savedCurves_ = window_.Curves;
    savedSettings_ = window_.Settings;
    const TPlotCurve& first = window_.Curves[0];
    // The curves after the first up to the first right-side one: is there a right
    // axis, and does a curve with a hidden Y scale share the first curve's range?
    for (std::size_t i = 1; i < window_.Curves.size(); ++i) {
        const TPlotCurve& c = window_.Curves[i];
        if (c.LabelFormat[1] == 2 && c.AxisMin[1] == first.AxisMin[1] && c.AxisMax[1] == first.AxisMax[1])
            sharedScale_ = true;
        if (c.AxisSide == 2) {
            hasRight_ = true;
            right_ = static_cast<int32_t>(i);
            break;
        }
    }
    // The range at opening, kept apart from the curves because Apply overwrites theirs before the
    // texts and objects are moved.
    oldMin_ = first.AxisMin;
    oldMax_ = first.AxisMax;
    if (axis_ == 3 && !hasRight_) axis_ = 1;
    SetDefaults();
}

bool TModifyAxisDialogModel::ContourGrid() const { return !window_.Curves.empty() && window_.Curves[0].Kind == 5; }

std::string TModifyAxisDialogModel::Caption() const { return ModifyAxisCaption + std::to_string(window_.Number()); }

// The pointer goes into the window's vector of curves, so it must not be kept across a change of
// that vector's size.
TPlotCurve* TModifyAxisDialogModel::Chosen() {
    if (chosen_ < 0 || static_cast<std::size_t>(chosen_) >= window_.Curves.size()) return nullptr;
    return &window_.Curves[static_cast<std::size_t>(chosen_)];
}

// Fills Fields from the window for the current axis_, so it must run again after axis_ changes;
// SwitchAxis does that once the old axis is stored.
void TModifyAxisDialogModel::SetDefaults() {
    Fields.AutoScale = window_.Settings.AutoScale[static_cast<std::size_t>(axis_)] != 0;
    chosen_ = axis_ == 3 ? right_ : 0;
    const TPlotCurve* c = Chosen();
    if (!c) return;
    const int32_t s = Slot();
    Fields.LogTicks = axis_ < 3 && c->LogTicks[s] != 0;
    Fields.Minimum = AxisText(c->AxisMin[s], c->LabelFormat[s], c->LabelDigits[s]);
    Fields.Maximum = AxisText(c->AxisMax[s], c->LabelFormat[s], c->LabelDigits[s]);
    // A curve with no interval count is shown as if it had five: a range of 0..10 then gives an
    // interval of 2.
    const int32_t n = c->Intervals[s] < 1 ? 5 : c->Intervals[s];
    Fields.Interval = AxisText((c->AxisMax[s] - c->AxisMin[s]) / n, c->LabelFormat[s], c->LabelDigits[s]);
    // Apply compares the boxes with these texts. The boxes hold rounded numbers, so storing an
    // untouched one would change the axis: 0.1234 shown with two digits would come back as 0.12.
    shownMinimum_ = Fields.Minimum;
    shownMaximum_ = Fields.Maximum;
    Fields.Log = c->LogAxis[s] == 1;
    Fields.GridLines = c->GridLines[s] != 0;
    // A negative minor count draws minor grid lines: the toggle shows grids mode.
    Fields.GridsMode = Fields.GridLines && c->MinorTicks[s] < 0;
    const int32_t minor = std::abs(int32_t{c->MinorTicks[s]});
    Fields.MinorTicks = minor < 1 ? "0" : std::to_string(minor);
    Fields.ZeroLine = c->ZeroLine[s] != 0;
    Fields.ShowScale = c->LabelFormat[s] != 2;
    Fields.FormatLetter = LetterOfFormat(c->LabelFormat[s]);
    Fields.Digits = std::clamp<int32_t>(c->LabelDigits[s], 0, 9);
    const auto k = static_cast<std::size_t>(axis_);
    Fields.Font = window_.Settings.AxisTextFont[k];
    Fields.Size = std::to_string(window_.Settings.AxisTextSize[k]);
    const TFontStyle style = DecodeFontStyle(window_.Settings.AxisTextStyle[k]);
    Fields.Bold = style.Bold;
    Fields.Italic = style.Italic;
    Fields.Color = window_.Settings.AxisTextColor[k];
}

void TModifyAxisDialogModel::ChooseLog(bool log) {
    Fields.Log = log;
    if (log) Fields.FormatLetter = 'A';
}

// Apply negates the minor count whenever GridsMode is set, so the mode has to end together with
// the grid lines.
void TModifyAxisDialogModel::ChooseGridLines(bool on) {
    Fields.GridLines = on;
    if (!on) Fields.GridsMode = false;
}

void TModifyAxisDialogModel::ChooseShowScale(bool show) {
    Fields.ShowScale = show;
    if (show) Fields.FormatLetter = 'F';
}

// Writes straight into the curve while it checks, so a refusal leaves the values before it stored;
// undoing them is left to Cancel. Sharing with other curves and the macro line come last, and are
// reached only when no box was refused.
TAxisBox TModifyAxisDialogModel::Apply(bool record) {
    TPlotCurve* c = Chosen();
    if (!c) return axis_ == 3 ? TAxisBox::Axis : TAxisBox::None;
    const int32_t s = Slot();
    bool ok = false;
    const bool minEdited = Fields.Minimum != shownMinimum_, maxEdited = Fields.Maximum != shownMaximum_;
    if (minEdited) {
        const Extended v = ParseValueText(Fields.Minimum, ok);
        if (!ok) return TAxisBox::Minimum;
        c->AxisMin[s] = v;
    }
    if (maxEdited) {
        const Extended v = ParseValueText(Fields.Maximum, ok);
        if (!ok) return TAxisBox::Maximum;
        c->AxisMax[s] = v;
    }
    // Either box changed: the pair must still span something, or every value of the
    // axis would land on one pixel.
    if ((minEdited || maxEdited) && !(c->AxisMax[s] > c->AxisMin[s]))
        return maxEdited ? TAxisBox::Maximum : TAxisBox::Minimum;
    // A logarithmic axis has no interval box, so its text is not read and the stored count stays.
    if (!Fields.Log) {
        const Extended interval = ParseValueText(Fields.Interval, ok);
        const Extended range = c->AxisMax[s] - c->AxisMin[s];
        // The comparisons are negated so that a value that is not a number is refused too. An
        // interval as large as the range would leave no division.
        if (!ok || !(interval > 0) || !(interval < range)) return TAxisBox::Interval;
        // The curve stores a count and not a width, so the interval is fitted to the range: 0..10
        // with an interval of 3 becomes 3 intervals.
        const Extended n = RoundToWhole(range / interval);
        c->Intervals[s] = static_cast<int16_t>(std::clamp<Extended>(n, 1, 32767));
    }
    c->LogAxis[s] = Fields.Log ? 1 : 0;
    if (Fields.Log) c->LogTicks[s] = Fields.LogTicks ? 1 : 0;
    // Zero and negative values have no logarithm. The stored minimum is tested, so an unedited one
    // is refused as well when Log is switched on.
    if (Fields.Log && !(c->AxisMin[s] > 0)) return TAxisBox::Minimum;
    c->GridLines[s] = Fields.GridLines ? 1 : 0;
    c->ZeroLine[s] = Fields.ZeroLine && !Fields.Log ? 1 : 0;
    int32_t minor = 0;
    // An empty box means no minor ticks. A typed minus is refused because the sign is needed for
    // the mode stored below.
    if (!Fields.MinorTicks.empty() && (!WholeText(Fields.MinorTicks, minor) || minor < 0 || minor > 32767))
        return TAxisBox::MinorTicks;
    // One number holds count and mode: 4 means four ticks per division, -4 four grid lines, as
    // SetDefaults reads it back.
    c->MinorTicks[s] = static_cast<int16_t>(Fields.GridsMode ? -minor : minor);
    if (Fields.ShowScale) {
        c->LabelFormat[s] = FormatOfLetter(Fields.FormatLetter);
        c->LabelDigits[s] = static_cast<int16_t>(std::clamp<int32_t>(Fields.Digits, 0, 9));
    } else {
        c->LabelFormat[s] = 2;
    }
    const auto k = static_cast<std::size_t>(axis_);
    int32_t size = 0;
    // Checked before the four text settings are written, so a bad size leaves font, size, style
    // and color as they were.
    if (!WholeText(Fields.Size, size) || size < SmallestAxisLabelSize || size > LargestAxisLabelSize) return TAxisBox::Size;
    window_.Settings.AxisTextFont[k] = static_cast<int16_t>(Fields.Font);
    window_.Settings.AxisTextSize[k] = static_cast<int16_t>(size);
    window_.Settings.AxisTextStyle[k] = static_cast<int16_t>(EncodeFontStyle(TFontStyle{Fields.Bold, Fields.Italic, false}));
    window_.Settings.AxisTextColor[k] = static_cast<int16_t>(std::clamp<int32_t>(Fields.Color, 0, 15));
    // Sharing: the X scale goes to every curve; a Y scale to the curves on its side,
    // or to every curve when a hidden scale shares it.
    std::vector<TPlotCurve>& curves = window_.Curves;
    if (axis_ == 1) {
        for (std::size_t i = 1; i < curves.size(); ++i) {
            curves[i].AxisMin[0] = curves[0].AxisMin[0];
            curves[i].AxisMax[0] = curves[0].AxisMax[0];
            curves[i].LogAxis[0] = curves[0].LogAxis[0];
            curves[i].ZeroLine[0] = curves[0].ZeroLine[0];
        }
    } else {
        // A copy, because c points into the same vector that the loop writes to.
        const TPlotCurve source = *c;
        for (TPlotCurve& other : curves) {
            if (!sharedScale_ && other.AxisSide != source.AxisSide) continue;
            other.AxisMin[1] = source.AxisMin[1];
            other.AxisMax[1] = source.AxisMax[1];
            other.LogAxis[1] = source.LogAxis[1];
            other.ZeroLine[1] = source.ZeroLine[1];
            other.Intervals[1] = source.Intervals[1];
        }
    }
    DocumentSaved = 0;
    window_.Settings.AutoScale[k] = Fields.AutoScale ? 1 : 0;
    // The typed texts now match what is stored, so another Apply takes them as unedited.
    shownMinimum_ = Fields.Minimum;
    shownMaximum_ = Fields.Maximum;
    if (record) RecordMacroLine(MacroLine());
    return TAxisBox::None;
}

// The boxes are stored before axis_ moves on, because SetDefaults overwrites Fields. Apply is told
// not to record, so changing the axis leaves no macro line.
TAxisBox TModifyAxisDialogModel::SwitchAxis(int32_t axis) {
    if (axis == axis_) return TAxisBox::None;
    if (axis == 3 && !hasRight_) return TAxisBox::Axis;
    const TAxisBox refused = Apply(false);
    if (refused != TAxisBox::None) return refused;
    axis_ = std::clamp(axis, 1, 3);
    SetDefaults();
    return TAxisBox::None;
}

// Apply must come first, since the mapping needs the new scale in the curves. Texts and objects
// are moved here and not in Apply, so a scale changed in several steps moves them once, from the
// opening range to the final one.
TAxisBox TModifyAxisDialogModel::Ok() {
    const TAxisBox refused = Apply(true);
    if (refused != TAxisBox::None) return refused;
    MapTextsAndObjects();
    PlotWindowChanged(window_.Number());
    return TAxisBox::None;
}

void TModifyAxisDialogModel::MapTextsAndObjects() {
    if (window_.Curves.empty()) return;
    const TPlotCurve& first = window_.Curves[0];
    const TSmallRectArray& a = window_.Settings.PlotArea;
    // A corner at a data point goes to the pixel of that point on the new scale; the
    // old pixel is read on the old scale, linear or logarithmic as it was then.
    const std::array<uint8_t, 2> oldLog = savedCurves_.empty() ? first.LogAxis : savedCurves_.front().LogAxis;
    // With X from 100 to 500 and a range going from 0..10 to 0..20, a text at 300 stands at value
    // 5 and moves to 200. Vertical positions follow the first curve's Y scale.
    auto mapX = [&](int32_t x) {
        const Extended v = AxisPixelToValue(window_, 1, x, oldMax_[0], oldMin_[0], oldLog[0] == 1);
        return std::max(0, AxisValueToPixel(window_, 1, v));
    };
    auto mapY = [&](int32_t y) {
        const Extended v = AxisPixelToValue(window_, 2, y, oldMax_[1], oldMin_[1], oldLog[1] == 1);
        return std::max(0, AxisValueToPixel(window_, 2, v));
    };
    for (TPlotTextItem& t : window_.Texts) {
        const int32_t x = t.Extent[0], y = t.Extent[1];
        // Texts outside the plot area, such as axis labels, have no data position and stay.
        if (x < a[0] || x > a[2] || y < a[1] || y > a[3]) continue;
        // A legend entry names a line; it stays in its column whatever the scale.
        if (t.LegendCurve > 0) continue;
        const int32_t dx = mapX(x) - x, dy = mapY(y) - y;
        t.Extent[0] = static_cast<int16_t>(x + dx);
        t.Extent[1] = static_cast<int16_t>(y + dy);
        // Right and bottom edges get the same shift as the corner, so a measured text keeps its
        // size. The unmeasured mark is a special value and must not be shifted.
        if (t.Extent[2] != UnmeasuredExtent) t.Extent[2] = static_cast<int16_t>(std::clamp(t.Extent[2] + dx, -32600, 32600));
        if (t.Extent[3] != UnmeasuredExtent) t.Extent[3] = static_cast<int16_t>(std::clamp(t.Extent[3] + dy, -32600, 32600));
    }
    for (TDrawObject& o : window_.Objects) {
        const int32_t x = o.Bounds.Left, y = o.Bounds.Top;
        MoveObjectClamped(o, mapX(x) - x, mapY(y) - y);
    }
}

// Puts back the curve fields that Apply writes and leaves the data points alone. Texts and objects
// need no restoring, as they move only in Ok.
void TModifyAxisDialogModel::Cancel() {
    const std::size_t n = std::min(savedCurves_.size(), window_.Curves.size());
    for (std::size_t i = 0; i < n; ++i) {
        TPlotCurve& c = window_.Curves[i];
        const TPlotCurve& b = savedCurves_[i];
        c.LogAxis = b.LogAxis;
        c.GridLines = b.GridLines;
        c.AxisMin = b.AxisMin;
        c.AxisMax = b.AxisMax;
        c.MinorTicks = b.MinorTicks;
        c.Intervals = b.Intervals;
        c.LogTicks = b.LogTicks;
        c.ZeroLine = b.ZeroLine;
        c.LabelDigits = b.LabelDigits;
        c.LabelFormat = b.LabelFormat;
    }
    // Starts at 1 because the three axes use entries 1 to 3; entry 0 of AxisTextColor holds the
    // white background choice of the plot dialog.
    for (std::size_t k = 1; k <= 3; ++k) {
        window_.Settings.AxisTextColor[k] = savedSettings_.AxisTextColor[k];
        window_.Settings.AxisTextStyle[k] = savedSettings_.AxisTextStyle[k];
        window_.Settings.AxisTextFont[k] = savedSettings_.AxisTextFont[k];
        window_.Settings.AxisTextSize[k] = savedSettings_.AxisTextSize[k];
        window_.Settings.AutoScale[k] = savedSettings_.AutoScale[k];
    }
    PlotWindowChanged(window_.Number());
}

// Writes the boxes as typed, for example "ModifyAxis X Plot=2 Min=0 Max=10 Int=2 Size=12
// Style=None" and so on. AutoScale takes the place of the three range values.
std::string TModifyAxisDialogModel::MacroLine() const {
    static const char* const AxisWords[] = {"", "X", "Y", "Y2"};
    std::string line = std::string("ModifyAxis ") + AxisWords[axis_] + " Plot=" + std::to_string(window_.Number());
    if (Fields.AutoScale)
        line += " AutoScale";
    else
        line += " Min=" + Fields.Minimum + " Max=" + Fields.Maximum + " Int=" + Fields.Interval;
    line += " Size=" + Fields.Size;
    line += std::string(" Style=") + (Fields.Bold && Fields.Italic ? "BoldItalic" : Fields.Bold ? "Bold" : Fields.Italic ? "Italic" : "None");
    line += " Color=" + ColorIndexToName(Fields.Color);
    line += Fields.Log ? " Log" : " Linear";
    if (Fields.Log && Fields.LogTicks) line += " Ticks239";
    if (Fields.GridLines) line += " Gridlines";
    if (Fields.ShowScale)
        line += std::string(" Format=") + Fields.FormatLetter + std::to_string(Fields.Digits);
    else
        line += " ShowScale=OFF";
    return line;
}

}  // namespace qel
