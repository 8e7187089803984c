/*
 * Works out where the texts of a property diagram stand and builds them in window pixels.
 * PropLabelAnchor picks a point in data units from a line's own points; MakePropLabel and
 * PropAnchorPixel then turn it into pixels through PropToPixel, so the axes must be scaled before
 * either is called. PropLayoutLines converts the curves with the same scale, which puts lines and
 * labels in one coordinate system. The titles are placed from the plot area, and the Y title also
 * from the width of the scale text beside it.
 */
#include "plots/property/PropertyPlotLabels.h"
#include <algorithm>
#include <cmath>
#include "core/settings/ScreenFonts.h"
#include "core/settings/Settings.h"
#include "core/text/NumberFormat.h"
#include "core/text/TextNumbers.h"
#include "plots/property/PropertyPlotScale.h"
#include "plots/property/PropertyPlotUnits.h"

namespace qel {

namespace {

constexpr int16_t LabelFont = 1;
constexpr int16_t LabelSize = 9;
constexpr int16_t TitleSize = 14;
constexpr int16_t Bold = 1;

// Reads a line by point numbers that start at 1, while the vectors start at 0. The count is that
// of the shorter vector, so has(k) covers both reads; x and y check nothing themselves. Only
// references are kept, so the vectors must outlive this object.
struct Points {
    const std::vector<Extended>& xs;
    const std::vector<Extended>& ys;
    int32_t n() const { return static_cast<int32_t>(std::min(xs.size(), ys.size())); }
    bool has(int32_t k) const { return k >= 1 && k <= n(); }
    Extended x(int32_t k) const { return xs[k - 1]; }
    Extended y(int32_t k) const { return ys[k - 1]; }
};

TLabelAnchor At(const Points& p, int32_t k) {
    if (!p.has(k)) return {};
    return {true, p.x(k), p.y(k)};
}
TLabelAnchor Toward(const Points& p, int32_t k, int32_t toward) {
    if (!p.has(k) || !p.has(toward)) return {};
    return {true, p.x(k), p.y(k), p.x(toward), p.y(toward)};
}
// x from two points (their mean, or their geometric mean on a log axis), y of the first.
TLabelAnchor Between(const Points& p, int32_t a, int32_t b, bool geometric) {
    if (!p.has(a) || !p.has(b)) return {};
    // On a log axis the geometric mean lies halfway between two points: 0.01 and 1 give 0.1, while
    // the plain mean 0.505 would sit close to the right-hand one.
    const Extended x = geometric ? std::sqrt(p.x(a) * p.x(b)) : (p.x(a) + p.x(b)) / 2;
    return {true, x, p.y(a)};
}

TLabelAnchor FirstGroupAnchor(const TPropAnchorInput& in, const Points& p) {
    // The ideal gas anchors are fractions of the point count, which staggers the slots along their
    // lines. With 80 points q is 20 and e is 10, so slots 1 to 4 use points 10, 30, 50 and 70; a
    // number past the last point gives no anchor.
    const int32_t n = p.n(), m = n / 2, q = n / 4, e = n / 8, i = in.Slot;
    if (!in.IdealGas) {
        switch (in.Kind) {
            case pkTs: case pkTh: return Between(p, 1, 2, false);
            case pkTv: return Between(p, 1, 2, true);
            case pkPv: return Between(p, 9, 10, true);
            case pkPh: return Between(p, 9, 10, false);
            case pkHs: return Between(p, i, i + 1, false);
            default: return {};
        }
    }
    switch (in.Kind) {
        case pkTs: return Toward(p, m + i, m + i + 1);
        case pkPv: {
            if (!p.has(q * i - e) || !p.has(q * (i - 1) + 2)) return {};
            // The two coordinates come from different points: with 80 points, slot 2 takes x from
            // point 30 and y from point 22.
            return {true, p.x(q * i - e), p.y(q * (i - 1) + 2)};
        }
        case pkPh: {
            if (!p.has(1) || !p.has(m)) return {};
            return {true, p.x(1), p.y(m), AnchorVertical, 0};
        }
        default: return At(p, q * i - e);
    }
}

TLabelAnchor SecondGroupAnchor(const TPropAnchorInput& in, const Points& p) {
    const int32_t m = p.n() / 2;
    switch (in.Kind) {
        case pkTs: return Toward(p, 3, 4);
        case pkTv: case pkTh: return Toward(p, 1, 2);
        case pkPv: return in.IdealGas ? Toward(p, m, m + 1) : Toward(p, in.Slot, in.Slot + 1);
        // The real fluid label sits at point 2 and looks back to point 1. The order decides only
        // the position, as the tilt follows from the slope and is the same both ways.
        case pkPh: return in.IdealGas ? Toward(p, m, m + 1) : Toward(p, 2, 1);
        default: return {};
    }
}

}  // namespace

TLabelAnchor PropLabelAnchor(const TPropAnchorInput& in, const std::vector<Extended>& xs,
                             const std::vector<Extended>& ys) {
    const Points p{xs, ys};
    const int32_t n = p.n();
    switch (in.Line) {
        case TPropLineClass::First: return FirstGroupAnchor(in, p);
        case TPropLineClass::Second: return SecondGroupAnchor(in, p);
        case TPropLineClass::Quality: return At(p, in.Kind == pkHs ? n : n - 1);
        case TPropLineClass::Humidity: {
            TLabelAnchor a = At(p, n - 1);
            // The anchor is a copy, so this lifts the label and leaves the line's points alone. Y
            // is the humidity ratio here, but the temperature in the Mollier form.
            if (a.Has && !in.Mollier) a.Y += 0.0005L;
            return a;
        }
        case TPropLineClass::WetBulb: {
            TLabelAnchor a = At(p, 1);
            if (!a.Has) return a;
            // The Mollier form swaps the axes, so the shifts swap as well: X moves by a humidity
            // ratio and Y by degrees. English units take more degrees because a Fahrenheit degree
            // is smaller.
            if (in.Mollier) {
                a.X += 0.001L;
                a.Y -= in.English ? 2.5L : 1.5L;
            } else {
                a.X -= in.English ? 3 : 2;
                a.Y += 0.002L;
            }
            return a;
        }
    }
    return {};
}

TPlotTextItem MakePropLabel(const TPlotCurve& scale, const TSmallRectArray& area, int32_t unitCode, int16_t colour,
                            const TLabelAnchor& anchor, Extended value) {
    TNumberFormat automatic{FormatAutomatic, 4};
    TPlotTextItem t;
    t.Text = (" " + FormatNumber(value, automatic) + PropLabelUnit(unitCode) + " ").substr(0, PlotTextChars);
    int32_t px = PropToPixel(scale, area, 1, anchor.X);
    int32_t py = PropToPixel(scale, area, 2, anchor.Y);
    t.Font = LabelFont;
    t.Size = LabelSize;
    t.Style = 0;
    t.Color = colour;
    t.Opaque = 1;
    t.LegendCurve = 0;
    // Both markers, 9900 and 9999, lie above this limit, so only a real direction point tilts the
    // text.
    const bool turned = anchor.DirX < 9000;
    if (anchor.DirX == AnchorVertical) {
        t.Orientation = 1;
        px += 8;
    } else if (turned) {
        t.Orientation = 2;
        const int32_t qx = PropToPixel(scale, area, 1, anchor.DirX);
        const int32_t qy = PropToPixel(scale, area, 2, anchor.DirY);
        // A direction point in the same pixel column would divide by zero, so the angle is then
        // left at its default.
        if (px != qx) {
            // The cast comes before the division, which would otherwise drop the fraction. Pixel Y
            // grows downward, hence the reversed X difference: from (100, 200) toward (110, 190)
            // the quotient is -10 / -10 = 1, so a line rising to the right gets +45. The
            // arctangent stays within 90 degrees either way, so the text is never upside down.
            const long double angle = std::atan(static_cast<long double>(qy - py) / (px - qx)) * 180 / 3.14159265359L;
            t.Angle = static_cast<int16_t>(std::nearbyint(angle));
            px -= LabelSize / 2;
        }
    }
    const int32_t len = static_cast<int32_t>(t.Text.size());
    const int32_t left = turned ? px : px - (ScreenCharWidth * len) / 4;
    const int32_t top = turned ? py : py - ScreenLineHeight / 4;
    // Only the upper left corner is known here; the other two values are marked as unmeasured.
    t.Extent = {static_cast<int16_t>(left), static_cast<int16_t>(top), UnmeasuredExtent, UnmeasuredExtent};
    t.SavedExtent = t.Extent;
    return t;
}

TLayoutPoint PropAnchorPixel(const TPlotCurve& scale, const TSmallRectArray& area, const TLabelAnchor& anchor) {
    return {static_cast<double>(PropToPixel(scale, area, 1, anchor.X)),
            static_cast<double>(PropToPixel(scale, area, 2, anchor.Y))};
}

std::vector<TLayoutLine> PropLayoutLines(const std::vector<TPlotCurve>& curves, const TPlotCurve& scale,
                                         const TSmallRectArray& area) {
    std::vector<TLayoutLine> lines;
    for (const TPlotCurve& c : curves) {
        TLayoutLine line;
        // No label hides a thick line (a saturation line).
        line.Weight = IsThickLineStyle(c.LineStyle) ? HeavyLineWeight : 1;
        // A negative PointCount is raised to 0 first, since as an unsigned size it would become
        // huge and no longer limit anything.
        const std::size_t n = std::min({c.XData.size(), c.YData.size(), static_cast<std::size_t>(std::max(0, c.PointCount))});
        for (std::size_t i = 0; i < n; ++i)
            line.Points.push_back({static_cast<double>(PropToPixel(scale, area, 1, c.XData[i])),
                                   static_cast<double>(PropToPixel(scale, area, 2, c.YData[i]))});
        // A curve without points still adds an empty line, so line i belongs to curve i.
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<TPlotTextItem> MakePropAxisTitles(int32_t kind, bool mollier, const TPlotCurve& first,
                                              const TSmallRectArray& area) {
    const int32_t xSize = Preferences.PlotTextSizes[0], ySize = Preferences.PlotTextSizes[1];
    auto make = [](const std::string& text, uint8_t orientation, int32_t size, int32_t left, int32_t top) {
        TPlotTextItem t;
        t.Text = text.substr(0, PlotTextChars);
        t.Orientation = orientation;
        t.Font = LabelFont;
        t.Size = static_cast<int16_t>(size);
        t.Style = Bold;
        t.Extent = {static_cast<int16_t>(left), static_cast<int16_t>(top), UnmeasuredExtent, UnmeasuredExtent};
        t.SavedExtent = t.Extent;
        return t;
    };
    const std::string x = PropAxisCaption(kind, 1, mollier), y = PropAxisCaption(kind, 2, mollier);
    const int32_t xLen = static_cast<int32_t>(x.size()), yLen = static_cast<int32_t>(y.size());
    std::vector<TPlotTextItem> titles;
    titles.push_back(make(x, 0, 5 * xSize / 4, (area[0] + area[2] + 1) / 2 - (ScreenCharWidth * xLen) / 2,
                          area[3] + 15 + xSize));
    // The Y title stands clear of the widest scale text, the last Y value as labelled.
    const Extended lastY = first.YData.empty() ? 0 : first.YData.back();
    // Any format other than fixed is measured as exponential.
    const TNumberFormat scaleFormat{first.LabelFormat[1] == FormatFixed ? FormatFixed : FormatExponential,
                                    first.LabelDigits[1]};
    const int32_t scaleLen = static_cast<int32_t>(FormatNumberStrict(lastY, scaleFormat).size());
    // With the area starting at 100, a scale text 30 pixels wide and ySize 12, the title starts at
    // 100 - 57 = 43. In a narrow margin it stops 5 pixels from the window's edge.
    const int32_t yLeft = std::max(5, area[0] - (ScreenCharWidth * scaleLen + 15 + ySize));
    titles.push_back(make(y, 1, 5 * ySize / 4, yLeft, (area[1] + area[3]) / 2 - (ScreenCharWidth * yLen) / 2));
    return titles;
}

TPlotTextItem MakePropTitle(const std::string& substance, const TSmallRectArray& area) {
    TPlotTextItem t;
    t.Text = substance.substr(0, PlotTextChars);
    t.Font = LabelFont;
    t.Size = TitleSize;
    t.Style = Bold;
    // The length is taken after the cut to PlotTextChars, so a shortened name is still centred by
    // what is shown.
    const int32_t len = static_cast<int32_t>(t.Text.size());
    t.Extent = {static_cast<int16_t>((area[0] + area[2] + 1) / 2 - (ScreenCharWidth * len) / 2),
                static_cast<int16_t>(area[1] - 20), UnmeasuredExtent, UnmeasuredExtent};
    t.SavedExtent = t.Extent;
    return t;
}

}  // namespace qel
