#include "plots/model/PlotWindowModel.h"

#include <algorithm>

#include "core/base/ModelEvents.h"
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/settings/Settings.h"
#include "tables/ColumnLayout.h"
#include "windows/ChildWindow.h"

namespace qel {

int32_t CurrentPlotWindow = 1;

namespace {

std::array<std::unique_ptr<TPlotWindow>, PlotWindowCount> Windows;

// A new text stands this far left of the middle and below the top of the plot area.
constexpr int32_t NewTextLeftOfMiddle = 25;
constexpr int32_t NewTextBelowTop = 15;

}  // namespace

TPlotWindow::TPlotWindow(int32_t number, const TPreferences& p, TScreenSize screen) : number_(number) {
    caption_ = EmptyCaption();
    // PlotSize holds width, height, left offset, top offset.
    const int32_t left = p.PlotSize[2], top = p.PlotSize[3];
    const int32_t right = left + p.PlotSize[0], bottom = top + p.PlotSize[1];
    clientWidth_ = right + PlotWindowMarginRight < screen.Width ? right + PlotWindowMarginRight : screen.Width;
    clientHeight_ = bottom + PlotWindowMarginBottom < screen.Height ? bottom + PlotWindowMarginBottom : screen.Height;
    Settings.PlotArea = {static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
                         static_cast<int16_t>(bottom)};
    OldPlotRight = right;
    OldPlotBottom = bottom;
    // The scale labels of X, left Y and right Y: colours and styles, faces and sizes.
    for (std::size_t axis = 1; axis <= 3; ++axis) {
        Settings.AxisTextColor[axis] = p.PlotTextColors[axis - 1];
        Settings.AxisTextStyle[axis] = p.PlotTextStyles[axis - 1];
        Settings.AxisTextFont[axis] = p.PlotTextFonts[axis - 1];
        Settings.AxisTextSize[axis] = p.PlotTextSizes[axis - 1];
    }
    Settings.ThickBorder = p.PlotBorderThick;
    Settings.BorderColor = p.PlotBorderColor;
    Settings.GridLineStyle = p.PlotGridlines;
    Settings.GridColor = p.PlotGridColor;
    Settings.InitFlag = 1;
    Settings.MajorTickSize = p.TickSizes[0];
    Settings.MinorTickSize = p.TickSizes[1];
    Settings.ResolutionX = Settings.ResolutionY = 96;
    Settings.ShowBandKey = 1;
    Settings.ToolBarVisible = 0;
}

std::string TPlotWindow::EmptyCaption() const {
    return (LoadMessageText(MsgPlotWindowCaption) + std::to_string(number_)).substr(0, PlotTextChars);
}

void TPlotWindow::DisposeAll() {
    Texts.clear();
    Objects.clear();
    Curves.clear();
    caption_ = EmptyCaption();
    shown_ = false;
    PlotWindowChanged(number_);
}

void TPlotWindow::Show() {
    shown_ = true;
    PlotWindowChanged(number_);
}

void TPlotWindow::Hide() {
    shown_ = false;
    PlotWindowChanged(number_);
}

void TPlotWindow::SetCaption(const TPlotTextItem& record) {
    caption_ = record.Text.substr(0, PlotTextChars);
    PlotWindowChanged(number_);
}

TPlotTextItem& TPlotWindow::NewText(const std::string& text, uint8_t orientation, int16_t legendCurve, int16_t font,
                                    int16_t size, int16_t style, int16_t color, uint8_t opaque) {
    TPlotTextItem t;
    t.Text = text.substr(0, PlotTextChars);
    const TSmallRectArray& area = Settings.PlotArea;
    // Integer division truncating toward zero, as C++ does.
    const int32_t left = number_ >= 1 ? (area[0] + area[2]) / 2 - NewTextLeftOfMiddle : 25;
    const int32_t top = number_ >= 1 ? area[1] + NewTextBelowTop : 50;
    t.Extent = {static_cast<int16_t>(left), static_cast<int16_t>(top), UnmeasuredExtent, UnmeasuredExtent};
    t.SavedExtent = t.Extent;
    t.Orientation = orientation;
    t.LegendCurve = legendCurve;
    t.Font = font;
    t.Size = size;
    t.Style = style;
    t.Color = color;
    t.Opaque = opaque;
    Texts.push_back(t);
    return Texts.back();
}

void CreatePlotWindows(const TPreferences& preferences, TScreenSize screen) {
    for (int32_t n = 1; n <= PlotWindowCount; ++n)
        Windows[static_cast<std::size_t>(n - 1)] = std::make_unique<TPlotWindow>(n, preferences, screen);
}

TPlotWindow* PlotWindow(int32_t n) {
    if (n < 1 || n > PlotWindowCount) return nullptr;
    return Windows[static_cast<std::size_t>(n - 1)].get();
}

void DisposeAllPlotWindows() {
    for (auto& w : Windows)
        if (w) w->DisposeAll();
}

int32_t PlotWindowsWithPlots() {
    int32_t n = 0;
    for (auto& w : Windows)
        if (w && w->HasPlot()) ++n;
    return n;
}

namespace {
PlotWindowViewHook ViewHook;
}

void SetPlotWindowViewHook(PlotWindowViewHook hook) { ViewHook = std::move(hook); }

bool PlotWindowViewInstalled() { return static_cast<bool>(ViewHook); }

void PlotWindowChanged(int32_t number) {
    if (ViewHook) ViewHook(number);
}

namespace {

// The X and Y columns of the curves drawn from a table of this kind follow their
// columns to their new numbers (newNumber[old], 0 for a column that went).
void RemapCurveColumns(int32_t tableKind, const std::vector<int32_t>& newNumber) {
    for (auto& w : Windows) {
        if (!w) continue;
        bool changed = false;
        for (TPlotCurve& curve : w->Curves) {
            if (curve.TableKind != tableKind) continue;
            for (int16_t& source : curve.Source) {
                if (source < 1 || static_cast<std::size_t>(source) >= newNumber.size()) continue;
                const int32_t to = newNumber[static_cast<std::size_t>(source)];
                if (to == 0 || to == source) continue;
                source = static_cast<int16_t>(to);
                changed = true;
            }
        }
        if (changed) PlotWindowChanged(w->Number());
    }
}

}  // namespace

void InstallPlotWindowHooks() {
    ListenToModelEvent(ModelEvent::ModelResetting, [](const TModelEventArgs&) {
        for (int32_t kind = wkFirstPlot; kind <= wkLastPlot; ++kind)
            if (ChildWindow* w = WindowOfKind(kind)) w->Hide();
    });
    ListenToModelEvent(ModelEvent::NewModel, [](const TModelEventArgs&) {
        // A document being opened at start-up fills the windows itself.
        if (!LoadingFile) DisposeAllPlotWindows();
    });
    // A table's cells changed: the windows drawn from it paint again, so that lines
    // that no longer show its values say so at once.
    ListenToModelEvent(ModelEvent::TableCellsChanged, [](const TModelEventArgs& args) {
        for (auto& w : Windows) {
            if (!w || !w->HasPlot()) continue;
            const bool fromTable = std::any_of(w->Curves.begin(), w->Curves.end(), [&](const TPlotCurve& c) {
                int32_t kind = c.TableKind;
                while (kind < -500) kind += 1000;  // a fitted line: its data line's table
                return kind == args.Argument;
            });
            if (fromTable) PlotWindowChanged(w->Number());
        }
    });
    RemapPlotColumns = RemapCurveColumns;
}

}  // namespace qel
