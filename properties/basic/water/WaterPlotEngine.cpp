/*
 * Turns a plot request code into the points of one curve or into a few default isoline values.
 * WaterModelPlotData splits the code into diagram and curve kind, converts a wanted isoline value
 * to the model's units and passes it to the matching curve routine. The routines choose input
 * pairs and collect the solved states in a TLineBuilder, which drops points that fail. Curve
 * points stay in model units until the end, when both coordinates are converted for the user.
 * SolvePlotPoint clears the shared ErrorCode around each solve, so one failed point cannot spoil
 * the next.
 */
#include "properties/basic/water/WaterPlotEngine.h"

#include <cmath>
#include "core/errors/ErrorState.h"

namespace qel {

namespace {

int32_t AbscissaKind(int32_t diagram) {
    switch (diagram) {
        case PlotTS: return piEntropy;
        case PlotTV: return piVolume;
        case PlotPV: return piVolume;
        case PlotPH: return piEnthalpy;
        default: return piEntropy;
    }
}
int32_t OrdinateKind(int32_t diagram) {
    switch (diagram) {
        case PlotTS:
        case PlotTV: return piTemperature;
        case PlotPV:
        case PlotPH: return piPressure;
        default: return piEnthalpy;
    }
}

// value of point k of n spaced evenly (linear) or logarithmically from a to b.
Extended Even(Extended a, Extended b, int32_t k, int32_t intervals) { return a + k * (b - a) / intervals; }
// Both ends must be positive, and a may be the larger one. k is not an integer because some
// callers start a fraction of a step inside the range. From 1 to 100 with k = 1 of 2 intervals the
// result is 10.
Extended Logarithmic(Extended a, Extended b, Extended k, Extended intervals) {
    return std::exp(std::log(a) + k * (std::log(b) - std::log(a)) / intervals);
}

Extended Tenths(Extended x) { return std::round(x * 10) / 10; }

// Keeps a reference to the model, so the model must outlive the builder. The points are in model
// units and in drawing order.
class TLineBuilder {
public:
    TLineBuilder(const TWaterPlotModel& model, int32_t diagram) : model_(model), diagram_(diagram) {}
    // Adds the state of two inputs; a point that fails is left out.
    bool Add(int32_t kind1, Extended value1, int32_t kind2, Extended value2, TFluidState* out = nullptr) {
        TFluidState st;
        if (!SolvePlotPoint(model_, kind1, value1, kind2, value2, st)) return false;
        points.push_back(PlotPointOf(diagram_, st));
        // Written on success only; after a failure the caller's state is untouched.
        if (out) *out = st;
        return true;
    }
    std::vector<TPlotPoint> points;

private:
    const TWaterPlotModel& model_;
    int32_t diagram_;
};

// The value of one property of a state, or fallback when it cannot be solved.
Extended StateValue(const TWaterPlotModel& m, int32_t k1, Extended v1, int32_t k2, Extended v2, int32_t wanted,
                    Extended fallback) {
    TFluidState st;
    return SolvePlotPoint(m, k1, v1, k2, v2, st) ? ValueOfKind(st, wanted) : fallback;
}

// Upper end of isobars and constant-volume lines, 80% of the model's temperature range above
// critical. With TLow 40 and TCrit 700 it is 1228.
Extended TopTemperature(const TWaterPlotModel& m) { return m.TCrit + 0.8L * (m.TCrit - m.TLow); }

// Isobar on T-s, T-v (kind s or v along the abscissa) or h-s.
void Isobar(const TWaterPlotModel& m, int32_t diagram, Extended p, TLineBuilder& line) {
    const int32_t along = diagram == PlotTV ? piVolume : piEntropy;
    const int32_t total = diagram == PlotTV ? m.IsobarPointsTV : m.IsobarPoints;
    const Extended top = StateValue(m, piTemperature, TopTemperature(m), piPressure, p, along, 0);
    const Extended nearCritical = m.TCrit - 0.05L * (m.TCrit - m.TLow);
    // Below the critical pressure an isobar on T-s or T-v crosses the dome on a level line, so its
    // two saturation points are enough there. The remaining total - 2 points cover the superheated
    // part.
    if (diagram != PlotHS && p < m.PCrit) {
        TFluidState vapour;
        line.Add(piPressure, p, piQuality, 0);
        // Without the saturated vapour state there is no start value for the superheated part, so
        // the line ends here.
        if (!line.Add(piPressure, p, piQuality, 1, &vapour)) return;
        const Extended start = ValueOfKind(vapour, along);
        const int32_t rest = total - 2;
        for (int32_t k = 0; k < rest; ++k) line.Add(along, Even(start, top, k, rest - 1), piPressure, p);
        return;
    }
    // On h-s, or at and above the critical pressure, the line is one even sweep. It starts in the
    // wet region at the model's start quality, or at the saturated liquid 5% of the temperature
    // range below critical.
    Extended start;
    if (p < m.PCrit) start = StateValue(m, piPressure, p, piQuality, m.HsIsobarStartQuality, along, 0);
    else start = StateValue(m, piTemperature, nearCritical, piQuality, 0, along, 0);
    // The extra 0.1% carries the last point slightly past the top temperature.
    const Extended span = 1.001L * (top - start);
    for (int32_t k = 0; k < total; ++k) line.Add(along, start + k * span / (total - 1), piPressure, p);
}

// Isotherm on P-v or P-h.
void Isotherm(const TWaterPlotModel& m, int32_t diagram, Extended t, TLineBuilder& line) {
    if (t < m.TCrit) {
        // The fallback 0 marks a failed saturation solve, and then no line is drawn.
        const Extended pSat = StateValue(m, piTemperature, t, piQuality, 0, piPressure, 0);
        if (pSat <= 0) return;
        // k ends at 7 of 8, so the liquid part stops short of pSat. At saturation itself T and P
        // do not fix a state, and the fast model refuses the pair; the two quality points below
        // supply it instead.
        for (int32_t k = 0; k < 8; ++k) {
            const Extended p = diagram == PlotPV ? Even(m.IsothermStartPV, pSat, k, 8)
                                                 : Logarithmic(m.IsothermStartPH, pSat, k, 8);
            line.Add(piTemperature, t, piPressure, p);
        }
        line.Add(piTemperature, t, piQuality, 0);
        line.Add(piTemperature, t, piQuality, 1);
        for (int32_t k = 1; k <= 9; ++k) {
            // The first pressure lies 0.3 of a step below pSat, again to avoid saturation, and k =
            // 9 gives 8.3/8.3, exactly PLow.
            line.Add(piTemperature, t, piPressure, Logarithmic(pSat, m.PLow, k - 0.7L, 8.3L));
        }
        return;
    }
    // On P-v a gas isotherm is stepped by volume, from the saturated liquid at PCrit to the
    // saturated vapour at PLow. If either end cannot be solved, a multiple of VCrit stands in.
    if (diagram == PlotPV) {
        const Extended vLow = StateValue(m, piPressure, m.PCrit, piQuality, 0, piVolume, m.VCrit);
        const Extended vHigh = StateValue(m, piPressure, m.PLow, piQuality, 1, piVolume, 100 * m.VCrit);
        for (int32_t k = 0; k < 19; ++k) line.Add(piTemperature, t, piVolume, Logarithmic(vLow, vHigh, k, 18));
        return;
    }
    for (int32_t k = 0; k < 19; ++k) line.Add(piTemperature, t, piPressure, Even(m.IsothermStartPHAbove, m.PLow, k, 18));
}

void QualityLine(const TWaterPlotModel& m, int32_t diagram, Extended x, TLineBuilder& line) {
    for (int32_t k = 0; k < 22; ++k) {
        if (diagram == PlotTS || diagram == PlotTV) {
            line.Add(piTemperature, Even(m.QualityLineTop, m.TLow, k, 21), piQuality, x);
        } else if (diagram == PlotHS) {
            line.Add(piPressure, Logarithmic(m.HsQualityHigh, m.HsQualityLow, k, 21), piQuality, x);
        } else {
            // P-v and P-h start at 90% of the pressure range, below the critical pressure, above
            // which no wet state exists. With PLow 1 and PCrit 3001 that is 2701.
            line.Add(piPressure, Logarithmic(m.PLow + 0.9L * (m.PCrit - m.PLow), m.PLow, k, 21), piQuality, x);
        }
    }
}

void SecondFamily(const TWaterPlotModel& m, int32_t diagram, Extended value, TLineBuilder& line) {
    if (diagram == PlotTS) {
        // Constant volume: from the top down to where v is saturated vapour, then on.
        const Extended top = TopTemperature(m);
        const Extended tSat = StateValue(m, piVolume, value, piQuality, 1, piTemperature, m.TCrit);
        for (int32_t k = 0; k < 12; ++k) line.Add(piVolume, value, piTemperature, Even(top, tSat, k, 11));
        // Starts at k = 1 because the loop above already ended on tSat.
        for (int32_t k = 1; k <= 12; ++k) line.Add(piVolume, value, piTemperature, Even(tSat, m.TLow, k, 12));
        return;
    }
    if (diagram == PlotTV && m.TvEntropyLineFrom > 0) {
        for (int32_t k = 0; k < 22; ++k)
            line.Add(piEntropy, value, piTemperature, Even(m.TvEntropyLineFrom, m.TvEntropyLineTo, k, 21));
        return;
    }
    // The P-h isotherm's start pressure serves constant entropy on every diagram that gets here.
    for (int32_t k = 0; k < 22; ++k)
        line.Add(piEntropy, value, piPressure, Logarithmic(m.IsothermStartPH, m.PLow, k, 21));
}

// Entropies from low to high, rounded to tenths in the user's units.
void RoundedEntropies(const TWaterPlotModel& m, Extended low, Extended high, int32_t count, bool convertLow,
                      TPlotValues& values) {
    if (convertLow) m.ToUser(piEntropy, low);
    m.ToUser(piEntropy, high);
    // Dividing by count, not count - 1, leaves the last value about a step below high. If the unit
    // factor were 1, 1.195 to 1.553 with four values would give 1.2, 1.3, 1.4 and 1.5.
    const Extended first = Tenths(low);
    Extended step = Tenths((high - first) / count);
    // A step under 0.05 rounds to zero and would make all values equal, so the unrounded step is
    // used.
    if (step == 0) step = (high - first) / count;
    for (int32_t k = 0; k < count; ++k) values[k] = first + k * step;
}

void Defaults(const TWaterPlotModel& m, int32_t diagram, bool second, int32_t& n, TPlotValues& values) {
    if (!second) {
        n = 4;
        for (int32_t k = 0; k < 4; ++k) {
            // On entry values holds fractions of the range measured down from the critical point:
            // 0 is critical, 1 the lower limit. Each is replaced by an isoline value in user
            // units.
            const Extended f = values[k];
            Extended value;
            if (diagram == PlotTS || diagram == PlotTV) {
                value = StateValue(m, piTemperature, m.TCrit - f * (m.TCrit - m.TLow), piQuality, 0, piPressure, 0);
                m.ToUser(piPressure, value);
            } else if (diagram == PlotHS) {
                // The fraction is not used on h-s. From 2880 to 0.1 the four pressures are 2880,
                // about 94, about 3.07 and 0.1.
                value = Logarithmic(m.HsDefaultHigh, m.HsDefaultLow, k, 3);
                m.ToUser(piPressure, value);
            } else {
                const Extended p = std::exp(std::log(m.PCrit) - f * (std::log(m.PCrit) - std::log(m.PLow)));
                value = StateValue(m, piPressure, p, piQuality, 0, piTemperature, 0);
                m.ToUser(piTemperature, value);
            }
            values[k] = value;
        }
        return;
    }
    switch (diagram) {
        case PlotTS: {
            n = 6;
            const Extended low = StateValue(m, piTemperature, m.TLow, piQuality, m.TsVolumeQuality, piVolume, 0);
            const Extended high = StateValue(m, piTemperature, m.TLow, piQuality, 1, piVolume, 0);
            for (int32_t k = 0; k < 6; ++k) {
                values[k] = Logarithmic(low, high, k, 5);
                m.ToUser(piVolume, values[k]);
            }
            break;
        }
        case PlotTV: n = 4; RoundedEntropies(m, m.TvEntropyLow, m.TvEntropyHigh, 4, true, values); break;
        case PlotPV: n = 4; RoundedEntropies(m, m.PvEntropyLow, m.PvEntropyHigh, 4, true, values); break;
        case PlotPH: {
            n = 6;
            Extended first = 0, last = 0;
            // Only the first and last of six logarithmic pressure bands are solved, at their
            // middles (k - 0.5). Saturated vapour has the lower entropy at the higher pressure, so
            // k = 1 gives the low end.
            for (int32_t k : {1, 6}) {
                const Extended p = Logarithmic(m.PCrit, m.PLow, k - 0.5L, 6);
                (k == 1 ? first : last) = StateValue(m, piPressure, p, piQuality, 1, piEntropy, 0);
            }
            RoundedEntropies(m, first, last, 6, true, values);
            break;
        }
        // h-s has no second family: n is set but values stay as they came.
        default: n = 4; break;
    }
}

}  // namespace

TPlotPoint PlotPointOf(int32_t diagram, const TFluidState& state) {
    return TPlotPoint{ValueOfKind(state, AbscissaKind(diagram)), ValueOfKind(state, OrdinateKind(diagram))};
}

bool SolvePlotPoint(const TWaterPlotModel& model, int32_t kind1, Extended value1, int32_t kind2, Extended value2,
                    TFluidState& state) {
    // An error left from earlier would make the solver fail at once. The caller's own code is lost
    // here, so it must be set aside beforehand, as WaterModelPlotData does.
    ErrorCode = 0;
    const bool ok = model.Solve(kind1, value1, kind2, value2, state) && ErrorCode <= 0;
    ErrorCode = 0;
    return ok;
}

// The code is ten times the diagram tag plus the curve kind, so 34 asks for a quality line on P-v;
// code 1 alone asks for the diagram limits. n is the one-based index of the isoline value on
// input, and the number of values when limits or defaults are returned.
void WaterModelPlotData(const TWaterPlotModel& model, int32_t code, int32_t& n, TPlotValues& values, int32_t& count,
                        std::vector<Extended>& xs, std::vector<Extended>& ys) {
    // The line's own failures only shorten it: the error state is the caller's.
    const TErrorStateAside aside;
    count = 0;
    xs.clear();
    ys.clear();
    if (code == 1) {
        n = 4;
        values[0] = 18;
        values[1] = model.TCrit;
        values[2] = model.PCrit;
        values[3] = model.VCrit;
        model.ToUser(piTemperature, values[1]);
        model.ToUser(piPressure, values[2]);
        model.ToUser(piVolume, values[3]);
        return;
    }
    const int32_t diagram = code / 10;
    const int32_t kind = code % 10;
    if (diagram != PlotTS && diagram != PlotTV && diagram != PlotPV && diagram != PlotPH && diagram != PlotHS) return;
    TLineBuilder line(model, diagram);
    // The isoline value of kind 3, 4 and 6 in the model's units.
    auto lineValue = [&](int32_t valueKind) {
        // An index outside 1 to 10 reads as 0 instead of reaching beyond the values.
        Extended v = (n >= 1 && n <= 10) ? values[n - 1] : 0;
        model.FromUser(valueKind, v);
        return v;
    };
    switch (kind) {
        case 0: Defaults(model, diagram, false, n, values); break;
        case 5: Defaults(model, diagram, true, n, values); break;
        case 1:
        case 2: model.Dome(model, diagram, kind == 1, line.points); break;
        case 3:
            if (diagram == PlotPV || diagram == PlotPH) Isotherm(model, diagram, lineValue(piTemperature), line);
            else Isobar(model, diagram, lineValue(piPressure), line);
            break;
        case 4: QualityLine(model, diagram, lineValue(piQuality), line); break;
        case 6:
            if (diagram != PlotHS)
                SecondFamily(model, diagram, lineValue(diagram == PlotTS ? piVolume : piEntropy), line);
            break;
        default: break;
    }
    const int32_t xKind = AbscissaKind(diagram), yKind = OrdinateKind(diagram);
    // Each point is a copy, so converting it in place leaves the builder's list alone. Requests
    // for defaults add no points and return count 0.
    for (TPlotPoint pt : line.points) {
        model.ToUser(xKind, pt.X);
        model.ToUser(yKind, pt.Y);
        xs.push_back(pt.X);
        ys.push_back(pt.Y);
    }
    count = static_cast<int32_t>(xs.size());
}

}  // namespace qel
