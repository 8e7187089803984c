#include "plots/view/PlotPrint.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include "core/base/NumericHelpers.h"
#include "core/settings/Settings.h"
#include "platform/MeasuringSurface.h"
#include "platform/RecordingSurface.h"
#include "plots/model/PlotAreaMapping.h"
#include "plots/view/PlotWindowPaint.h"
#include "windows/print/PrintJob.h"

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

TIntRect PlotDrawnExtent(TPlotWindow& window, platform::DrawingSurface* metrics) {
    // Texts not measured yet are measured by drawing them once, on nothing.
    platform::RecordingSurface fixed;
    platform::MeasuringSurface measure(metrics ? *metrics : fixed);
    TIntRect note{};
    PaintPlotWindow(window, measure, {}, &note);
    TIntRect e = PlotAreaOf(window);
    // The note over stale lines goes onto the page with the plot.
    if (note.Right > note.Left) {
        e.Left = std::min(e.Left, note.Left);
        e.Right = std::max(e.Right, note.Right);
        e.Bottom = std::max(e.Bottom, note.Bottom);
    }
    for (const TPlotTextItem& t : window.Texts) {
        if (t.Pending < 0 || t.Extent[2] == UnmeasuredExtent || t.Extent[3] == UnmeasuredExtent) continue;
        const TIntRect r = TextHitRect(t);
        e.Left = std::min(e.Left, r.Left);
        e.Top = std::min(e.Top, r.Top);
        e.Right = std::max(e.Right, r.Right);
        e.Bottom = std::max(e.Bottom, r.Bottom);
    }
    return e;
}

platform::SurfaceFrame PlotPageFrame(const TPrintJob& job, const TPlotWindow& window, const TIntRect& drawn, double scale,
                                     int32_t top) {
    // The plot area's width on the page, centred between the left and right edges
    // as the margins place it.
    const TIntRect area = PlotAreaOf(window);
    const double width = std::trunc((area.Right - area.Left) * scale);
    const double areaLeft = std::floor((job.PrintPageWidth + job.PrintRightMargin - width) / 2);
    platform::SurfaceFrame frame;
    frame.Scale = scale;
    frame.OriginX = areaLeft - area.Left * scale;
    // Texts beside the plot (a legend right of the frame) stay on the page: the
    // drawing moves left as far as its right end passes the right margin, never
    // past the left one.
    const double pageRight = job.PrintPageWidth - job.PrintRightMargin;
    const double beyond = frame.OriginX + drawn.Right * scale - pageRight;
    if (beyond > 0) frame.OriginX -= std::min(beyond, std::max(0.0, frame.OriginX + drawn.Left * scale - job.PrintLeftMargin));
    frame.OriginY = top - drawn.Top * scale;
    return frame;
}

void PrintPlotWindow(TPrintJob& job, TPlotWindow& window) {
    if (!job.PrintCanvas || !job.PrintJobOpen || job.PrintAbortState >= 2) return;
    // The page draws a copy: the window keeps its places and its measured texts.
    TPlotWindow page = window;
    TIntRect drawn;
    {
        std::unique_ptr<platform::DrawingSurface> metrics = job.PrintCanvas->FrameSurface({});
        drawn = PlotDrawnExtent(page, metrics.get());
    }
    const double scale = PlotPrintScale(job.PrintPageWidth, job.PrintLeftMargin, job.PrintRightMargin, drawn.Right - drawn.Left,
                                        job.PrintDotsPerInch, std::max<int32_t>(1, window.Settings.ResolutionX));
    const int32_t lineHeight = std::max(1, job.PrintLineHeight);
    const auto lines = static_cast<int32_t>(RoundToWhole((drawn.Bottom - drawn.Top) * scale / lineHeight + 2));
    job.AdvancePrintLines(lines);
    const int32_t top = lineHeight * (job.PrintLine - lines + 2);
    plots::TRenderOutput output;
    output.Printing = true;
    output.PrintPreviewMode = job.PrintPreviewMode != 0;
    output.PrintInColor = Preferences.PrintInColor != 0;
    std::unique_ptr<platform::DrawingSurface> surface = job.PrintCanvas->FrameSurface(PlotPageFrame(job, page, drawn, scale, top));
    PaintPlotWindow(page, *surface, output);
}

}  // namespace qel
