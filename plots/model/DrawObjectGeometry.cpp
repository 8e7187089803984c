/*
 * Works out where drawing objects lie, which one a press hits and how a drag changes it. OnObject
 * tries handles before bodies, updates the selection and returns a part code; DragObjectPart takes
 * such a code and edits Bounds. Bounds is the shared state: a line keeps its start in Left/Top and
 * its end in Right/Bottom, so it may run backwards, while the hit test normalises the closed
 * shapes it reaches. MapObjects rebuilds the handles after it changes Bounds, but moving and
 * dragging leave them as they were.
 */
#include "plots/model/DrawObjectGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qel {

namespace {

// Sign of a product, 1 for 0.
int32_t ProductSign(int64_t a, int64_t b) { return a * b < 0 ? -1 : 1; }

bool Inside(const TSmallRect& r, TPoint p) {
    return p.X >= r.Left && p.X <= r.Right && p.Y >= r.Top && p.Y <= r.Bottom;
}

bool EmptyRect(const TSmallRect& r) { return r == TSmallRect{}; }

// Inside the ellipse that fills the box (inclusive of its outline).
bool InsideEllipse(double left, double top, double right, double bottom, double x, double y) {
    const double rx = (right - left) / 2, ry = (bottom - top) / 2;
    // A flat box has no radius to divide by, so it is tested as a plain rectangle.
    if (rx <= 0 || ry <= 0) return x >= left && x <= right && y >= top && y <= bottom;
    const double u = (x - (left + rx)) / rx, v = (y - (top + ry)) / ry;
    return u * u + v * v <= 1.0 + 1E-9;
}

int16_t Clip16(int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, -32768, 32767)); }

// Scales a coordinate from the plot's corner; a non-positive old or new span leaves it.
int16_t MapCoordinate(int32_t v, int32_t origin, int32_t newSpan, int32_t oldSpan) {
    if (oldSpan <= 0 || newSpan <= 0) return Clip16(v);
    // Multiplies in 64 bits before dividing, so the product cannot overflow: with origin 50, old
    // span 200 and new span 300, 150 becomes 50 + 100 * 300 / 200 = 200.
    return Clip16(origin + static_cast<int64_t>(v - origin) * newSpan / oldSpan);
}

}  // namespace

namespace {

// The last object of a kind, or a thin black outline of that kind with one plain
// head of the default size for a line; placed nowhere and not selected.
TDrawObject TemplateOf(const std::vector<TDrawObject>& objects, uint8_t kind) {
    TDrawObject o;
    auto last = std::find_if(objects.rbegin(), objects.rend(), [kind](const TDrawObject& x) { return x.Kind == kind; });
    if (last != objects.rend()) {
        o = *last;
    } else {
        o.Kind = kind;
        o.ArrowSize = kind == DrawLine ? DefaultArrowSize : 0;
    }
    o.Bounds = {};
    o.Handles = {};
    o.Selected = 0;
    o.ObjectAligned = 0;
    o.SavedPoints = {};
    return o;
}

}  // namespace

TDrawObject NewLineTemplate(const std::vector<TDrawObject>& objects) { return TemplateOf(objects, DrawLine); }

TDrawObject NewBoxTemplate(const std::vector<TDrawObject>& objects, uint8_t kind) { return TemplateOf(objects, kind); }

TPoint ConstrainNewLineEnd(TPoint start, TPoint end) {
    const int32_t dx = end.X - start.X, dy = end.Y - start.Y;
    if (2 * std::abs(dy) < std::abs(dx)) return {end.X, start.Y};
    if (2 * std::abs(dx) < std::abs(dy)) return {start.X, end.Y};
    // The horizontal distance sets the length and the sign keeps the mouse's side: from (0,0) a
    // mouse at (10,-7) gives (10,-10), and one at (-10,7) gives (-10,10).
    return {end.X, start.Y + dx * ProductSign(dx, dy)};
}

TPoint ConstrainNewBoxCorner(TPoint corner, TPoint mouse) {
    const int32_t dx = mouse.X - corner.X, dy = mouse.Y - corner.Y;
    if (std::abs(dx) < std::abs(dy)) return {mouse.X, corner.Y + dx};
    return {corner.X + dy, mouse.Y};
}

LineBodyHit LineBodyTest(const TDrawObject& line, const TSmallRect& box, TPoint p) {
    int32_t left = box.Left, top = box.Top, right = box.Right, bottom = box.Bottom;
    if (right - left < 4) {
        left -= 2;
        right += 2;
    }
    if (bottom == top) {
        top -= 2;
        bottom += 2;
    }
    if (p.X < left || p.X > right || p.Y < top || p.Y > bottom) return LineBodyHit::Outside;
    const TSmallRect& b = line.Bounds;
    // Must precede the slope below, which would divide by zero for a vertical line. With Left 10
    // and Right 12 the widened box spans 8 to 14, so x = 12 hits while 13 and 14 fall beside.
    if (std::abs(b.Right - b.Left) <= 2) return std::abs(p.X - b.Left) <= 2 ? LineBodyHit::Hit : LineBodyHit::Beside;
    // The signed differences make this work for either drawing direction. On a line from (0,0) to
    // (100,50) the height at x = 40 is 20, so (40,23) is 3 away and hits.
    const int64_t lineY = static_cast<int64_t>(p.X - b.Left) * (b.Bottom - b.Top) / (b.Right - b.Left) + b.Top;
    return std::abs(lineY - p.Y) <= 4 ? LineBodyHit::Hit : LineBodyHit::Outside;
}

bool LineHit(const TDrawObject& line, const TSmallRect& box, TPoint p) {
    return LineBodyTest(line, box, p) == LineBodyHit::Hit;
}

bool ClosedShapeHit(const TDrawObject& o, TPoint p) {
    const TSmallRect b = NormalizedBounds(o.Bounds);
    if (!Inside(b, p)) return false;
    const double x = p.X, y = p.Y;
    if (o.Kind == DrawEllipse) return InsideEllipse(b.Left, b.Top, b.Right, b.Bottom, x, y);
    // A rounded rectangle: in a corner square the point must lie in the corner's ellipse.
    const double c = std::clamp<double>(o.ArrowSize, 0, std::min(b.Right - b.Left, b.Bottom - b.Top));
    if (c <= 0) return true;
    // The centre of the nearest corner ellipse, or the point itself along the straight parts. For
    // a box from (0,0) to (100,50) with c = 20, (2,2) is measured from (10,10): 0.64 + 0.64 = 1.28
    // misses, while (4,4) gives 0.72 and hits.
    const double cx = x < b.Left + c / 2 ? b.Left + c / 2 : (x > b.Right - c / 2 ? b.Right - c / 2 : x);
    const double cy = y < b.Top + c / 2 ? b.Top + c / 2 : (y > b.Bottom - c / 2 ? b.Bottom - c / 2 : y);
    if (cx == x || cy == y) return true;
    return InsideEllipse(cx - c / 2, cy - c / 2, cx + c / 2, cy + c / 2, x, y);
}

TObjectHit OnObject(std::vector<TDrawObject>& objects, TPoint p, bool shift, const std::function<void()>& unselectAll) {
    TObjectHit hit;
    // Runs from the back of the list and stops at the first hit. unselectAll must not add or
    // remove objects, because o and i are still used after it.
    for (int32_t i = static_cast<int32_t>(objects.size()) - 1; i >= 0 && hit.Index < 0; --i) {
        TDrawObject& o = objects[static_cast<std::size_t>(i)];
        if (o.Kind == DrawLine) {
            // An unplaced handle is an empty rectangle, and Inside counts edges, so without this
            // check it could still be hit at one point.
            if (!EmptyRect(o.Handles[0]) && Inside(o.Handles[0], p)) {
                hit = {i, HitLineStart, hit.Beep};
            } else if (!EmptyRect(o.Handles[1]) && Inside(o.Handles[1], p)) {
                hit = {i, HitLineEnd, hit.Beep};
            } else {
                const LineBodyHit body = LineBodyTest(o, NormalizedBounds(o.Bounds), p);
                if (body == LineBodyHit::Beside) hit.Beep = true;
                if (body != LineBodyHit::Hit) continue;
                // Pressing a body that is already selected keeps the other selections, so a group
                // stays together.
                if (!o.Selected && !shift) unselectAll();
                hit.Index = i;
                hit.HitPart = HitLineBody;
                continue;
            }
            // A handle press concerns this object alone, even with Shift: its own selection is
            // cleared too, so the toggle at the end turns it on.
            unselectAll();
            continue;
        }
        // Stored back because the handle codes name sides: a drag of the left handle edits Left,
        // which must then be the smaller value.
        o.Bounds = NormalizedBounds(o.Bounds);
        for (uint8_t h = 0; h < 4 && hit.Index < 0; ++h)
            if (!EmptyRect(o.Handles[h]) && Inside(o.Handles[h], p)) hit = {i, static_cast<uint8_t>(HitLeftHandle + h), hit.Beep};
        if (hit.Index >= 0) {
            unselectAll();
            continue;
        }
        if (!ClosedShapeHit(o, p)) continue;
        if (!o.Selected && !shift) unselectAll();
        hit.Index = i;
        hit.HitPart = o.Kind == DrawRectangle ? HitRectBody : HitEllipseBody;
    }
    if (hit.Index >= 0) {
        TDrawObject& o = objects[static_cast<std::size_t>(hit.Index)];
        o.Selected = shift ? static_cast<uint8_t>(!o.Selected) : 1;
    }
    return hit;
}

void MoveObjectClamped(TDrawObject& o, int32_t dx, int32_t dy) {
    TSmallRect& b = o.Bounds;
    // A line drawn backwards has its smaller value in Right or Bottom. With the smaller x at 5, dx
    // = -8 is cut to -5; nothing limits moves to the right or down.
    const int32_t minX = std::min(b.Left, b.Right), minY = std::min(b.Top, b.Bottom);
    if (minX + dx < 0) dx = -minX;
    if (minY + dy < 0) dy = -minY;
    OffsetSmallRect(b, dx, dy);
}

void DragObjectPart(TDrawObject& o, uint8_t part, TPoint m, TPoint delta, bool shift) {
    TSmallRect& b = o.Bounds;
    // A line end dragged with Shift keeps to the horizontal, 45 degrees or the
    // vertical through the other end.
    auto constrained = [&](int32_t ox, int32_t oy) -> TPoint {
        if (!shift) return m;
        // dy counts upwards here, which is why the 45-degree case uses ox - m.X to reach the same
        // result as ConstrainNewLineEnd.
        const int32_t dx = m.X - ox, dy = oy - m.Y;
        if (2 * std::abs(dy) < std::abs(dx)) return {m.X, oy};
        if (2 * std::abs(dx) >= std::abs(dy)) return {m.X, oy + (ox - m.X) * ProductSign(dx, dy)};
        return {ox, m.Y};
    };
    switch (part) {
        case HitLineStart: {
            const TPoint s = constrained(b.Right, b.Bottom);
            b.Left = Clip16(s.X);
            b.Top = Clip16(s.Y);
            break;
        }
        case HitLineEnd: {
            const TPoint e = constrained(b.Left, b.Top);
            b.Right = Clip16(e.X);
            b.Bottom = Clip16(e.Y);
            break;
        }
        case HitLeftHandle:
        case HitRightHandle:
            (part == HitLeftHandle ? b.Left : b.Right) = Clip16(m.X);
            // Top stays and the height follows the new width. Dragged past the opposite side, the
            // width turns negative and the box flips over Top as well.
            if (shift) b.Bottom = Clip16(b.Top + (b.Right - b.Left));
            break;
        case HitTopHandle:
        case HitBottomHandle:
            (part == HitTopHandle ? b.Top : b.Bottom) = Clip16(m.Y);
            if (shift) b.Right = Clip16(b.Left + (b.Bottom - b.Top));
            break;
        default: OffsetSmallRect(b, delta.X, delta.Y); break;
    }
}

void MapObjects(std::vector<TDrawObject>& objects, const TIntRect& n, const TIntRect& old) {
    const int32_t newW = n.Right - n.Left, newH = n.Bottom - n.Top;
    // Taken from n's corner, about which MapCoordinate scales, so the result holds only while both
    // areas share that corner.
    const int32_t oldW = old.Right - n.Left, oldH = old.Bottom - n.Top;
    const double newArea = std::abs(static_cast<double>(newW) * newH);
    const double oldArea = std::abs(static_cast<double>(oldW) * oldH);
    for (TDrawObject& o : objects) {
        TSmallRect& b = o.Bounds;
        b.Left = MapCoordinate(b.Left, n.Left, newW, oldW);
        b.Right = MapCoordinate(b.Right, n.Left, newW, oldW);
        b.Top = MapCoordinate(b.Top, n.Top, newH, oldH);
        b.Bottom = MapCoordinate(b.Bottom, n.Top, newH, oldH);
        SetObjectHandles(o);
        if (o.Kind != DrawLine || oldArea <= 0 || newArea <= 0) continue;
        // The root turns an area ratio into a length ratio: from 100 x 100 to 200 x 200 the ratio
        // is 4, so a head of 3 becomes 6.
        const double scaled = std::nearbyint(std::sqrt(newArea / oldArea) * o.ArrowSize);
        o.ArrowSize = static_cast<int16_t>(std::clamp<double>(scaled, MinArrowSize, MaxArrowSize));
    }
}

int32_t ObjectPenWidth(int32_t lineType, double printScale) {
    switch (lineType) {
        // At print scale 4 a thick line is 4 wide and a thin one 2; up to scale 2 the widths stay
        // 2 and 1.
        case 2: return printScale > 2 ? static_cast<int32_t>(std::nearbyint(printScale)) : 2;
        case 3: return 1;
        default: return printScale > 2 ? static_cast<int32_t>(std::nearbyint(printScale / 2)) : 1;
    }
}

}  // namespace qel
