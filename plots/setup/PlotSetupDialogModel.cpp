/*
 * Holds the state of the dialog that makes a new plot or adds lines to one. Open fills it from the
 * window's lines and the open tables; the Choose, Click, Select and Set methods then keep lists,
 * limits and enabled flags consistent after each input. Limits pass through text: MinMax and
 * ShowScale write them into the axis boxes, and Ok parses the boxes again, except where the plot's
 * existing scale applies. Ok builds one request and hands it to MakePlotCurves. Column items index
 * columns_, XItems and YItems alike, so these must be rebuilt together.
 */
#include "plots/setup/PlotSetupDialogModel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include "core/base/NumericHelpers.h"
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/model/ModelStore.h"
#include "core/model/TableWindows.h"
#include "core/model/VariableTable.h"
#include "core/settings/Settings.h"
#include "core/text/DisplayNames.h"
#include "core/text/EditNumbers.h"
#include "core/text/NumberFormat.h"
#include "core/text/TextNumbers.h"
#include "plots/model/AutomaticPlotData.h"
#include "plots/model/PlotWindowModel.h"
#include "plots/model/PlotToolBarPlace.h"
#include "tables/TableForm.h"

namespace qel {

namespace {

// A symbol item beyond this one asks for automatic symbols; Ok passes that on as AutoSymbol. The
// colour limit below works the same way.
constexpr int32_t LastPlainSymbol = 21;
constexpr int32_t LastPlainColor = 15;
// More intervals than this are no scale anyone asked for (a typo in the interval):
// the usual five are taken as for any other interval that does not fit.
constexpr int32_t MostIntervals = 100;
// SetYLabel cuts the label to this length before estimating its width.
constexpr std::size_t YLabelChars = 80;

TTableForm* TableOf(int32_t kind) { return TableFormOf(kind); }

// The label format letter of a stored format kind.
char LetterOf(uint8_t kind) { return kind == FormatExponential ? 'E' : kind == FormatFixed ? 'F' : 'A'; }
uint8_t KindOf(char letter) {
    return letter == 'E' ? FormatExponential : letter == 'F' ? FormatFixed : FormatAutomatic;
}

// The display format of the column the source names: the variable's format in the
// Parametric table, the column's in the others; fixed with 3 digits when none matches.
TNumberFormat ColumnFormat(int32_t kind, int32_t source) {
    const TTableForm* t = TableOf(kind);
    if (t)
        for (const TTableColumn& c : t->Columns)
            if (c.VarIndex == source) {
                // The Parametric table takes the format from the variable's record instead;
                // without a record the search goes on and can end at the default.
                if (kind != ParametricTableKind) return c.Format;
                if (const TVariableRecord* v = VariableAt(MainModule, c.VarIndex)) return v->Format;
            }
    return TNumberFormat{FormatFixed, 3};
}

// A limit in its column's format, the zeros that end an exponent form's mantissa
// left out: "-3E-01", not "-3.000000000E-01" that its box would show cut.
std::string Shown(Extended value, TNumberFormat format) {
    std::string text = FormatNumber(value, format);
    const std::size_t e = text.find_first_of("Ee");
    const std::size_t point = text.find_first_of(".,");
    // A number without an exponent is returned as it is, so "2.500" keeps its zeros.
    if (e == std::string::npos || point == std::string::npos || point > e) return text;
    std::size_t end = e;
    while (end > point + 1 && text[end - 1] == '0') --end;
    // When nothing but zeros followed the point, the point goes too. "2.500E+03" becomes "2.5E+03"
    // and "-3.000E-01" becomes "-3E-01".
    if (end == point + 1) end = point;
    return text.erase(end, e - end);
}

// The variable a property chart's X axis shows, read from its X title (the first
// text below the plot): "T", "s", "h", "v", or "w" for the humidity ratio. Empty for a
// plot of table columns.
std::string ChartXVariable(const TPlotWindow& w) {
    // A single curve of kind 1 makes the window a property chart; without one the X variable stays
    // empty, which callers take as "no restriction".
    const bool chart = std::any_of(w.Curves.begin(), w.Curves.end(), [](const TPlotCurve& c) { return c.Kind == 1; });
    if (!chart) return {};
    for (const TPlotTextItem& t : w.Texts) {
        if (t.Orientation != 0 || t.Extent[1] <= w.Settings.PlotArea[3]) continue;
        // The title is cut at the first blank, bracket or backslash, so "T [C]" gives "T".
        const std::string word = t.Text.substr(0, t.Text.find_first_of(" [\\"));
        return word == "Humidity" ? "w" : word;
    }
    return {};
}

// Whether a column holds that variable: its name's letters before any digit,
// subscript or index are the variable's ("T", "T[3]", "T_1", "T2" for T).
bool NamesVariable(const std::string& column, const std::string& variable) {
    std::size_t n = 0;
    while (n < column.size() && std::isalpha(static_cast<unsigned char>(column[n]))) ++n;
    // The count of leading letters must agree, so "Temp" with 4 letters is not taken for "T" with
    // 1, while "T2" is. Case makes no difference.
    if (n != variable.size()) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::toupper(static_cast<unsigned char>(column[i])) != std::toupper(static_cast<unsigned char>(variable[i])))
            return false;
    return true;
}

}  // namespace

TPlotSetupDialogModel::TPlotSetupDialogModel(int32_t window, bool barPlot, bool overlay)
    : window_(window), barPlot_(barPlot), overlay_(overlay) {}

int32_t TPlotSetupDialogModel::SelectedYCount() const {
    return static_cast<int32_t>(std::count(YSelected.begin(), YSelected.end(), true));
}

void TPlotSetupDialogModel::SetRows() {
    const int32_t rows = TableRows[static_cast<std::size_t>(TableKind)];
    int32_t first = 1, last = rows;
    if (TableKind == PlotTableParametric) {
        first = FirstRun;
        last = LastRun;
    } else if (TableKind == PlotTableArrays) {
        // Array rows are shown by their own index. With 10 rows and a first index of 0 the boxes
        // get 0 and 9; Ok turns these back into table rows through rowOffset_.
        const TTableForm* t = TableOf(ArraysTableKind);
        const int32_t firstIndex = t ? t->ArraysFirstRow : 1;
        first = firstIndex;
        last = rows + firstIndex - 1;
    }
    FromRow = std::to_string(first);
    ToRow = std::to_string(last);
}

// Replaces columns_, to which XItem and the Y selection refer by position. XItem survives if it is
// still within the new list; otherwise it becomes the first column, or -1 when there is none.
void TPlotSetupDialogModel::SetXList() {
    columns_ = PlotColumnsOfTable(TableKind);
    XItems.clear();
    for (const TPlotColumn& c : columns_) XItems.push_back(c.Name);
    if (XItem < 0 || XItem >= static_cast<int32_t>(XItems.size())) XItem = XItems.empty() ? -1 : 0;
}

// Needs the XItems that SetXList made. It clears the Y selection, so OK is disabled and
// SetAutoItems takes the automatic symbol and colour entries away.
void TPlotSetupDialogModel::SetYList() {
    YItems = XItems;
    YSelected.assign(YItems.size(), false);
    OkEnabled = false;
    SetAutoItems();
}

void TPlotSetupDialogModel::SetErrorBarBox() {
    if (TableKind != PlotTableParametric) return;
    const TTableForm* t = TableOf(ParametricTableKind);
    const auto y = std::find(YSelected.begin(), YSelected.end(), true);
    bool offered = false;
    // Bars need a selected Y column even when X is the calculated variable, so right after
    // SetYList they are not offered.
    if (t && y != YSelected.end() && !t->RunUncertainties.empty() && t->UncertaintyColumn > 0) {
        const std::size_t yi = static_cast<std::size_t>(y - YSelected.begin());
        // Bars are offered when the X or the first Y column is the calculated variable
        // of the uncertainty propagation.
        const auto isCalculated = [&](std::size_t item) {
            return item < t->Columns.size() && t->Columns[item].VarIndex > 0 &&
                   t->Columns[item].Number == t->UncertaintyColumn;
        };
        offered = (XItem >= 0 && isCalculated(static_cast<std::size_t>(XItem))) || isCalculated(yi);
    }
    // The check mark follows the offer on each call, so a choice made by hand lasts until the next
    // change of table or column.
    ErrorBarsChecked = offered;
    ErrorBarsEnabled = offered;
}

// Tells whether a column can serve as X of a spline, which cannot have two knots at the same X.
// Bars are refused; an item or table outside the lists, or fewer than two rows, counts as
// acceptable.
bool TPlotSetupDialogModel::OkToSmooth(int32_t item) const {
    if (barPlot_) return false;
    if (TableKind < 1 || TableKind > 19 || item < 0 || item >= static_cast<int32_t>(columns_.size())) return true;
    // Strictly rising or strictly falling over every row the table shows, not only the
    // chosen ones; a blank counts as the blank marker.
    const std::vector<Extended>& v = columns_[static_cast<std::size_t>(item)].Values;
    const int32_t rows = std::min<int32_t>(TableRows[static_cast<std::size_t>(TableKind)],
                                           static_cast<int32_t>(v.size()) - 1);
    if (rows < 2) return true;
    // The first two rows fix the direction and each later pair must follow it. The values 1, 2, 2
    // fail on the equal pair, and 1, 3, 2 on the turn. Values start at index 1.
    const bool falling = v[1] > v[2];
    for (int32_t k = 2; k <= rows; ++k) {
        const Extended a = v[static_cast<std::size_t>(k - 1)], b = v[static_cast<std::size_t>(k)];
        if (a == b || (falling ? b > a : b < a)) return false;
    }
    return true;
}

// Proposes a scale for one axis and writes it into the boxes. It reads the axis's Log flag, the
// chosen columns and TableRows, so these must be set first. If the plot has a right axis, no new
// proposal is made from the columns and the last one is shown again.
void TPlotSetupDialogModel::MinMax(int32_t axis) {
    TAxisScale& s = proposal_[axis];
    TPlotSetupAxis& a = Axis[axis];
    bool empty = true;
    if (TableKind > 0 && !hasRightAxis_) {
        // Every row of the chosen columns, also those outside the chosen rows.
        std::vector<int32_t> items;
        if (axis == 0) {
            if (XItem >= 0) items.push_back(XItem);
        } else {
            for (std::size_t i = 0; i < YSelected.size(); ++i)
                if (YSelected[i]) items.push_back(static_cast<int32_t>(i));
        }
        TDataRange range;
        s.Format = TNumberFormat{FormatAutomatic, 4};
        bool first = true;
        for (int32_t item : items) {
            if (item >= static_cast<int32_t>(columns_.size())) continue;
            const TPlotColumn& c = columns_[static_cast<std::size_t>(item)];
            // The first column's format serves for the whole axis, also when several Y columns are
            // selected.
            if (first) s.Format = ColumnFormat(TableKind, c.Source);
            first = false;
            const std::size_t rows = std::min<std::size_t>(
                static_cast<std::size_t>(std::max(TableRows[static_cast<std::size_t>(TableKind)], 0)) + 1, c.Values.size());
            for (std::size_t r = 1; r < rows; ++r) range.Add(c.Values[r]);
        }
        empty = range.Empty();
        // Bars stand on 0: their axis starts there (or ends there for negative data).
        if (!empty && barPlot_ && axis == 1 && !a.Log) {
            // Data from 3 to 8 thus gets a range from 0 to 8. A logarithmic axis is left out, as
            // it cannot show 0.
            range.Add(0);
        }
        ProposeAxisScale(empty ? BlankValue : range.Min, empty ? -BlankValue : range.Max, a.Log, s);
        if (!empty && axis == 0 && !a.Log) LeaveRoomPastEnds(range.Min, range.Max, s);
        // This marks the proposal as empty; the branch below tests the same mark when it reuses a
        // proposal instead of making one.
        if (empty) s.Min = BlankValue;
    } else {
        empty = s.Min == BlankValue;
    }
    if (empty) {
        // A message in the Min box stands for missing data, and the other two boxes are emptied so
        // that no old limits remain beside it.
        a.Min = LoadMessageText(MsgNoPlotData);
        a.Max.clear();
        a.Interval.clear();
        return;
    }
    if (a.FormatLetter != 'A') {
        a.DigitsEnabled = true;
        a.Digits = s.Digits;
    }
    a.Min = Shown(s.Min, s.Format);
    a.Max = Shown(s.Max, s.Format);
    // Limits of 0 and 10 with 5 intervals show 2; a count that is not positive is taken as 5.
    a.Interval = Shown((s.Max - s.Min) / (s.Intervals > 0 ? s.Intervals : 5), s.Format);
}

// Copies a known scale into the boxes without looking at table data. Format letter and digits of
// the axis are left to the caller.
void TPlotSetupDialogModel::ShowScale(int32_t axis, const TSideScale& s) {
    TPlotSetupAxis& a = Axis[axis];
    a.Min = Shown(s.Min, s.Format);
    a.Max = Shown(s.Max, s.Format);
    a.Interval = Shown((s.Max - s.Min) / (s.Intervals > 0 ? s.Intervals : 5), s.Format);
    a.Log = s.Log;
}

// The Y scale of each side as the window's lines hold it; every right-axis line takes
// the first one's, so that the side has one scale.
void TPlotSetupDialogModel::ReadSides() {
    TPlotWindow* w = PlotWindow(window_);
    hasRightAxis_ = false;
    if (!w) return;
    auto take = [](TSideScale& s, const TPlotCurve& c) {
        s.Min = c.AxisMin[1];
        s.Max = c.AxisMax[1];
        s.Intervals = c.Intervals[1];
        s.Log = c.LogAxis[1] != 0;
        s.Format.Digits = c.LabelDigits[1];
        // Another kind leaves the one already in the side's format, so just the exponential and
        // fixed kinds are taken over.
        if (c.LabelFormat[1] == FormatExponential || c.LabelFormat[1] == FormatFixed) s.Format.Kind = c.LabelFormat[1];
    };
    for (TPlotCurve& c : w->Curves) {
        if (c.AxisSide == 2) {
            if (!hasRightAxis_) {
                take(rightY_, c);
                hasRightAxis_ = true;
            } else {
                // Later right-axis lines are changed in the window itself, so opening the dialog
                // already brings them to the first one's scale.
                c.AxisMin[1] = static_cast<Extended>(rightY_.Min);
                c.AxisMax[1] = rightY_.Max;
                c.Intervals[1] = static_cast<int16_t>(rightY_.Intervals);
                c.LogAxis[1] = rightY_.Log;
                c.LabelDigits[1] = static_cast<int16_t>(rightY_.Format.Digits);
            }
        } else {
            // Each left-axis line overwrites the one before, so the last of them decides leftY_.
            take(leftY_, c);
        }
    }
}

// Adds an automatic entry to the symbol and colour lists while two or more Y columns are selected
// on a plot without bars, and takes it away again otherwise.
void TPlotSetupDialogModel::SetAutoItems() {
    const int32_t count = SelectedYCount();
    if (count <= 1 || barPlot_) {
        if (SymbolItems > PlotSetupSymbolItems) {
            // Shrinking the list would leave the selection on an entry that no longer exists, so
            // the choice saved when the list grew comes back.
            SymbolItems = PlotSetupSymbolItems;
            SymbolItem = savedSymbol_;
        }
        if (ColorItems > PlotSetupColorItems) {
            ColorItems = PlotSetupColorItems;
            ColorItem = savedColor_;
        }
        return;
    }
    // The length of the list tells whether the entry is there already. Without this test a second
    // call would save the automatic item over the user's own choice.
    if (SymbolItems == PlotSetupSymbolItems) {
        savedSymbol_ = SymbolItem;
        SymbolItems = PlotSetupSymbolItems + 1;
        SymbolItem = PlotSetupAutoSymbol;
    }
    if (ColorItems == PlotSetupColorItems) {
        savedColor_ = ColorItem;
        ColorItems = PlotSetupColorItems + 1;
        ColorItem = PlotSetupAutoColor;
    }
}

// Fills the dialog for its window. The table must be known before the lists, and the lists before
// the X item and the limits, since each step reads what the one before has set.
void TPlotSetupDialogModel::Open() {
    CurrentPlotWindow = window_;
    if (barPlot_) SplineChecked = false;
    UseLeftScaleChecked = false;
    ReadSides();
    const TPlotWindow* w = PlotWindow(window_);
    const TPlotCurve* last = w && !w->Curves.empty() ? &w->Curves.back() : nullptr;
    nextCurveNumber_ = w ? static_cast<int32_t>(w->Curves.size()) + 1 : 1;

    // The last line's table, else the next one that is open.
    int32_t kind = last && last->TableKind >= 1 && last->TableKind <= 4 ? last->TableKind : PlotTableParametric;
    // The kinds are tried in a circle: starting from 3 the order is 3, 4, 1, 2. When no table is
    // open, four steps lead back to the starting kind.
    for (int32_t i = 0; i < 4 && !TableOf(kind); ++i) kind = kind % 4 + 1;
    TableKind = kind;
    for (int32_t k = 1; k <= 4; ++k) TableEnabled[k] = TableOf(k) != nullptr;
    const TTableForm* integral = TableOf(IntegralTableKind);
    RunShown = integral && !integral->Columns.empty() && !integral->Columns.front().RunValues.empty();
    if (RunShown) {
        RunMin = integral->RunSelector.Minimum;
        RunMax = integral->RunSelector.Maximum;
        Run = integral->RunSelector.Value;
    }
    XItem = -1;
    SetXList();
    SetYList();
    SetRows();

    if (!overlay_) {
        SetMessageParam(1, std::to_string(window_));
        Caption = LoadMessageText(MsgSetupForPlotWindow);
        // A new plot has one Y side, whatever ReadSides found in the window; MinMax and Ok depend
        // on this flag.
        hasRightAxis_ = false;
        UseLeftScaleShown = SideShown = false;
        for (TPlotSetupAxis& a : Axis) {
            a.Enabled = a.FormatShown = true;
            a.Log = false;
            a.FormatLetter = 'A';
            a.DigitsEnabled = false;
            a.Interval.clear();
            a.Grid = Preferences.PlotGridlines >= 0;
        }
        LineItem = barPlot_ ? 0 : 1;
        BarItem = 0;
        if (!barPlot_) SymbolItem = 1;
        ColorItem = 0;
        SplineChecked = false;
        XItem = XItems.empty() ? -1 : 0;
        SetErrorBarBox();
        SplineEnabled = OkToSmooth(XItem);
        // The X limits can be proposed at once because an X column is preset; the Y limits wait
        // until SelectY has columns to look at.
        MinMax(0);
    } else if (last) {
        SetMessageParam(1, std::to_string(window_));
        Caption = LoadMessageText(MsgOverlayOnPlotWindow);
        // The X column of the last line; on a property chart the column of the
        // chart's X variable.
        int32_t x = 0;
        const std::string chartX = ChartXVariable(*w);
        // Among table columns the last match is taken, on a chart the first. Without a match the
        // first column stays chosen.
        for (std::size_t i = 0; i < columns_.size(); ++i)
            if (chartX.empty() ? columns_[i].Source == last->Source[0] : NamesVariable(columns_[i].Name, chartX)) {
                x = static_cast<int32_t>(i);
                if (!chartX.empty()) break;
            }
        XItem = columns_.empty() ? -1 : x;
        SetErrorBarBox();
        SplineEnabled = OkToSmooth(XItem);
        const TNumberFormat xFormat = ColumnFormat(TableKind, last->Source[0]);
        const TNumberFormat yFormat = ColumnFormat(TableKind, last->Source[1]);
        // The limits shown are those of the window's last line; the X boxes are then locked
        // because the overlay shares that axis.
        TSideScale xs{last->AxisMin[0], last->AxisMax[0], last->Intervals[0], xFormat, last->LogAxis[0] != 0};
        ShowScale(0, xs);
        Axis[0].Enabled = false;
        Axis[0].FormatShown = false;
        for (int32_t axis = 0; axis < 2; ++axis) {
            Axis[axis].FormatLetter = LetterOf(last->LabelFormat[static_cast<std::size_t>(axis)]);
            Axis[axis].DigitsEnabled = Axis[axis].FormatLetter != 'A';
            if (Axis[axis].DigitsEnabled) Axis[axis].Digits = last->LabelDigits[static_cast<std::size_t>(axis)];
        }
        Axis[1].Log = last->LogAxis[1] != 0;
        LineItem = std::clamp<int32_t>(last->LineStyle, 0, PlotSetupLineItems - 1);
        // Proposes the symbol after the last line's, so that the lines differ: 3 leads to 4, and
        // 14 starts again at 1. Higher ones are kept, within the length of the list.
        SymbolItem = last->Symbol < 14 ? last->Symbol + 1 : last->Symbol == 14 ? 1 : last->Symbol;
        SymbolItem = std::clamp(SymbolItem, 0, PlotSetupSymbolItems - 1);
        // The colour moves on in the same way: 14 gives 15, and 15 goes back to 0.
        ColorItem = last->Color >= 0 && last->Color < LastPlainColor ? last->Color + 1 : 0;
        if (hasRightAxis_) {
            Axis[1].Enabled = false;
            Axis[1].FormatShown = false;
            SideShown = true;
            UseLeftScaleShown = false;
            RightSide = true;
            // A digit count outside 0 to 9 is replaced before ShowScale formats the limits with
            // it.
            if (rightY_.Format.Digits < 0 || rightY_.Format.Digits > 9) rightY_.Format.Digits = 0;
            ShowScale(1, rightY_);
        } else {
            // With a single side the user may still choose a scale of their own, so the Y boxes
            // stay open and start from the last line's values.
            TSideScale ys{last->AxisMin[1], last->AxisMax[1], last->Intervals[1], yFormat, last->LogAxis[1] != 0};
            ShowScale(1, ys);
            SideShown = false;
            UseLeftScaleShown = true;
            Axis[1].Enabled = Axis[1].FormatShown = true;
        }
    }
    OkEnabled = SelectedYCount() > 0;
}

// Switches to another open table and ignores the request if that one is not open. SetXList has to
// come before the smoothing test and the X limits, which both read columns_. Holding Ctrl keeps
// the limits now in the boxes.
void TPlotSetupDialogModel::ChooseTable(int32_t kind) {
    if (kind < 1 || kind > 4 || !TableOf(kind)) return;
    const bool keepLimits = IsCtrlDown();
    TableKind = kind;
    SetRows();
    SetXList();
    SplineEnabled = OkToSmooth(XItem);
    if (!SplineEnabled) SplineChecked = false;
    // An overlay keeps the plot's X axis.
    if (!keepLimits && !overlay_) MinMax(0);
    SetYList();
    // SetYList has just cleared the selection, so this shows the message for missing data until Y
    // columns are picked. A scale that the plot dictates is left as it is.
    if (!keepLimits && !(overlay_ && (hasRightAxis_ || UseLeftScaleChecked))) MinMax(1);
    SetErrorBarBox();
}

void TPlotSetupDialogModel::ClickX(int32_t item) {
    if (item < 0 || item >= static_cast<int32_t>(XItems.size())) return;
    XItem = item;
    // An overlay draws on the plot's own X axis.
    if (!overlay_ && !IsCtrlDown()) MinMax(0);
    SplineEnabled = OkToSmooth(item);
    // A check mark on a disabled box would still reach Ok, so it is removed with the permission.
    if (!SplineEnabled) SplineChecked = false;
    SetErrorBarBox();
}

void TPlotSetupDialogModel::SelectY(const std::vector<bool>& selected) {
    YSelected = selected;
    // The selection must be as long as the list: missing entries count as not selected and surplus
    // ones are dropped.
    YSelected.resize(YItems.size(), false);
    // With nothing selected the limits stay in the boxes; just OK is disabled.
    if (SelectedYCount() == 0) {
        OkEnabled = false;
        return;
    }
    OkEnabled = true;
    SetAutoItems();
    // Limits typed with Ctrl held stay; a side the plot already has keeps its scale.
    if (!hasRightAxis_ && !UseLeftScaleChecked && !IsCtrlDown()) MinMax(1);
    SetErrorBarBox();
}

void TPlotSetupDialogModel::SetLog(int32_t axis, bool log) {
    Axis[axis].Log = log;
    // MinMax reads the new Log flag, and with a format other than automatic it also enables the
    // digits. The reset of format and digits below must therefore come after it.
    MinMax(axis);
    if (log) {
        Axis[axis].FormatLetter = 'A';
        Axis[axis].DigitsEnabled = false;
        Axis[axis].Digits = 3;
    }
}

// A letter other than E or F means automatic, for which the number of digits cannot be chosen.
void TPlotSetupDialogModel::ChooseFormat(int32_t axis, char letter) {
    Axis[axis].FormatLetter = letter == 'E' || letter == 'F' ? letter : 'A';
    Axis[axis].DigitsEnabled = Axis[axis].FormatLetter != 'A';
}

void TPlotSetupDialogModel::ChooseDigits(int32_t axis, int32_t digits) { Axis[axis].Digits = std::clamp(digits, 0, 9); }

// Switches the Y boxes between a scale of their own and that of the window's first line. Switching
// off unlocks the boxes but leaves the numbers in them as a starting point.
void TPlotSetupDialogModel::UseLeftScale(bool on) {
    UseLeftScaleChecked = on;
    TPlotSetupAxis& y = Axis[1];
    const TPlotWindow* w = PlotWindow(window_);
    if (on && w && w->HasPlot()) {
        const TPlotCurve& first = w->Curves.front();
        TSideScale s{first.AxisMin[1], first.AxisMax[1], first.Intervals[1],
                     TNumberFormat{first.LabelFormat[1], first.LabelDigits[1]}, first.LogAxis[1] != 0};
        if (s.Format.Kind != FormatFixed && s.Format.Kind != FormatExponential) s.Format.Kind = FormatAutomatic;
        ShowScale(1, s);
    }
    y.Enabled = !on;
    y.FormatShown = !on;
}

// Changes what the locked boxes display; Ok takes the limits from the side's stored scale and not
// from this text.
void TPlotSetupDialogModel::ChooseSide(bool right) {
    RightSide = right;
    ShowScale(1, right ? rightY_ : leftY_);
}

void TPlotSetupDialogModel::ChooseSymbol(int32_t item) {
    SymbolItem = std::clamp(item, 0, SymbolItems - 1);
    // A bar symbol is drawn without a connecting line, so choosing one sets the line item to none.
    if (SymbolItem >= FirstBarSymbol && SymbolItem <= LastPlainSymbol) LineItem = 0;
}

// Selects a run in the Integral table and, if that table is the one shown, reloads the dialog from
// it.
void TPlotSetupDialogModel::ChooseRun(int32_t run) {
    TTableForm* integral = TableOf(IntegralTableKind);
    if (!integral || run < 0) return;
    const bool shown = TableKind == PlotTableIntegral;
    // Copied first because ChooseTable clears the selection through SetYList; SelectY puts it back
    // and proposes the Y limits for the new run.
    const std::vector<bool> kept = YSelected;
    integral->SelectRun(run);
    Run = integral->RunSelector.Value;
    if (!shown) return;
    ChooseTable(PlotTableIntegral);
    SelectY(kept);
}

// Reads one axis's limits into the template, which keeps its old ones unless both pass. LogAxis of
// the template must be set before the call, since it decides whether a minimum of 0 or less is
// refused. The box at fault is returned in Refused.
bool TPlotSetupDialogModel::ReadLimits(int32_t axis, TPlotCurve& t, TPlotSetupOk& result) {
    const std::size_t i = static_cast<std::size_t>(axis);
    const PlotSetupEdit minEdit = axis == 0 ? PlotSetupEdit::MinX : PlotSetupEdit::MinY;
    const PlotSetupEdit maxEdit = axis == 0 ? PlotSetupEdit::MaxX : PlotSetupEdit::MaxY;
    const TEditNumberResult min = ReadEditNumber(Axis[axis].Min, 0, 0, ekAny);
    if (!min.Ok) {
        result.Refused = minEdit;
        return false;
    }
    // The maximum must lie above the minimum just read, so the span that intervals divides is
    // positive; on a logarithmic axis a positive minimum then covers both limits.
    const TEditNumberResult max = ReadEditNumber(Axis[axis].Max, min.Value, 0, ekAbove);
    if (!max.Ok) {
        result.Refused = maxEdit;
        return false;
    }
    if (t.LogAxis[i] && !(min.Value > 0)) {
        ThrottledBeep();
        result.Refused = minEdit;
        return false;
    }
    t.AxisMin[i] = min.Value;
    t.AxisMax[i] = max.Value;
    return true;
}

// Checks the input, builds the request and makes the lines. The result says whether the dialog may
// close, which box was refused or which message was shown; it stays blank when there is no window,
// X column or Y column.
TPlotSetupOk TPlotSetupDialogModel::Ok() {
    TPlotSetupOk result;
    ErrorCode = 0;
    TPlotWindow* w = PlotWindow(window_);
    if (!w || XItem < 0 || XItem >= static_cast<int32_t>(columns_.size()) || SelectedYCount() == 0) return result;
    const TTableForm* arrays = TableOf(ArraysTableKind);
    // Table rows count from 1. For arrays starting at index 0 the offset is 1, so a typed row 3
    // means table row 4; for the other tables it is 0.
    rowOffset_ = TableKind == PlotTableArrays ? 1 - (arrays ? arrays->ArraysFirstRow : 1) : 0;
    const int32_t rows = TableRows[static_cast<std::size_t>(TableKind)];
    auto refuse = [&](PlotSetupEdit edit) {
        ThrottledBeep();
        result.Refused = edit;
        return result;
    };

    // A chart's lines must be drawn against its own X variable.
    const std::string chartX = overlay_ ? ChartXVariable(*w) : std::string();
    if (!chartX.empty() && !NamesVariable(columns_[static_cast<std::size_t>(XItem)].Name, chartX)) {
        SetMessageParam(1, chartX);
        ShowMessageDialog(LoadMessageText(ErrOverlayNotChartX), mkError, true);
        result.Message = ErrOverlayNotChartX;
        return result;
    }

    TNewPlotRequest q;
    q.Window = window_;
    q.TableKind = TableKind;
    q.Overlay = overlay_;
    q.RowOffset = rowOffset_;
    TPlotCurve& t = q.Template;
    t.TableKind = static_cast<int16_t>(TableKind);

    int32_t shownFirst = 0, shownLast = 0;
    bool ok = false;
    ParseIntegerText(FromRow, shownFirst, ok);
    // The first row must exist in the table, otherwise it is refused.
    if (!ok || shownFirst + rowOffset_ <= 0 || shownFirst + rowOffset_ > rows) return refuse(PlotSetupEdit::FromRow);
    ParseIntegerText(ToRow, shownLast, ok);
    if (!ok || shownLast < shownFirst) return refuse(PlotSetupEdit::ToRow);
    // A last row beyond the table is cut back instead of refused: with 10 rows and an offset of 1,
    // a typed 20 becomes 9, which is table row 10. It cannot fall below the first row, already
    // known to exist.
    shownLast = std::min(shownLast, rows - rowOffset_);
    q.FirstRow = shownFirst + rowOffset_;
    q.LastRow = shownLast + rowOffset_;

    t.Spline = SplineChecked && !barPlot_;
    t.SplineAllowed = SplineEnabled && !barPlot_;
    t.AutoUpdate = AutoUpdateChecked;
    t.LineStyle = static_cast<int16_t>(barPlot_ ? 0 : LineItem);
    t.Symbol = static_cast<int16_t>(barPlot_ ? BarItem + FirstBarSymbol : SymbolItem);
    // Item 22 or higher can come just from the entry added by SetAutoItems; MakePlotCurves is told
    // so through a flag.
    q.AutoSymbol = !barPlot_ && t.Symbol > LastPlainSymbol;
    t.Color = static_cast<int16_t>(ColorItem);
    q.AutoColor = t.Color > LastPlainColor;
    t.SymbolSize = 6;
    t.SymbolStep = 1;

    t.LabelFormat[0] = KindOf(Axis[0].FormatLetter);
    t.LabelDigits[0] = static_cast<int16_t>(Axis[0].Digits);
    t.LogAxis[0] = Axis[0].Log;
    // An overlay adds no X grid, and no Y grid when the plot already has a right axis.
    t.GridLines[0] = !overlay_ && Axis[0].Grid;
    t.GridLines[1] = !hasRightAxis_ && Axis[1].Grid;
    if (!overlay_) {
        if (!ReadLimits(0, t, result)) return result;
    } else {
        // The overlay takes the exact stored limits, not the rounded text in the locked boxes.
        t.AxisMin[0] = w->Curves.front().AxisMin[0];
        t.AxisMax[0] = w->Curves.front().AxisMax[0];
    }
    // With two sides the Y boxes are locked; the branch for overlays below supplies that scale.
    if (!hasRightAxis_) {
        t.LabelFormat[1] = KindOf(Axis[1].FormatLetter);
        t.LabelDigits[1] = static_cast<int16_t>(Axis[1].Digits);
        t.LogAxis[1] = Axis[1].Log;
        if (!ReadLimits(1, t, result)) return result;
    }
    // Turns the typed interval into a count: 0 to 10 in steps of 2.5 gives 4. Text that is no
    // number, a step of 0 or less, one longer than the span, or a count above 100 gives 5.
    auto intervals = [](const std::string& text, Extended min, Extended max) -> int16_t {
        Extended step = 0;
        if (!TryParseExtended(text, step) || !(step > 0) || step > max - min) return 5;
        const Extended n = RoundToWhole((max - min) / step);
        return n >= 1 && n <= MostIntervals ? static_cast<int16_t>(n) : int16_t{5};
    };
    t.Intervals[0] = intervals(Axis[0].Interval, t.AxisMin[0], t.AxisMax[0]);
    if (!hasRightAxis_) t.Intervals[1] = intervals(Axis[1].Interval, t.AxisMin[1], t.AxisMax[1]);

    // Comes after the boxes have been read, because for a shared scale it replaces what they gave
    // with the values held by the window's lines.
    if (overlay_ && w->HasPlot()) {
        if (hasRightAxis_) {
            q.RightSide = SideShown && RightSide;
            if (!q.RightSide) {
                // The left side's scale; the right one comes from its first line.
                t.AxisMin[1] = leftY_.Min;
                t.AxisMax[1] = leftY_.Max;
                t.Intervals[1] = static_cast<int16_t>(leftY_.Intervals);
                t.LogAxis[1] = leftY_.Log;
            }
            const TSideScale& side = q.RightSide ? rightY_ : leftY_;
            t.LabelFormat[1] = side.Format.Kind;
            t.LabelDigits[1] = static_cast<int16_t>(side.Format.Digits);
        } else if (UseLeftScaleChecked) {
            const TPlotCurve& first = w->Curves.front();
            t.AxisMin[1] = first.AxisMin[1];
            t.AxisMax[1] = first.AxisMax[1];
            t.Intervals[1] = static_cast<int16_t>(leftY_.Intervals);
        }
    }
    t.ErrorBars[0] = t.ErrorBars[1] = ErrorBarsChecked;
    q.Legend = LegendChecked;
    // The request points into columns_, so the lists must not be rebuilt before MakePlotCurves
    // returns.
    q.X = &columns_[static_cast<std::size_t>(XItem)];
    for (std::size_t i = 0; i < YSelected.size() && i < columns_.size(); ++i)
        if (YSelected[i]) q.Y.push_back(&columns_[i]);

    const TNewPlotResult made = MakePlotCurves(q);
    // On a failure Closed stays false, so the dialog remains open with its input, and the document
    // is not marked as changed.
    if (made.Message) {
        SetMessageParam(1, made.Param);
        ShowMessageDialog(LoadMessageText(made.Message), mkError, true);
        result.Message = made.Message;
        return result;
    }
    DocumentSaved = 0;
    result.Closed = true;
    return result;
}

std::string TPlotSetupDialogModel::ProposedYLabel() const {
    std::string text;
    for (std::size_t i = 0; i < YSelected.size() && i < YItems.size(); ++i)
        if (YSelected[i]) text += YItems[i] + ",  ";
    // Each name brought a comma and two blanks along, so the last three characters go: P and T
    // give "P,  T". An empty selection gives an empty text.
    if (text.size() >= 3) text.resize(text.size() - 3);
    return text;
}

// Replaces the window's second text, if there are at least two, and centres it again because its
// length has changed.
void TPlotSetupDialogModel::SetYLabel(const std::string& text) {
    TPlotWindow* w = PlotWindow(window_);
    if (!w || w->Texts.size() < 2) return;
    TPlotTextItem& label = w->Texts[1];
    label.Text = text.substr(0, YLabelChars);
    const TSmallRectArray& r = w->Settings.PlotArea;
    // The text runs vertically, so its estimated width counts along Y. For a plot area from 40 to
    // 340 and a width of 60 the top becomes 190 - 30 = 160.
    label.Extent[1] = static_cast<int16_t>((r[1] + r[3]) / 2 - EstimateNameWidth(label.Text) / 2);
    DocumentSaved = 0;
}

// Arranges the window around its finished plot and shows it. A new plot gets its tool bar placed;
// an overlay keeps the old place and has its hot wire checked.
void TPlotSetupDialogModel::Finish() {
    TPlotWindow* w = PlotWindow(window_);
    if (!w) return;
    CurrentPlotWindow = window_;
    if (!overlay_) {
        PlaceToolBarBesidePlot(w->Settings);
    } else {
        CheckHotWire(*w);
    }
    // A right-axis title or a legend beside the plot stays in sight.
    KeepToolBarOffTexts(w->Settings, w->Texts);
    w->Show();
    PlotWindowChanged(window_);
    DocumentSaved = 0;
}

}  // namespace qel
