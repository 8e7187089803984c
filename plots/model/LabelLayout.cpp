#include "plots/model/LabelLayout.h"

#include <algorithm>
#include <cmath>
#include "core/settings/Settings.h"

#include "plots/render/PlotTextMarkup.h"
namespace qel {

namespace {

constexpr double Pi = 3.14159265358979323846;
// Labels keep this many pixels from each other and from obstacles.
constexpr double Gap = 2;
// Samples along a line are this many pixels apart, and a line gives at most this many.
constexpr double SampleStep = 5;
constexpr std::size_t MaxSamples = 800;
// A label over another line costs as much as moving this many pixels away.
constexpr double CrossingCost = 1000;
// A label whose line runs through it off its middle rather than through it.
constexpr double OffCentreCost = 4;

TLayoutPoint Plus(TLayoutPoint a, TLayoutPoint b) { return {a.X + b.X, a.Y + b.Y}; }
TLayoutPoint Minus(TLayoutPoint a, TLayoutPoint b) { return {a.X - b.X, a.Y - b.Y}; }
TLayoutPoint Times(TLayoutPoint a, double k) { return {a.X * k, a.Y * k}; }
double Cross(TLayoutPoint a, TLayoutPoint b) { return a.X * b.Y - a.Y * b.X; }
double Dot(TLayoutPoint a, TLayoutPoint b) { return a.X * b.X + a.Y * b.Y; }
double Length(TLayoutPoint a) { return std::hypot(a.X, a.Y); }

// Sub- and superscripts are written two points smaller (at ten points).
constexpr double RunScale = 0.8;

// Character widths as fractions of the font height, as sans-serif faces draw them.
double CharWidth(char c) {
    if (c == ' ' || c == '\xB7' || c == '.' || c == ',' || c == ':' || c == ';' || c == '!' || c == '|' ||
        c == '\'' || c == 'i' || c == 'l' || c == 'j' || c == 'I' || c == '[' || c == ']' || c == '(' || c == ')' ||
        c == 'f' || c == 't')
        return 0.32;
    if ((c >= 'A' && c <= 'Z') || c == 'm' || c == 'w' || c == '%' || c == '@') return 0.84;
    return 0.58;
}

struct Sample {
    TLayoutPoint At;
    TLayoutPoint Direction;  // unit, along the line
};

void AddSamples(TLayoutPoint a, TLayoutPoint b, bool withEnd, std::vector<Sample>& out) {
    const TLayoutPoint d = Minus(b, a);
    const double length = Length(d);
    if (!(length > 0) || !std::isfinite(length)) return;
    const TLayoutPoint unit = Times(d, 1 / length);
    const int32_t steps = std::max(1, static_cast<int32_t>(length / SampleStep));
    for (int32_t k = 0; k < steps + (withEnd ? 1 : 0); ++k) out.push_back({Plus(a, Times(d, double(k) / steps)), unit});
}

std::vector<Sample> SamplesOf(const TLayoutLine& line) {
    std::vector<Sample> out;
    const auto& p = line.Points;
    if (line.Pairs) {
        for (std::size_t i = 0; i + 1 < p.size(); i += 2) AddSamples(p[i], p[i + 1], true, out);
    } else {
        for (std::size_t i = 0; i + 1 < p.size(); ++i) AddSamples(p[i], p[i + 1], i + 2 == p.size(), out);
    }
    if (out.size() > MaxSamples) {
        std::vector<Sample> thinned;
        const double every = double(out.size()) / MaxSamples;
        for (double k = 0; k < out.size(); k += every) thinned.push_back(out[static_cast<std::size_t>(k)]);
        out.swap(thinned);
    }
    return out;
}

struct Segment {
    TLayoutPoint A, B;
    double Left, Top, Right, Bottom;
};

std::vector<Segment> SegmentsOf(const TLayoutLine& line) {
    std::vector<Segment> out;
    const auto& p = line.Points;
    const std::size_t step = line.Pairs ? 2 : 1;
    for (std::size_t i = 0; i + 1 < p.size(); i += step) {
        const TLayoutPoint a = p[i], b = p[i + 1];
        if (!std::isfinite(a.X + a.Y + b.X + b.Y)) continue;
        out.push_back({a, b, std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)});
    }
    return out;
}

struct Bounds {
    double Left, Top, Right, Bottom;
};
Bounds BoundsOf(const TLabelShape& s) {
    Bounds b{s[0].X, s[0].Y, s[0].X, s[0].Y};
    for (const TLayoutPoint& p : s) {
        b.Left = std::min(b.Left, p.X);
        b.Top = std::min(b.Top, p.Y);
        b.Right = std::max(b.Right, p.X);
        b.Bottom = std::max(b.Bottom, p.Y);
    }
    return b;
}

// The corners in clockwise or counter-clockwise order: the sign of the turn.
bool InsideShape(const TLabelShape& s, TLayoutPoint p) {
    bool positive = false, negative = false;
    for (std::size_t i = 0; i < 4; ++i) {
        const double c = Cross(Minus(s[(i + 1) % 4], s[i]), Minus(p, s[i]));
        if (c > 0) positive = true;
        if (c < 0) negative = true;
    }
    return !(positive && negative);
}

bool SegmentsCross(TLayoutPoint a, TLayoutPoint b, TLayoutPoint c, TLayoutPoint d) {
    const double d1 = Cross(Minus(b, a), Minus(c, a)), d2 = Cross(Minus(b, a), Minus(d, a));
    const double d3 = Cross(Minus(d, c), Minus(a, c)), d4 = Cross(Minus(d, c), Minus(b, c));
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

bool SegmentTouchesShape(const Segment& g, const TLabelShape& s, const Bounds& b) {
    if (g.Right < b.Left || g.Left > b.Right || g.Bottom < b.Top || g.Top > b.Bottom) return false;
    if (InsideShape(s, g.A) || InsideShape(s, g.B)) return true;
    for (std::size_t i = 0; i < 4; ++i)
        if (SegmentsCross(g.A, g.B, s[i], s[(i + 1) % 4])) return true;
    return false;
}

TLabelShape Rectangle(double left, double top, double right, double bottom) {
    return {TLayoutPoint{left, top}, TLayoutPoint{right, top}, TLayoutPoint{right, bottom}, TLayoutPoint{left, bottom}};
}

// The outline grown by margin pixels on every side (each corner moved away from both
// its neighbours).
TLabelShape Grown(const TLabelShape& s, double margin) {
    TLabelShape out = s;
    for (std::size_t i = 0; i < 4; ++i) {
        for (const TLayoutPoint& neighbour : {s[(i + 1) % 4], s[(i + 3) % 4]}) {
            const TLayoutPoint away = Minus(s[i], neighbour);
            const double length = Length(away);
            if (length > 0) out[i] = Plus(out[i], Times(away, margin / length));
        }
    }
    return out;
}

int16_t Clamp16(double v) { return static_cast<int16_t>(std::clamp(std::lround(v), -32600L, 32600L)); }

struct Candidate {
    TPlotTextItem Text;
    TLabelShape Shape;
    double Cost;  // before crossings
};

// The candidates of one label at one sample of its line.
void CandidatesAt(const TLabelRequest& r, const Sample& s, std::vector<Candidate>& out) {
    TPlotTextItem t = r.Text;
    t.Extent[2] = t.Extent[3] = UnmeasuredExtent;
    const TLayoutPoint size = EstimatedTextSize(t);
    const double distance = Length(Minus(s.At, r.Anchor));
    auto add = [&](double left, double top, double penalty) {
        t.Extent[0] = Clamp16(left);
        t.Extent[1] = Clamp16(top);
        t.SavedExtent = t.Extent;
        out.push_back({t, TextShape(t), distance + penalty});
    };
    if (t.Orientation == 2) {
        // Along the line, read from left to right.
        TLayoutPoint d = s.Direction;
        if (d.X < 0 || (d.X == 0 && d.Y > 0)) d = Times(d, -1);
        const int32_t angle = static_cast<int32_t>(std::lround(std::atan2(-d.Y, d.X) * 180 / Pi));
        t.Angle = static_cast<int16_t>(std::clamp(angle, -90, 90));
        const double a = t.Angle * Pi / 180;
        const TLayoutPoint u{std::cos(a), -std::sin(a)}, v{std::sin(a), std::cos(a)};
        // Moved across its line by a quarter of its height at most, so that the line
        // still runs through it.
        for (const auto& [shift, penalty] : {std::pair{0.0, 0.0}, std::pair{-size.Y / 4, OffCentreCost},
                                              std::pair{size.Y / 4, OffCentreCost}}) {
            const TLayoutPoint origin =
                Plus(Minus(Minus(s.At, Times(u, size.X / 2)), Times(v, size.Y / 2)), Times(v, shift));
            add(origin.X - (t.Angle < 0 ? size.Y : 0), origin.Y, penalty);
        }
        return;
    }
    // An upright label always covers its line's point: a label beside its line would
    // read as the label of the next line over. The point may sit off the middle, at a
    // quarter of the label's width or height from its side.
    const double w = t.Orientation == 1 ? size.Y : size.X, h = t.Orientation == 1 ? size.X : size.Y;
    const double x = s.At.X, y = s.At.Y;
    for (const double across : {0.5, 0.25, 0.75})
        for (const double down : {0.5, 0.25, 0.75})
            add(x - w * across, y - h * down, across == 0.5 && down == 0.5 ? 0 : OffCentreCost);
}

}  // namespace

bool LineTouchesShape(const TLayoutLine& line, const TLabelShape& shape) {
    const Bounds b = BoundsOf(shape);
    const std::vector<Segment> segments = SegmentsOf(line);
    return std::any_of(segments.begin(), segments.end(),
                       [&](const Segment& g) { return SegmentTouchesShape(g, shape, b); });
}

TLayoutPoint EstimatedTextSize(const TPlotTextItem& t) {
    const double size = std::clamp<int32_t>(t.Size, 1, 500);
    double width = 0;
    if (Preferences.ShowSubscripts) {
        // The markup as the window draws it: its codes take no room, and a
        // subscript or superscript run is written smaller.
        const std::string& s = t.Text;
        bool run = false, underscore = false;
        for (std::size_t i = 0; i < s.size(); ++i) {
            const char c = s[i];
            const double scale = run || underscore ? RunScale : 1.0;
            if (c == '_' && !underscore) {
                underscore = true;
            } else if (underscore && plots::EndsUnderscoreRun(c)) {
                underscore = false;
                width += CharWidth(c);
            } else if (c == '\\') {
                const char next = i + 1 < s.size() ? s[i + 1] : '\0';
                if (next == 'd' || next == 'u') {
                    if (next == 'u') underscore = false;
                    run = true;
                    ++i;
                } else if (next == 's' || next == 'n' || next == '.' || next == '^' || next == '_') {
                    ++i;
                } else if (run) {
                    run = false;
                } else {
                    underscore = false;
                }
            } else {
                width += CharWidth(c) * scale;
            }
        }
    } else {
        for (char c : t.Text) width += CharWidth(c);
    }
    width *= size * ((t.Style & 1) ? 1.08 : 1.0);
    return {std::ceil(width) + 2, std::ceil(1.5 * size) + 2};
}

TLabelShape TextShape(const TPlotTextItem& t) {
    const TLayoutPoint size = EstimatedTextSize(t);
    const double left = t.Extent[0], top = t.Extent[1];
    if (t.Orientation == 1) return Rectangle(left, top, left + size.Y, top + size.X);
    if (t.Orientation != 2 || t.Angle == 0) return Rectangle(left, top, left + size.X, top + size.Y);
    const double a = std::clamp<int32_t>(t.Angle, -90, 90) * Pi / 180;
    const TLayoutPoint u{std::cos(a), -std::sin(a)}, v{std::sin(a), std::cos(a)};
    const TLayoutPoint origin{left + (t.Angle < 0 ? size.Y : 0), top};
    const TLayoutPoint along = Times(u, size.X), down = Times(v, size.Y);
    return {origin, Plus(origin, along), Plus(Plus(origin, along), down), Plus(origin, down)};
}

bool ShapesOverlap(const TLabelShape& a, const TLabelShape& b, double margin) {
    // Separating axes: the edge directions of both (rectangles have two each).
    for (const TLabelShape* s : {&a, &b})
        for (std::size_t i = 0; i < 2; ++i) {
            TLayoutPoint axis = Minus((*s)[i + 1], (*s)[i]);
            const double length = Length(axis);
            if (!(length > 0)) continue;
            axis = Times(axis, 1 / length);
            double minA = 1e300, maxA = -1e300, minB = 1e300, maxB = -1e300;
            for (const TLayoutPoint& p : a) {
                minA = std::min(minA, Dot(p, axis));
                maxA = std::max(maxA, Dot(p, axis));
            }
            for (const TLayoutPoint& p : b) {
                minB = std::min(minB, Dot(p, axis));
                maxB = std::max(maxB, Dot(p, axis));
            }
            if (maxA + margin <= minB || maxB + margin <= minA) return false;
        }
    return true;
}

bool ShapeInside(const TLabelShape& shape, const TIntRect& area) {
    return std::all_of(shape.begin(), shape.end(), [&](const TLayoutPoint& p) {
        return p.X >= area.Left && p.X <= area.Right && p.Y >= area.Top && p.Y <= area.Bottom;
    });
}

std::vector<TPlotTextItem> ArrangeLineLabels(const std::vector<TLabelRequest>& requests,
                                             const std::vector<TLayoutLine>& lines, const TIntRect& area,
                                             const std::vector<TLabelShape>& obstacles) {
    std::vector<std::vector<Segment>> segments;
    for (const TLayoutLine& line : lines) segments.push_back(SegmentsOf(line));
    const TIntRect inner{area.Left + 1, area.Top + 1, area.Right - 1, area.Bottom - 1};
    std::vector<TLabelShape> taken = obstacles;
    std::vector<TPlotTextItem> placed;
    for (const TLabelRequest& r : requests) {
        std::vector<Candidate> candidates;
        if (r.Line >= 0 && static_cast<std::size_t>(r.Line) < lines.size()) {
            for (const Sample& s : SamplesOf(lines[static_cast<std::size_t>(r.Line)])) CandidatesAt(r, s, candidates);
        } else {
            candidates.push_back({r.Text, TextShape(r.Text), 0});
        }
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Candidate& a, const Candidate& b) { return a.Cost < b.Cost; });
        const Candidate* best = nullptr;
        double bestCost = 1e300;
        for (const Candidate& c : candidates) {
            if (c.Cost >= bestCost) break;  // crossings only add to the cost
            if (!ShapeInside(c.Shape, inner)) continue;
            if (std::any_of(taken.begin(), taken.end(),
                            [&](const TLabelShape& other) { return ShapesOverlap(c.Shape, other, Gap); }))
                continue;
            // A line that only grazes an edge is still covered where it is drawn.
            const TLabelShape clear = Grown(c.Shape, Gap);
            const Bounds b = BoundsOf(clear);
            double cost = c.Cost;
            for (std::size_t k = 0; k < segments.size() && cost < bestCost; ++k) {
                if (static_cast<int32_t>(k) == r.Line) continue;
                for (const Segment& g : segments[k])
                    if (SegmentTouchesShape(g, clear, b)) {
                        cost += CrossingCost;
                        break;  // one crossing per line counts
                    }
            }
            if (cost < bestCost) {
                bestCost = cost;
                best = &c;
            }
        }
        if (!best) continue;
        taken.push_back(best->Shape);
        placed.push_back(best->Text);
    }
    return placed;
}

}  // namespace qel
