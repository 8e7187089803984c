#include "plots/model/LabelLayout.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include "core/settings/Settings.h"
#include "plots/render/PlotTextMarkup.h"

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
// An upright label turned along its line, or one standing just past an end of its
// line (where it reads as the line's label too), rather than upright on the line.
constexpr double TurnedCost = 40;
constexpr double PastEndCost = 25;
// A label beside its line rather than on it.
constexpr double BesideCost = 80;
// A label off its line stands this much nearer to it than to any other line.
constexpr double NearLineReach = 12;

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

double PointToSegment(TLayoutPoint p, TLayoutPoint a, TLayoutPoint b) {
    const TLayoutPoint d = Minus(b, a);
    const double length2 = Dot(d, d);
    const double t = length2 > 0 ? std::clamp(Dot(Minus(p, a), d) / length2, 0.0, 1.0) : 0;
    return Length(Minus(p, Plus(a, Times(d, t))));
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
    // A label past an end of its line: the end. A line that meets its line there (the
    // saturation line a wet-bulb line ends on) does not make it read as another's.
    std::optional<TLayoutPoint> PastEnd;
};

// Turned along the line at s (read from left to right), moved across it by a quarter
// of its height at most, so that the line still runs through it, or beside it.
void TurnedCandidates(TPlotTextItem t, const Sample& s, TLayoutPoint size, double cost, std::vector<Candidate>& out) {
    TLayoutPoint d = s.Direction;
    if (d.X < 0 || (d.X == 0 && d.Y > 0)) d = Times(d, -1);
    const int32_t angle = static_cast<int32_t>(std::lround(std::atan2(-d.Y, d.X) * 180 / Pi));
    t.Orientation = 2;
    t.Angle = static_cast<int16_t>(std::clamp(angle, -90, 90));
    const double a = t.Angle * Pi / 180;
    const TLayoutPoint u{std::cos(a), -std::sin(a)}, v{std::sin(a), std::cos(a)};
    const double beside = size.Y / 2 + 2 * Gap + 1;
    for (const auto& [shift, penalty] :
         {std::pair{0.0, 0.0}, std::pair{-size.Y / 4, OffCentreCost}, std::pair{size.Y / 4, OffCentreCost},
          std::pair{-beside, BesideCost}, std::pair{beside, BesideCost}}) {
        const TLayoutPoint origin =
            Plus(Minus(Minus(s.At, Times(u, size.X / 2)), Times(v, size.Y / 2)), Times(v, shift));
        t.Extent[0] = Clamp16(origin.X - (t.Angle < 0 ? size.Y : 0));
        t.Extent[1] = Clamp16(origin.Y);
        t.SavedExtent = t.Extent;
        out.push_back({t, TextShape(t), cost + penalty, std::nullopt});
    }
}

// The candidates of one label at one sample of its line.
void CandidatesAt(const TLabelRequest& r, const Sample& s, std::vector<Candidate>& out) {
    TPlotTextItem t = r.Text;
    t.Extent[2] = t.Extent[3] = UnmeasuredExtent;
    const TLayoutPoint size = EstimatedTextSize(t);
    const double distance = Length(Minus(s.At, r.Anchor));
    if (t.Orientation == 2) {
        TurnedCandidates(t, s, size, distance, out);
        return;
    }
    auto add = [&](double left, double top, double penalty) {
        t.Extent[0] = Clamp16(left);
        t.Extent[1] = Clamp16(top);
        t.SavedExtent = t.Extent;
        out.push_back({t, TextShape(t), distance + penalty, std::nullopt});
    };
    // An upright label covers its line's point, in its middle or at a quarter of its
    // width or height from a side.
    const double w = t.Orientation == 1 ? size.Y : size.X, h = t.Orientation == 1 ? size.X : size.Y;
    const double x = s.At.X, y = s.At.Y;
    for (const double across : {0.5, 0.25, 0.75})
        for (const double down : {0.5, 0.25, 0.75})
            add(x - w * across, y - h * down, across == 0.5 && down == 0.5 ? 0 : OffCentreCost);
    // Where no upright place is free, one turned along the line may be, or one beside
    // it (above or below a flat line, left or right of a steep one), where no other
    // line runs as near: else it would read as the label of the next line over.
    TurnedCandidates(t, s, size, distance + TurnedCost, out);
    const double clear = 2 * Gap + 1;
    if (std::fabs(s.Direction.X) >= std::fabs(s.Direction.Y)) {
        add(x - w / 2, y - clear - h, BesideCost);
        add(x - w / 2, y + clear, BesideCost);
    } else {
        add(x - clear - w, y - h / 2, BesideCost);
        add(x + clear, y - h / 2, BesideCost);
    }
}

// An upright label just past an end of its line, on the line's way on: there it reads
// as the label of the line that ends at it (a wet-bulb line ends on the saturation
// line, with its label beyond). end is the end point, inward a point of the line
// before it.
void PastEndCandidate(const TLabelRequest& r, TLayoutPoint end, TLayoutPoint inward, std::vector<Candidate>& out) {
    if (r.Text.Orientation == 2) return;
    const TLayoutPoint d = Minus(end, inward);
    const double length = Length(d);
    if (!(length > 0) || !std::isfinite(length)) return;
    TPlotTextItem t = r.Text;
    t.Extent[2] = t.Extent[3] = UnmeasuredExtent;
    const TLayoutPoint size = EstimatedTextSize(t);
    const double w = t.Orientation == 1 ? size.Y : size.X, h = t.Orientation == 1 ? size.X : size.Y;
    // Straight on, or turned aside from the line's way by up to 70 degrees.
    for (const double turn : {0.0, 35.0, -35.0, 70.0, -70.0}) {
        const double a = turn * Pi / 180;
        const TLayoutPoint u{(d.X * std::cos(a) - d.Y * std::sin(a)) / length,
                             (d.X * std::sin(a) + d.Y * std::cos(a)) / length};
        // From the box's centre to its side along u, then a gap past the end.
        const double reach = std::min(std::fabs(u.X) > 1e-9 ? w / 2 / std::fabs(u.X) : 1e300,
                                      std::fabs(u.Y) > 1e-9 ? h / 2 / std::fabs(u.Y) : 1e300);
        const TLayoutPoint centre = Plus(end, Times(u, reach + 2 * Gap + 3));
        t.Extent[0] = Clamp16(centre.X - w / 2);
        t.Extent[1] = Clamp16(centre.Y - h / 2);
        t.SavedExtent = t.Extent;
        // Turned well aside it stands beside the line that meets its line at the end,
        // which then counts as near as any other.
        const std::optional<TLayoutPoint> past = std::fabs(turn) < 45 ? std::optional(end) : std::nullopt;
        out.push_back({t, TextShape(t), Length(Minus(end, r.Anchor)) + PastEndCost + std::fabs(turn) / 5, past});
    }
}

// The ends of a polyline with a point some way before each (not the next point of a
// short last segment, whose direction says little).
void PastEndCandidates(const TLabelRequest& r, const TLayoutLine& line, std::vector<Candidate>& out) {
    const auto& p = line.Points;
    if (line.Pairs || p.size() < 2) return;
    constexpr double Reach = 12;
    const auto inward = [&](bool last) {
        const TLayoutPoint end = last ? p.back() : p.front();
        TLayoutPoint q = end;
        for (std::size_t k = 1; k < p.size(); ++k) {
            q = p[last ? p.size() - 1 - k : k];
            if (Length(Minus(q, end)) >= Reach) break;
        }
        return q;
    };
    PastEndCandidate(r, p.front(), inward(false), out);
    PastEndCandidate(r, p.back(), inward(true), out);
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

namespace {

// Labels that hide a line at their full size are tried this much smaller, down to the
// smallest size.
constexpr int16_t SmallestLabelSize = 7;
constexpr int16_t MostShrink = 2;

struct Choice {
    const Candidate* Best = nullptr;
    double Cost = 1e300;
    bool Hides = false;  // it covers another line
};

// Which candidates a choice takes: any (the fewest and lightest lines under it), or any
// that hides no heavy line.
enum class TPick : uint8_t { Any, OverLightLinesOnly };

class LabelArranger {
public:
    LabelArranger(const std::vector<TLayoutLine>& lines, const TIntRect& area,
                  const std::vector<TLabelShape>& obstacles)
        : lines_(lines), inner_{area.Left + 1, area.Top + 1, area.Right - 1, area.Bottom - 1}, taken_(obstacles) {
        for (const TLayoutLine& line : lines) segments_.push_back(SegmentsOf(line));
    }

    // The text placed for a request: where it hides no other line, if need be turned,
    // past an end, beside its line or a little smaller; where none is, where it hides
    // only light lines (never a heavy one: a saturation line, the user's line). False
    // when it fits nowhere.
    bool Place(const TLabelRequest& r, TPlotTextItem& out) {
        std::vector<Candidate> fallback;
        for (int16_t shrink = 0; shrink <= MostShrink; ++shrink) {
            TLabelRequest smaller = r;
            smaller.Text.Size = static_cast<int16_t>(r.Text.Size - shrink);
            if (shrink > 0 && smaller.Text.Size < SmallestLabelSize) break;
            std::vector<Candidate> candidates = CandidatesOf(smaller);
            const Choice c = Cheapest(candidates, r.Line, TPick::Any);
            if (c.Best && !c.Hides) return Take(*c.Best, out);
            if (shrink == 0) fallback = std::move(candidates);
        }
        const Choice c = Cheapest(fallback, r.Line, TPick::OverLightLinesOnly);
        return c.Best && Take(*c.Best, out);
    }

private:
    std::vector<Candidate> CandidatesOf(const TLabelRequest& r) const {
        std::vector<Candidate> candidates;
        if (r.Line >= 0 && static_cast<std::size_t>(r.Line) < lines_.size()) {
            const TLayoutLine& own = lines_[static_cast<std::size_t>(r.Line)];
            for (const Sample& s : SamplesOf(own)) CandidatesAt(r, s, candidates);
            PastEndCandidates(r, own, candidates);
        } else {
            candidates.push_back({r.Text, TextShape(r.Text), 0, std::nullopt});
        }
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Candidate& a, const Candidate& b) { return a.Cost < b.Cost; });
        return candidates;
    }

    // Whether another line runs within reach of a candidate off its own line.
    bool NearOtherLine(const Candidate& c, int32_t ownLine) const {
        const TLabelShape near = Grown(c.Shape, NearLineReach);
        for (std::size_t k = 0; k < segments_.size(); ++k) {
            if (static_cast<int32_t>(k) == ownLine || !Touches(near, k)) continue;
            if (c.PastEnd && MeetsAt(k, *c.PastEnd)) continue;
            return true;
        }
        return false;
    }

    // Whether the line passes through the point.
    bool MeetsAt(std::size_t line, TLayoutPoint p) const {
        constexpr double Within = 2;
        return std::any_of(segments_[line].begin(), segments_[line].end(),
                           [&](const Segment& g) { return PointToSegment(p, g.A, g.B) <= Within; });
    }

    bool Touches(const TLabelShape& shape, std::size_t line) const {
        const Bounds b = BoundsOf(shape);
        return std::any_of(segments_[line].begin(), segments_[line].end(),
                           [&](const Segment& g) { return SegmentTouchesShape(g, shape, b); });
    }

    // The cheapest candidate inside the area and clear of the labels placed, of those
    // the pick takes.
    Choice Cheapest(const std::vector<Candidate>& sorted, int32_t ownLine, TPick pick) const {
        Choice choice;
        const bool hasOwn = ownLine >= 0 && static_cast<std::size_t>(ownLine) < segments_.size();
        for (const Candidate& c : sorted) {
            if (c.Cost >= choice.Cost) break;  // crossings only add to the cost
            if (!ShapeInside(c.Shape, inner_)) continue;
            if (std::any_of(taken_.begin(), taken_.end(),
                            [&](const TLabelShape& other) { return ShapesOverlap(c.Shape, other, Gap); }))
                continue;
            // Off its line no other line may run as near: the label would read as that
            // line's.
            if (hasOwn && !Touches(c.Shape, static_cast<std::size_t>(ownLine)) && NearOtherLine(c, ownLine)) continue;
            // A line that only grazes an edge is still covered where it is drawn.
            const TLabelShape clear = Grown(c.Shape, Gap);
            const Bounds b = BoundsOf(clear);
            double cost = c.Cost;
            bool heavy = false;
            for (std::size_t k = 0; k < segments_.size() && cost < choice.Cost && !heavy; ++k) {
                if (static_cast<int32_t>(k) == ownLine) continue;
                for (const Segment& g : segments_[k])
                    if (SegmentTouchesShape(g, clear, b)) {
                        cost += CrossingCost * lines_[k].Weight;
                        heavy = pick == TPick::OverLightLinesOnly && lines_[k].Weight >= HeavyLineWeight;
                        break;  // one crossing per line counts
                    }
            }
            if (!heavy && cost < choice.Cost) choice = {&c, cost, cost - c.Cost > 0};
        }
        return choice;
    }

    bool Take(const Candidate& c, TPlotTextItem& out) {
        taken_.push_back(c.Shape);
        out = c.Text;
        return true;
    }

    const std::vector<TLayoutLine>& lines_;
    std::vector<std::vector<Segment>> segments_;
    const TIntRect inner_;
    std::vector<TLabelShape> taken_;
};

}  // namespace

std::vector<TPlotTextItem> ArrangeLineLabels(const std::vector<TLabelRequest>& requests,
                                             const std::vector<TLayoutLine>& lines, const TIntRect& area,
                                             const std::vector<TLabelShape>& obstacles) {
    LabelArranger arranger(lines, area, obstacles);
    std::vector<TPlotTextItem> placed;
    for (const TLabelRequest& r : requests) {
        TPlotTextItem t;
        if (arranger.Place(r, t)) placed.push_back(std::move(t));
    }
    return placed;
}

}  // namespace qel
