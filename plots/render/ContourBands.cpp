/*
 * Turns the packed arrays of a grid curve into coloured polygons and lays out the matching colour
 * key. BandPolygons takes the levels from BandLevels, splits each grid cell along one diagonal and
 * has CutTriangle slice both halves, appending to one list whose order is the painting order.
 * BandColour and BandKeyLayout need the same N that BandLevels gave, or key and plot disagree.
 */
#include "plots/render/ContourBands.h"
#include <algorithm>
#include <cmath>
#include <utility>

namespace qel::plots {

namespace {

struct Vertex {
    Extended x, y, z;
};

// The point at level v on the edge from p to q, with its t.
TBandPoint OnEdge(const Vertex& p, const Vertex& q, Extended v, Extended& t) {
    // The clamp puts a level beyond the edge on its nearer end, so t is exactly 0 or 1 there and
    // CutTriangle can compare it with 1.
    if (p.z != q.z) t = std::clamp((v - p.z) / (q.z - p.z), 0.0L, 1.0L);
    else t = v <= q.z ? 0 : 1;
    return {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
}

// Sorts the corners by z, then walks the levels upward and cuts the long edge a-c and the path
// a-b-c at each. With z of 0, 5 and 10 and levels 2 and 6, band 0 is a triangle at a, band 1 has
// five corners because b lies in it, and band 2 is the triangle at c.
void CutTriangle(Vertex a, Vertex b, Vertex c, const TBandLevels& l, std::vector<TBandPolygon>& out) {
    if (a.z > b.z) std::swap(a, b);
    if (a.z > c.z) std::swap(a, c);
    if (c.z < b.z) std::swap(b, c);
    const int32_t n = l.N;
    auto whole = [&](int32_t band) { out.push_back({band, {{a.x, a.y}, {b.x, b.y}, {c.x, c.y}}}); };
    if (c.z <= l.First) return whole(0);
    if (a.z >= l.Last) return whole(a.z == l.Last ? n : n + 1);
    const Extended start = std::min(a.z, l.First);
    Extended prevT = 0, t = 0;
    TBandPoint prevLong = OnEdge(a, c, start, prevT);
    bool prevBelow = start < b.z;
    TBandPoint prevShort = prevBelow ? OnEdge(a, b, start, t) : OnEdge(b, c, start, t);
    // Painted first, because the loop ends one step above the last level; the lower bands then
    // cover their share of it.
    if (c.z > l.Last) whole(n + 1);
    Extended v = l.First;
    for (int32_t k = 0; k <= n + 1; ++k, v += l.Step) {
        Extended newT = 0;
        const TBandPoint newLong = OnEdge(a, c, v, newT);
        if (!(prevT < 1 && newT > 0)) continue;
        TBandPolygon poly{std::min(k, n + 1), {prevLong}};
        if (prevT > 0) poly.Points.push_back(prevShort);
        TBandPoint newShort = newLong;
        bool newBelow = prevBelow;
        if (newT == 1) {
            if (prevBelow) poly.Points.push_back({b.x, b.y});
            poly.Points.push_back(newLong);
        } else {
            newBelow = v < b.z;
            newShort = newBelow ? OnEdge(a, b, v, t) : OnEdge(b, c, v, t);
            if (!newBelow && prevBelow) poly.Points.push_back({b.x, b.y});
            poly.Points.push_back(newShort);
            poly.Points.push_back(newLong);
        }
        out.push_back(std::move(poly));
        prevLong = newLong;
        prevT = newT;
        prevShort = newShort;
        prevBelow = newBelow;
    }
}

}  // namespace

TBandLevels BandLevels(const std::vector<Extended>& ys) {
    TBandLevels l;
    if (ys.size() < 6) return l;
    l.First = ys[3];
    l.Last = ys[4];
    l.Step = ys[5];
    // First 10, Last 50 and Step 10 give 4. A NaN fails the range test below and becomes 1, so it
    // never reaches the cast.
    const Extended n = l.Step != 0 ? std::fabs(std::trunc((l.Last - l.First) / l.Step)) : 1;
    // A step wider than the range (no level between) still draws, as one band.
    l.N = n >= 1 && n <= 100000 ? static_cast<int32_t>(n) : 1;
    return l;
}

uint32_t BandColour(int32_t band, int32_t n, bool monochrome) {
    if (band <= 0) return monochrome ? 0x000000u : 0x000080u;
    // An integer ramp from 1 to 255: with n = 4, band 1 gives 1, band 2 gives 64 and band 5 gives
    // 255. Blue is 256 less this value.
    const uint32_t v = static_cast<uint32_t>(254 * (band - 1) / std::max(n, 1) + 1);
    const uint32_t r = std::min(v, 255u);
    if (monochrome) return (r << 16) | (r << 8) | r;
    return (r << 16) | std::min(256 - r, 255u);
}

std::vector<TBandPolygon> BandPolygons(const std::vector<Extended>& xs, const std::vector<Extended>& ys) {
    std::vector<TBandPolygon> out;
    if (xs.size() < 4 || ys.size() < 6) return out;
    const int32_t n = static_cast<int32_t>(std::nearbyint(xs[0]));
    // The count, the two x limits and (n + 1) squared values must be present, 12 entries for n =
    // 2, or vertex would read past the end.
    if (n < 1 || xs.size() < static_cast<std::size_t>((n + 1) * (n + 1) + 3)) return out;
    const TBandLevels levels = BandLevels(ys);
    auto vertex = [&](int32_t i, int32_t j) {
        return Vertex{(static_cast<Extended>(i) / n) * (xs[2] - xs[1]) + xs[1],
                      (static_cast<Extended>(j) / n) * (ys[2] - ys[1]) + ys[1],
                      xs[static_cast<std::size_t>(3 + (n + 1) * i + j)]};
    };
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j) {
            CutTriangle(vertex(i, j), vertex(i + 1, j + 1), vertex(i + 1, j), levels, out);
            CutTriangle(vertex(i, j), vertex(i + 1, j + 1), vertex(i, j + 1), levels, out);
        }
    return out;
}

TBandKey BandKeyLayout(const TBandLevels& l, int32_t top, int32_t bottom, int32_t right, double scale) {
    // Round: halves go to the even neighbour.
    auto round = [](double v) { return static_cast<int32_t>(std::nearbyint(v)); };
    TBandKey key;
    const int32_t boxes = l.N + 2;
    bool reduced = false;
    // At scale 1 the limit is 19 rows a box: 20 boxes need 380, so a plot of 300 rows gets
    // round(14.25) = 14.
    if (bottom - top < round(20 * 0.95 * scale) * boxes) {
        key.BoxHeight = std::max(1, round((bottom - top) * 0.95 / boxes / scale));
        reduced = true;
    }
    key.Step = round(key.BoxHeight * scale);
    key.Width = round(20 * scale);
    key.Left = right + round(20 * scale);
    key.LabelX = key.Left + key.Width + round(10 * scale);
    for (int32_t m = 0; m < boxes; ++m) key.BoxTops.push_back(top + m * key.Step);
    // Boundary m is the top edge of box m. With N = 18 the reduced key labels only m = 19, 10 and
    // 1.
    for (int32_t m = l.N + 1; m >= 1; --m) {
        if (reduced && m != 1 && m != l.N + 1 && m != (l.N + 2) / 2) continue;
        Extended value = l.Last - (l.N + 1 - m) * l.Step;
        // A level that is zero but for rounding (1.2 less twelve steps of 0.1) reads 0.
        if (std::fabs(value) < std::fabs(l.Step) * 1E-9L) value = 0;
        key.Labels.push_back({top + m * key.Step, value});
    }
    return key;
}

}  // namespace qel::plots
