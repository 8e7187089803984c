/*
 * Builds the chart operations from a surface's basic line, font, colour and half-ellipse calls,
 * for devices that do not override them. Rectangles become polygons, polygons closed polylines,
 * and polylines single DrawLine calls, so an override of one also changes the shapes built on it.
 * Nothing is filled by these fallbacks. The two free functions need only the surface's DrawLine.
 */
#include "platform/DrawingSurface.h"

#include <cmath>

namespace qel::platform {

namespace {
constexpr double Pi = 3.14159265358979323846;
constexpr int32_t ArcSteps = 16;
}  // namespace

// SetFont takes a single style code, so the first match wins: the Symbol face, then bold, italic,
// underline. Bits 3, bold and italic, give plain bold; the angle and other face names are dropped.
void DrawingSurface::SelectFont(const FontRequest& font) {
    int32_t style = tsPlain;
    if (font.Face == "Symbol") style = tsSymbol;
    else if (font.StyleBits & 1) style = tsBold;
    else if (font.StyleBits & 2) style = tsItalic;
    else if (font.StyleBits & 4) style = tsUnderline;
    SetFont(font.HeightPixels, style);
}

void DrawingSurface::SetPen(uint32_t rgb, int32_t, PenStyle) { SetColor(rgb); }

void DrawingSurface::DrawPolyline(const std::vector<SurfacePoint>& points) {
    for (std::size_t i = 1; i < points.size(); ++i)
        DrawLine(points[i - 1].X, points[i - 1].Y, points[i].X, points[i].Y);
}

void DrawingSurface::DrawPolygon(const std::vector<SurfacePoint>& points) {
    // front() needs at least one point. A single point becomes a line from the point to itself.
    if (points.empty()) return;
    std::vector<SurfacePoint> closed = points;
    closed.push_back(points.front());
    DrawPolyline(closed);
}

void DrawingSurface::DrawEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    DrawHalfEllipse(left, top, right, bottom, true);
    DrawHalfEllipse(left, top, right, bottom, false);
}

void DrawingSurface::DrawRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    DrawPolygon({{left, top}, {right, top}, {right, bottom}, {left, bottom}});
}

void DrawingSurface::DrawRoundRect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t corner) {
    if (corner <= 0) {
        DrawRectangle(left, top, right, bottom);
        return;
    }
    // The outline as a polygon: each corner a quarter ellipse of eight steps.
    const double r = corner / 2.0;
    // Corner centres run counter-clockwise from the top right, matching the angles q * 90 to q *
    // 90 + 90. The sine is subtracted because y grows downwards. With left and top 0, right 100
    // and corner 10, the first quarter runs from (100, 5) to (95, 0), and the polygon joins it to
    // the next by the straight side.
    const double cx[4] = {right - r, left + r, left + r, right - r};
    const double cy[4] = {top + r, top + r, bottom - r, bottom - r};
    std::vector<SurfacePoint> points;
    for (int q = 0; q < 4; ++q)
        for (int k = 0; k <= 8; ++k) {
            const double a = (q * 90 + k * 90.0 / 8) * 3.14159265358979 / 180;
            points.push_back({static_cast<int32_t>(std::lround(cx[q] + r * std::cos(a))),
                              static_cast<int32_t>(std::lround(cy[q] - r * std::sin(a)))});
        }
    DrawPolygon(points);
}

void DrawHalfEllipseAsLines(DrawingSurface& s, int32_t left, int32_t top, int32_t right, int32_t bottom,
                            bool leftHalf) {
    const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
    const double rx = (right - left) / 2.0, ry = (bottom - top) / 2.0;
    // From the top through the left (or right) side to the bottom.
    int32_t px = static_cast<int32_t>(std::lround(cx)), py = top;
    for (int32_t i = 1; i <= ArcSteps; ++i) {
        // The angle starts at 90 degrees and goes up to 270 for the left half or down to -90 for
        // the right. Each line starts at the rounded end of the one before, so the arc has no
        // gaps.
        const double a = Pi / 2 + (leftHalf ? 1 : -1) * Pi * i / ArcSteps;
        const int32_t x = static_cast<int32_t>(std::lround(cx + rx * std::cos(a)));
        const int32_t y = static_cast<int32_t>(std::lround(cy - ry * std::sin(a)));
        s.DrawLine(px, py, x, y);
        px = x;
        py = y;
    }
}

void FillCircleAsLines(DrawingSurface& s, int32_t cx, int32_t cy, int32_t radius) {
    for (int32_t dy = -radius; dy <= radius; ++dy) {
        // Half the chord at this row, by Pythagoras: radius 5 at dy 3 gives 4. A negative radius
        // draws nothing.
        const auto half = static_cast<int32_t>(std::lround(std::sqrt(static_cast<double>(radius * radius - dy * dy))));
        s.DrawLine(cx - half, cy + dy, cx + half, cy + dy);
    }
}

}  // namespace qel::platform
