/*
 * Works out the tool bar's corner in a plot window's settings block. The functions write their
 * result back through Clip16, so one can build on another: KeepToolBarOffTexts, for example,
 * starts from the place already stored there.
 */
#include "plots/model/PlotToolBarPlace.h"

#include <algorithm>
#include <cmath>
#include "plots/model/LegendPlacement.h"

namespace qel {

namespace {

// The settings hold a place in 16 bits: -14 becomes 0 and 40000 becomes 32767.
int16_t Clip16(int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, 0, INT16_MAX)); }

}  // namespace

void PlaceToolBarBesidePlot(TPlotSettings& settings) {
    settings.ToolBarLeft = Clip16(int32_t{settings.PlotArea[2]} + ToolBarRightOfPlot);
    settings.ToolBarTop = Clip16(settings.PlotArea[1]);
    settings.ToolBarVisible = 1;
}

void KeepToolBarOffTexts(TPlotSettings& settings, const std::vector<TPlotTextItem>& texts) {
    constexpr double Gap = 4;
    double left = settings.ToolBarLeft;
    const double top = settings.ToolBarTop;
    for (bool moved = true; moved;) {
        moved = false;
        const TLabelShape bar{TLayoutPoint{left, top}, TLayoutPoint{left + ToolBarWidth, top},
                              TLayoutPoint{left + ToolBarWidth, top + ToolBarHeight},
                              TLayoutPoint{left, top + ToolBarHeight}};
        for (const TPlotTextItem& t : texts) {
            if (t.Pending < 0 || t.Text.empty()) continue;
            const TLabelShape s = PlacedTextShape(t);
            if (!ShapesOverlap(bar, s, Gap)) continue;
            // Twice the tested gap is left between the text's rightmost corner and the bar;
            // another pass follows because the new place may touch a text already checked.
            left = std::max({s[0].X, s[1].X, s[2].X, s[3].X}) + 2 * Gap;
            moved = true;
        }
    }
    // Rounded up, as cutting the fraction would move the bar back towards the text.
    settings.ToolBarLeft = Clip16(static_cast<int32_t>(std::ceil(left)));
}

void KeepToolBarInside(TPlotSettings& settings, const TIntRect& visible, int32_t width, int32_t height) {
    int32_t left = settings.ToolBarLeft, top = settings.ToolBarTop;
    // The far edges first, so that a window smaller than the bar shows its top left.
    left = std::min(left, visible.Right - width);
    top = std::min(top, visible.Bottom - height);
    left = std::max(left, visible.Left);
    top = std::max(top, visible.Top);
    settings.ToolBarLeft = Clip16(left);
    settings.ToolBarTop = Clip16(top);
}

}  // namespace qel
