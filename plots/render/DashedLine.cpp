/*
 * Draws a segment as separate solid pieces and hands the unfinished dash or gap on to the next
 * one. DrawDottedLine first uses up what DashState holds, then lays whole periods and stores the
 * new remainder. One DashState must therefore follow a line through its segments in order.
 */
#include "plots/render/DashedLine.h"

#include <algorithm>
#include <cmath>

namespace qel::plots {

namespace {

int32_t RoundHalfEven(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

// Points along the segment from its start, every offset rounded on its own.
struct Along {
    platform::SurfacePoint From;
    double Cos, Sin;
    // Measuring from the start each time keeps rounding errors from adding up along the segment.
    platform::SurfacePoint At(double s) const {
        return {From.X + RoundHalfEven(Cos * s), From.Y + RoundHalfEven(Sin * s)};
    }
};

}  // namespace

DashPattern PatternOf(bool dotted, double scale) {
    DashPattern p;
    // The floor of 1 keeps the period above zero, so the loop in DrawDottedLine moves on at small
    // scales.
    p.Dash = std::max(1, RoundHalfEven((dotted ? 5 : 12) * scale));
    p.Gap = std::max(1, RoundHalfEven((dotted ? 3 : 4) * scale));
    return p;
}

void DrawDottedLine(platform::DrawingSurface& surface, platform::SurfacePoint p0, platform::SurfacePoint p1,
                    DashState& state, const DashPattern& pattern) {
    // A segment of no length would divide by zero below; the state stays as it was.
    if (p0 == p1) return;
    const double dx = static_cast<double>(p1.X) - p0.X, dy = static_cast<double>(p1.Y) - p0.Y;
    const double length = std::hypot(dx, dy);
    const double dash = pattern.Dash, gap = pattern.Gap;
    Along line{p0, dx / length, dy / length};
    auto piece = [&](double from, double to) {
        const platform::SurfacePoint a = line.At(from);
        // The last piece ends on p1 itself, so it meets the next segment.
        const platform::SurfacePoint b = to >= length ? p1 : line.At(to);
        surface.DrawLine(a.X, a.Y, b.X, b.Y);
    };
    double s = 0;  // where the full periods start
    if (state.Remaining > 1E-6) {
        if (state.Down) {
            // A dash that ends exactly at the segment's end leaves a whole gap to come.
            if (state.Remaining > length) {
                piece(0, length);
                state.Remaining -= length;
                return;
            }
            piece(0, state.Remaining);
            s = state.Remaining;
            if (length - s < gap) {
                state.Remaining = gap - (length - s);
                state.Down = false;
                return;
            }
            s += gap;
        } else {
            if (length < state.Remaining) {
                state.Remaining -= length;
                return;
            }
            s = state.Remaining;
        }
    }
    // With 12 on and 4 off, a length of 20 draws 0 to 12 and 16 to 20 and leaves 8 of a dash. If a
    // period ends exactly at the end, a whole dash is left.
    for (;; s += dash + gap) {
        if (s + dash > length) {
            if (s < length) piece(s, length);
            state.Remaining = s + dash - length;
            state.Down = true;
            return;
        }
        piece(s, s + dash);
        if (s + dash + gap > length) {
            state.Remaining = s + dash + gap - length;
            state.Down = false;
            return;
        }
    }
}

}  // namespace qel::plots
