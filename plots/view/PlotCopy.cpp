/*
 * Copies a plot window to the clipboard as a vector picture and a bitmap. Both are described by a
 * size and a drawing callback, and the clipboard object is given the two together. The vector size
 * is fixed before the extent is raised at the top for the bitmap, so that order matters.
 */
#include "plots/view/PlotCopy.h"

#include <algorithm>
#include <cmath>
#include "core/base/MacroRecorder.h"
#include "core/errors/ErrorState.h"
#include "core/settings/Settings.h"
#include "platform/PictureClipboard.h"
#include "plots/model/DrawObject.h"
#include "plots/model/PlotAreaMapping.h"
#include "core/errors/MessageIds.h"
#include "plots/view/PlotPrint.h"
#include "plots/view/PlotWindowPaint.h"

namespace qel {

// Preference 1 gives scale 1 and 3 gives scale 6; any other value gives 3.
int32_t PlotBitmapScale(int32_t resolutionPreference) {
    return resolutionPreference == 1 ? 1 : resolutionPreference == 3 ? 6 : 3;
}

bool CopyPlotToClipboard(TPlotWindow& window) {
    platform::PictureClipboard* clipboard = platform::CurrentPictureClipboard();
    if (!clipboard) return false;
    // The extent: from the window's corner to past the plot area and every text.
    const TIntRect drawn = PlotDrawnExtent(window);
    const TIntRect area = PlotAreaOf(window);
    // Starts at the window's corner. With the plot area ending at 500 and the drawing at 510, the
    // right edge is 530; the objects below can only widen it.
    TIntRect e{0, 0, std::max(area.Right + 30, drawn.Right), std::max(area.Bottom + 30, drawn.Bottom)};
    for (const TDrawObject& o : window.Objects) {
        const TSmallRect b = NormalizedBounds(o.Bounds);
        e.Right = std::max<int32_t>(e.Right, b.Right);
        e.Bottom = std::max<int32_t>(e.Bottom, b.Bottom);
    }
    platform::ClipboardPicture vector;
    vector.Width = e.Right;
    vector.Height = e.Bottom;
    vector.Draw = [&window](platform::DrawingSurface& surface) {
        // Painting gets a copy of the window, not the window itself.
        TPlotWindow copy = window;
        plots::TRenderOutput output;
        output.MetafileMode = true;
        output.PlotCopying = true;
        PaintPlotWindow(copy, surface, output);
    };
    // The bitmap reaches 25 pixels above the plot area for the top labels.
    e.Top = std::min(e.Top, area.Top - 25);
    const int32_t scale = PlotBitmapScale(Preferences.BitmapResolution);
    platform::ClipboardPicture bitmap;
    // Computed in 64 bits and then capped, so a large extent cannot overflow. At scale 3, a right
    // edge of 530 gives 3 * 580 = 1740.
    const int64_t w = int64_t{scale} * (int64_t{e.Right} - e.Left + 50), h = int64_t{scale} * (int64_t{e.Bottom} - e.Top + 25);
    bitmap.Width = static_cast<int32_t>(std::min<int64_t>(w, INT32_MAX));
    bitmap.Height = static_cast<int32_t>(std::min<int64_t>(h, INT32_MAX));
    // The window's own drawing, laid into the bitmap at the scale.
    bitmap.Frame = {-static_cast<double>(e.Left) * scale, -static_cast<double>(e.Top) * scale + 5, static_cast<double>(scale)};
    bitmap.Draw = [&window](platform::DrawingSurface& surface) {
        TPlotWindow copy = window;
        plots::TRenderOutput output;
        output.BitmapMode = true;
        output.PlotCopying = true;
        output.PlotBitmapCopying = true;
        output.CopyPlotsInColor = Preferences.CopyPlotsInColor != 0;
        PaintPlotWindow(copy, surface, output);
    };
    const platform::PictureCopy copied = clipboard->SetPictureAndBitmap(vector, bitmap, Preferences.CopyPlotsInColor == 0);
    if (copied == platform::PictureCopy::Nothing) return false;
    // A copy without the bitmap still counts as done: the user is told, the macro line is recorded
    // and the result is true.
    if (copied == platform::PictureCopy::VectorOnly) ShowMessageDialog(LoadMessageText(ErrPlotBitmapCopy), mkInformation, false);
    RecordMacroLine("Copy PlotWindow " + std::to_string(window.Number()));
    return true;
}

}  // namespace qel
