#include "plots/view/PlotPrint.h"

#include <algorithm>
#include <cmath>
#include "core/base/NumericHelpers.h"
#include "core/base/RunState.h"
#include "core/settings/Settings.h"
#include "platform/RecordingSurface.h"
#include "plots/model/DrawObject.h"
#include "plots/model/PlotAreaMapping.h"
#include "plots/view/PlotWindowPaint.h"
#include "windows/formatted/FormattedPrint.h"
#include "windows/print/PrintEngine.h"

namespace qel {

double PlotPrintScale(int32_t pageWidth, int32_t leftMargin, int32_t rightMargin, int32_t drawnWidth, int32_t printerDpi,
                      int32_t screenPpi) {
    if (drawnWidth <= 0) drawnWidth = 1;
    const double fit = static_cast<double>(pageWidth - rightMargin - 2 * leftMargin) / drawnWidth * 0.95;
    const double most = printerDpi * (8.0 / 7.0) / std::max(1, screenPpi);
    const double scale = std::min(fit, most);
    // A page narrower than its margins still prints, at the smallest size.
    return scale > 0 ? scale : most > 0 ? std::min(most, 1.0) : 1.0;
}

TIntRect PlotDrawnExtent(TPlotWindow& window) {
    // The texts' extents are measured by drawing them once.
    platform::RecordingSurface measure;
    PaintPlotWindow(window, measure);
    TIntRect e = PlotAreaOf(window);
    for (const TPlotTextItem& t : window.Texts) {
        if (t.Extent[2] == UnmeasuredExtent || t.Extent[3] == UnmeasuredExtent) continue;
        e.Left = std::min<int32_t>(e.Left, t.Extent[0]);
        e.Top = std::min<int32_t>(e.Top, t.Extent[1]);
        e.Right = std::max<int32_t>(e.Right, t.Extent[2]);
        e.Bottom = std::max<int32_t>(e.Bottom, t.Extent[3]);
    }
    return e;
}

TPlotWindow PlotOnDevice(const TPlotWindow& window, const std::function<int32_t(int32_t)>& mapX,
                         const std::function<int32_t(int32_t)>& mapY) {
    auto clamp16 = [](int32_t v) { return static_cast<int16_t>(std::clamp(v, -32600, 32600)); };
    TPlotWindow page = window;
    const TSmallRectArray& a = window.Settings.PlotArea;
    page.Settings.PlotArea = {clamp16(mapX(a[0])), clamp16(mapY(a[1])), clamp16(mapX(a[2])), clamp16(mapY(a[3]))};
    for (TPlotTextItem& t : page.Texts)
        t.Extent = {clamp16(mapX(t.Extent[0])), clamp16(mapY(t.Extent[1])), UnmeasuredExtent, UnmeasuredExtent};
    for (TDrawObject& o : page.Objects) {
        o.Bounds = {clamp16(mapX(o.Bounds.Left)), clamp16(mapY(o.Bounds.Top)), clamp16(mapX(o.Bounds.Right)),
                    clamp16(mapY(o.Bounds.Bottom))};
        SetObjectHandles(o);
    }
    return page;
}

void PrintPlotWindow(TPlotWindow& window) {
    if (!PrintCanvas || !PrintJobOpen || PrintAbortState >= 2) return;
    const TIntRect drawn = PlotDrawnExtent(window);
    const double scale = PlotPrintScale(PrintPageWidth, PrintLeftMargin, PrintRightMargin, drawn.Right - drawn.Left,
                                        PrintDotsPerInch, std::max<int32_t>(1, window.Settings.ResolutionX));
    const int32_t lineHeight = std::max(1, PrintLineHeight);
    const auto lines = static_cast<int32_t>(RoundToWhole((drawn.Bottom - drawn.Top) * scale / lineHeight + 2));
    AdvancePrintLines(lines);
    const int32_t topOffset = lineHeight * (PrintLine - lines + 2);
    auto mapX = [&](int32_t x, int32_t offset) {
        return static_cast<int32_t>(std::trunc((x - drawn.Left) * scale)) + PrintLeftMargin + PrintLeftMargin / 2 + offset;
    };
    auto mapY = [&](int32_t y) { return static_cast<int32_t>(std::trunc((y - drawn.Top) * scale)) + topOffset; };
    // Centred: the plot area's left edge moves so that the area sits between the margins.
    const TIntRect area = PlotAreaOf(window);
    const int32_t left0 = mapX(area.Left, 0), width = mapX(area.Right, 0) - left0;
    const int32_t offset = (PrintPageWidth + PrintRightMargin - width) / 2 - left0;
    // The page gets a copy at printer coordinates; the window keeps its screen places.
    TPlotWindow page = PlotOnDevice(window, [&](int32_t x) { return mapX(x, offset); }, mapY);
    plots::TRenderOutput output;
    output.PrintScale = scale;
    output.Printing = true;
    output.PrintPreviewMode = PrintPreviewMode != 0;
    output.PrintInColor = Preferences.PrintInColor != 0;
    PrintDeviceSurface surface(*PrintCanvas, PrintDotsPerInch);
    PaintPlotWindow(page, surface, output);
}

}  // namespace qel
