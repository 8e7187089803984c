/*
 * Scales one window's contents by a single factor and shifts them so that the content's corner
 * lands on zero. The factor and offsets are worked out once, and two small mappings then carry the
 * coordinates of picture, texts, objects, hot areas and buttons through the same rounding. The
 * checks that can refuse come before the first write, so a false result leaves the model
 * untouched.
 */
#include "diagram/view/DiagramFit.h"

#include <algorithm>
#include <cmath>
#include "plots/model/DrawObject.h"

namespace qel::diagram {

namespace {

int32_t Round(double v) { return static_cast<int32_t>(std::clamp<double>(std::nearbyint(v), -32000, 32000)); }

}  // namespace

bool FitToScreen(TDiagramModel& d, int32_t window, const TIntRect& content, int32_t clientWidth, int32_t clientHeight,
                 bool pictureOnly) {
    TDiagramWindow* w = d.Window(window);
    const int32_t cw = content.Right - content.Left, ch = content.Bottom - content.Top;
    if (!w || cw <= 0 || ch <= 0) return false;
    // The smaller ratio lets both directions fit, less 15 units: content 400 by 200 in a client of
    // 815 by 615 gives min(2, 3) = 2.
    const double scale = std::min(static_cast<double>(clientWidth - 15) / cw, static_cast<double>(clientHeight - 15) / ch);
    // A client side of 15 or less gives a factor of zero or below, which would collapse or mirror
    // the content.
    if (!(scale > 0)) return false;
    // Rounded as the coordinates are, so the content's left and top edges map to exactly 0.
    const int32_t ox = Round(content.Left * scale), oy = Round(content.Top * scale);
    auto x = [&](int32_t v) { return static_cast<int16_t>(Round(v * scale) - ox); };
    auto y = [&](int32_t v) { return static_cast<int16_t>(Round(v * scale) - oy); };
    if (w->Picture) {
        w->Picture->XExt = static_cast<int16_t>(std::clamp(Round(w->Picture->XExt * scale), -32768, 32767));
        w->Picture->YExt = static_cast<int16_t>(std::clamp(Round(w->Picture->YExt * scale), -32768, 32767));
        w->PictureOriginX = x(w->PictureOriginX);
        w->PictureOriginY = y(w->PictureOriginY);
    }
    if (pictureOnly) return true;
    for (TDiagramTextItem& t : d.TextItems) {
        if (t.WindowNumber != window) continue;
        t.Bounds.Left = x(t.Bounds.Left);
        t.Bounds.Top = y(t.Bounds.Top);
        // The font size changes next, so the old extent no longer holds.
        t.Bounds.Right = t.Bounds.Bottom = NotMeasured;
        t.FontSize = static_cast<int16_t>(std::clamp(Round(t.FontSize * scale), 6, 99));
    }
    for (TDrawObject& o : d.Objects) {
        if (o.DiagramWindow != window) continue;
        o.Bounds = {x(o.Bounds.Left), y(o.Bounds.Top), x(o.Bounds.Right), y(o.Bounds.Bottom)};
        if (o.Kind == DrawLine) o.ArrowSize = static_cast<int16_t>(std::clamp(Round(o.ArrowSize * scale), 1, 10));
        SetObjectHandles(o);
    }
    for (THotArea& a : d.HotAreas) {
        if (a.HostWindow != window) continue;
        a.Bounds = {x(a.Bounds.Left), y(a.Bounds.Top), x(a.Bounds.Right), y(a.Bounds.Bottom)};
    }
    // Buttons move; they keep their sizes.
    auto move = [&](TSmallRect& b) {
        // Taken before b is overwritten. At factor 2 with content starting at 10, a button from 30
        // to 90 moves to 40 and ends at 100.
        const int32_t width = b.Right - b.Left, height = b.Bottom - b.Top;
        const int16_t left = x(b.Left), top = y(b.Top);
        SetSmallRect(b, left, top, left + width, top + height);
    };
    if (w->Calculate.Visible) move(w->Calculate.Bounds);
    if (w->Help.Visible) move(w->Help.Bounds);
    if (window == 0) {
        if (d.Save.Visible) move(d.Save.Bounds);
        if (d.Load.Visible) move(d.Load.Bounds);
    }
    for (TPlotButton& b : d.Buttons)
        if (b.WindowNumber == window) move(b.Bounds);
    return true;
}

}  // namespace qel::diagram
