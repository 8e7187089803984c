// Property-plot data of the fluids described by a Helmholtz equation: the diagram
// limits, default isoline values, the saturation dome and single isolines. Every
// point is a state of the flash solver read from its cache, so all values are in the
// user's units and basis; temperatures and pressures worked out here are in K and kPa
// and are converted before they are handed to the solver.
#include <algorithm>
#include <cmath>
#include <vector>
#include "core/base/NumericHelpers.h"
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/units/PropertyUnits.h"
#include "properties/fluids/highaccuracy/FlashState.h"
#include "properties/fluids/PlotDataRequests.h"
#include "properties/fluids/highaccuracy/HighAccuracyFluid.h"

namespace qel {

namespace {

// Abscissa and ordinate kinds of a diagram (tens digit of the request).
struct TAxes {
    int32_t x, y;
};
TAxes AxesOf(int type) {
    switch (type) {
    case 1: return {piEntropy, piTemperature};
    case 3: return {piVolume, piPressure};
    case 4: return {piEnthalpy, piPressure};
    case 6: return {piEntropy, piEnthalpy};
    case 7: return {piEnthalpy, piTemperature};
    default: return {piVolume, piTemperature};  // 2, and 99 (a T-v isentrope)
    }
}

bool IsKnownRequest(int32_t code) {
    switch (code) {
    case 1: case 10: case 20: case 70: case 30: case 40: case 60: case 15: case 25: case 35: case 45:
    case 11: case 61: case 12: case 62: case 21: case 71: case 22: case 72: case 31: case 41: case 32: case 42:
    case 13: case 63: case 73: case 23: case 33: case 43: case 16:
    case 14: case 24: case 34: case 44: case 64: case 74:
    case 26: case 36: case 46: case 76: case 99:
        return true;
    default: return false;
    }
}

// Round to the nearest integer, a half to the even neighbour.
Extended RoundHalfEven(Extended value) {
    const Extended lower = std::floor(value);
    const Extended diff = value - lower;
    if (diff > 0.5L) return lower + 1;
    if (diff < 0.5L) return lower;
    return std::fmod(lower, 2.0L) == 0 ? lower : lower + 1;
}

// The isentrope values: the first rounded and the others at a round step from it, the
// step made coarse enough not to vanish (it may still, past four decimals).
void RoundedSteps(TPlotValues& v, int n) {
    Extended scale = 1, step = 0;
    for (int k = 1; k <= 4; ++k) {
        scale = std::pow(10.0L, k);
        step = RoundHalfEven((v[n - 1] - v[0]) / n * scale) / scale;
        if (step != 0) break;
    }
    v[0] = RoundHalfEven(v[0] * scale) / scale;
    for (int i = 1; i < n; ++i) v[i] = v[i - 1] + step;
}

class TPlotter {
public:
    TPlotter(THighAccuracyFluid& fluid, TAxes axes, std::vector<Extended>& xs, std::vector<Extended>& ys)
        : fluid_(fluid), axes_(axes), xs_(xs), ys_(ys) {}

    // A value in the models' units (K, kPa) in the user's, and back.
    static Extended ToUser(TQuantityCode code, Extended si) {
        ConvertPropertyUnits = 1;
        ConvertOutputFromSI(code, si);
        return si;
    }
    static Extended FromUser(TQuantityCode code, Extended user) {
        ConvertPropertyUnits = 1;
        ConvertInputToSI(code, user);
        return user;
    }
    static Extended UserT(Extended kelvin) { return ToUser(qcTemperature, kelvin); }
    static Extended UserP(Extended kPa) { return ToUser(qcPressure, kPa); }
    static Extended Kelvin(Extended user) { return FromUser(qcTemperature, user); }
    static Extended KPa(Extended user) { return FromUser(qcPressure, user); }

    // One state from two inputs in the user's units; the error code it left.
    int32_t Flash(int32_t k1, Extended v1, int32_t k2, Extended v2) {
        ErrorCode = 0;
        PollEscapeKey();
        int32_t wanted = piTemperature;
        while (wanted == k1 || wanted == k2) ++wanted;
        FlashState(fluid_, 2, wanted, k1, k2, v1, v2);
        return ErrorCode;
    }
    // States of a temperature (K) or a pressure (kPa) with a second input.
    int32_t AtT(Extended kelvin, int32_t k2, Extended v2) { return Flash(piTemperature, UserT(kelvin), k2, v2); }
    int32_t AtP(Extended kPa, int32_t k2, Extended v2) { return Flash(piPressure, UserP(kPa), k2, v2); }

    static Extended Get(int32_t kind) { return FlashStateCache[kind]; }

    // The diagram's limits (K, kPa): the critical point, the plot's temperature range
    // and the saturation pressure at its low end.
    void SetLimits() {
        Tc = fluid_.TCritical;
        Pc = fluid_.PCritical;
        Tl = fluid_.PlotTMin;
        Th = fluid_.PlotTMax;
        P0 = fluid_.SatPressure(Tl);
        lnP0 = std::log(P0);
        lnPc = std::log(Pc);
    }
    Extended Tc = 0, Pc = 0, Tl = 0, Th = 0, P0 = 0, lnP0 = 0, lnPc = 0;

    // The temperature a/m of the way from the low end to Tc.
    Extended GridT(Extended a, Extended m) const { return Tl + a / m * (Tc - Tl); }
    // The value a fraction f of the way from a to b in log.
    static Extended LogBetween(Extended f, Extended a, Extended b) {
        return std::exp(std::log(a) + f * (std::log(b) - std::log(a)));
    }
    THighAccuracyFluid& Fluid() const { return fluid_; }

    // Stores the cached state unless its flash failed: a failed flash leaves the
    // failure value in every entry of the cache, which would be a point far off the
    // diagram. With strict set a warning counts as a failure too.
    bool Keep(int32_t error, bool strict = false) {
        if (strict ? error != 0 : error > 0) return false;
        xs_.push_back(Get(axes_.x));
        ys_.push_back(Get(axes_.y));
        return true;
    }

private:
    THighAccuracyFluid& fluid_;
    TAxes axes_;
    std::vector<Extended>& xs_;
    std::vector<Extended>& ys_;
};

// Clears the range-test bypass however the request ends.
class TSkipRangeScope {
public:
    explicit TSkipRangeScope(THighAccuracyFluid& fluid) : fluid_(fluid) { fluid_.SkipRangeCheck = true; }
    ~TSkipRangeScope() { fluid_.SkipRangeCheck = false; }
    TSkipRangeScope(const TSkipRangeScope&) = delete;
    TSkipRangeScope& operator=(const TSkipRangeScope&) = delete;

private:
    THighAccuracyFluid& fluid_;
};

using P = TPlotter;
// A warning counts as a failure for the points of these lines.
constexpr bool Strict = true;

// Request 1: the diagram's marker and the critical point in the user's units.
void DiagramData(TPlotter& p, int32_t& n, TPlotValues& values) {
    n = 4;
    values[0] = 18;
    values[1] = p.Fluid().TCrit();
    values[2] = p.Fluid().PCrit();
    values[3] = p.Fluid().VCrit();
}

// Default isobars of T-s, T-v and T-h: saturation pressures in the middle of four
// temperature bands below Tc.
void DefaultIsobars(TPlotter& p, int32_t& n, TPlotValues& values) {
    n = 4;
    for (int i = 1; i <= 4; ++i)
        values[i - 1] = P::UserP(p.Fluid().SatPressure(p.Tc - (i - 0.5L) * (p.Tc - p.Tl) / 4));
}

// Default isotherms of P-v and P-h: the values come in as fractions of the logarithmic
// pressure span down from Pc and go out as the saturation temperatures there.
void DefaultIsotherms(TPlotter& p, int32_t& n, TPlotValues& values) {
    n = 4;
    for (int i = 0; i < 4; ++i)
        values[i] = P::UserT(p.Fluid().SatTemperature(std::exp(p.lnPc - values[i] * (p.lnPc - p.lnP0))));
}

// Default isobars of h-s: six from 0.9 Pc down to 5 kPa, or the low end's pressure
// when that is lower, evenly spaced in log P.
void DefaultHsIsobars(TPlotter& p, int32_t& n, TPlotValues& values) {
    n = 6;
    const Extended high = 0.9L * p.Pc, low = std::min<Extended>(5, p.P0);
    values[0] = P::UserP(high);
    values[5] = P::UserP(low);
    for (int i = 2; i <= 5; ++i) values[i - 1] = P::UserP(P::LogBetween((i - 1) / 5.0L, high, low));
}

// Default isochores of T-s: six volumes in log steps from the liquid's to the vapour's
// at the low end.
void DefaultIsochores(TPlotter& p, int32_t& n, TPlotValues& values) {
    n = 6;
    p.AtT(p.Tl, piQuality, 0);
    values[0] = P::Get(piVolume);
    p.AtT(p.Tl, piQuality, 1);
    values[5] = P::Get(piVolume);
    for (int i = 1; i <= 5; ++i)
        values[i - 1] = std::exp(std::log(values[0]) + i / 6.0L * (std::log(values[5]) - std::log(values[0])));
}

// Default isentropes of T-v: from the wet vapour at half Pc to the gas at Tc.
void DefaultTvIsentropes(TPlotter& p, int32_t& n, TPlotValues& values) {
    n = 4;
    p.AtP(0.5L * p.Pc, piQuality, 0.9L);
    values[0] = P::Get(piEntropy);
    p.Flash(piTemperature, P::UserT(p.Tc), piPressure, P::UserP(0.5L * p.Pc));
    values[3] = P::Get(piEntropy);
    RoundedSteps(values, 4);
}

// Default isentropes of P-v: from the vapour at 0.95 Pc to a superheated gas at the low
// end's pressure.
void DefaultPvIsentropes(TPlotter& p, int32_t& n, TPlotValues& values) {
    n = 4;
    p.AtP(0.95L * p.Pc, piQuality, 1);
    values[0] = P::Get(piEntropy);
    p.AtP(p.P0, piQuality, 1);
    const Extended v = P::Get(piVolume);
    p.AtP(p.P0, piVolume, 1.4L * v);
    values[3] = P::Get(piEntropy);
    RoundedSteps(values, 4);
}

// Default isentropes of P-h: the vapour's entropies at five pressures, moved into the
// superheat when the vapour line's enthalpy falls with pressure.
void DefaultPhIsentropes(TPlotter& p, int32_t& n, TPlotValues& values) {
    n = 5;
    Extended Pi[5], h[5];
    for (int i = 0; i < 5; ++i) {
        Pi[i] = p.Pc * std::pow(p.P0 / p.Pc, (i + 0.5L) / 5);
        p.AtP(Pi[i], piQuality, 1);
        values[i] = P::Get(piEntropy);
        h[i] = P::Get(piEnthalpy);
    }
    if (h[4] < h[0])
        for (int i = 1; i < 5; ++i) {
            p.AtP(Pi[i], piEnthalpy, h[0] + i * (h[0] - h[4]) / 5);
            values[i] = P::Get(piEntropy);
        }
    RoundedSteps(values, 5);
}

// The liquid line by temperature (T-s from the low end, h-s from halfway), closing in on
// Tc in shrinking steps.
void LiquidLineByTemperature(TPlotter& p, const TPlotLine& line) {
    const bool fromLowEnd = line.Diagram == 1;
    const Extended m = (p.Tl + p.Tc) / 2;
    Extended Tk = 0;
    for (int i = 1; i <= 22; ++i) {
        Tk = fromLowEnd ? p.GridT(i - 1, 22) : m + i / 27.0L * (p.Tc - m);
        p.Keep(p.AtT(Tk, piQuality, 0));
    }
    for (const Extended f : {0.5L, 0.75L, 0.9L, 0.98L}) p.Keep(p.AtT(Tk + f * (p.Tc - Tk), piQuality, 0));
    p.Keep(p.AtT(p.Tc - 1E-6L, piQuality, 0));
}

// The vapour line by temperature (T-s, h-s), down from just below Tc.
void VapourLineByTemperature(TPlotter& p, const TPlotLine&) {
    p.Keep(p.AtT(p.Tc - 1E-6L, piQuality, 0));
    p.Keep(p.AtT(p.Tl + 0.998L * (p.Tc - p.Tl), piQuality, 1));
    p.Keep(p.AtT(p.Tl + 0.99L * (p.Tc - p.Tl), piQuality, 1));
    for (int i = 4; i <= 24; ++i) p.Keep(p.AtT(p.GridT(23 - i, 20), piQuality, 1));
}

// The liquid line of T-v and T-h, its last points closing in on Tc quadratically.
void TvLiquidLine(TPlotter& p, const TPlotLine&) {
    for (int i = 1; i <= 12; ++i) p.Keep(p.AtT(p.GridT(i - 1, 12), piQuality, 0));
    const Extended T12 = p.GridT(11, 12);
    for (int i = 13; i <= 15; ++i)
        p.Keep(p.AtT(p.Tc - (p.Tc - T12) * (i - 15) * (i - 15) / 9 - 1E-6L, piQuality, 0));
}

// The vapour line of T-v and T-h, from the critical point down.
void TvVapourLine(TPlotter& p, const TPlotLine&) {
    const Extended T18 = p.GridT(17, 18);
    for (int i = 1; i <= 3; ++i)
        p.Keep(p.AtT(p.Tc - (p.Tc - T18) * (i - 1) / 3 - 1E-6L, piQuality, i == 1 ? 0 : 1));
    for (int i = 1; i <= 18; ++i) p.Keep(p.AtT(p.GridT(18 - i, 18), piQuality, 1));
}

// The liquid line by pressure (P-v, P-h), its last points closing in on Pc
// quadratically.
void LiquidLineByPressure(TPlotter& p, const TPlotLine&) {
    const Extended P10 = p.P0 * std::pow(p.Pc / p.P0, 9 / 10.0L);
    for (int i = 1; i <= 10; ++i) p.Keep(p.AtP(p.P0 * std::pow(p.Pc / p.P0, (i - 1) / 10.0L), piQuality, 0));
    for (int i = 11; i <= 14; ++i) p.Keep(p.AtP((p.Pc - 1E-6L) - (p.Pc - P10) * (i - 14) * (i - 14) / 16, piQuality, 0));
}

// The vapour line by pressure (P-v, P-h), from the critical point down.
void VapourLineByPressure(TPlotter& p, const TPlotLine&) {
    const Extended P24 = p.P0 * std::pow(p.Pc / p.P0, 23 / 24.0L);
    for (int i = 1; i <= 4; ++i)
        p.Keep(p.AtP((p.Pc - 1E-6L) - (p.Pc - P24) * (i - 1) * (i - 1) / 16, piQuality, i == 1 ? 0 : 1));
    for (int i = 1; i <= 24; ++i) p.Keep(p.AtP(p.P0 * std::pow(p.Pc / p.P0, (24 - i) / 24.0L), piQuality, 1));
}

// An isobar at or below Pc from its saturated ends up through the superheat by entropy
// to the diagram's top temperature (y: the pressure in the user's units).
void SaturatedIsobar(TPlotter& p, Extended y) {
    p.Keep(p.Flash(piPressure, y, piQuality, 0));
    // Without the saturated vapour the line has no start.
    if (!p.Keep(p.Flash(piPressure, y, piQuality, 1))) return;
    const Extended sV = P::Get(piEntropy);
    p.Flash(piTemperature, P::UserT(p.Th), piPressure, y);
    const Extended sH = P::Get(piEntropy);
    for (int i = 3; i <= 22; ++i) p.Keep(p.Flash(piPressure, y, piEntropy, sV + (i - 2) * (sH - sV) / 20));
}

// An isobar by entropy down from the diagram's top temperature, past the liquid (above
// Pc, at a temperature off the dome) or the wet state of quality 0.4.
void IsobarFromHotEnd(TPlotter& p, Extended y) {
    if (P::KPa(y) > p.Pc) {
        Extended TL = p.Th - 0.05L * (p.Th - p.Tl);
        if (TL > p.Tc) TL = p.Tc - 0.35L * (p.Tc - p.Tl);
        p.AtT(TL, piQuality, 0);
    } else {
        p.Flash(piPressure, y, piQuality, 0.4L);
    }
    const Extended sL = P::Get(piEntropy);
    p.Flash(piTemperature, P::UserT(p.Th), piPressure, y);
    const Extended sH = P::Get(piEntropy);
    for (int i = 1; i <= 22; ++i)
        p.Keep(p.Flash(piPressure, y, piEntropy, sH + 1.001L * (sL - sH) * (i - 1) / 21), Strict);
}

// An isobar of T-s, h-s or T-h: h-s always from the hot end.
void Isobar(TPlotter& p, const TPlotLine& line) {
    if (P::KPa(line.Value) <= p.Pc && line.Diagram != 6)
        SaturatedIsobar(p, line.Value);
    else
        IsobarFromHotEnd(p, line.Value);
}

// A T-v isobar by volume: from its saturated ends up to the top temperature, or above
// Pc down from the top past the liquid near Tc.
void TvIsobar(TPlotter& p, const TPlotLine& line) {
    const Extended y = line.Value;
    const Extended Huser = P::UserT(p.Th);
    if (P::KPa(y) <= p.Pc) {
        p.Keep(p.Flash(piPressure, y, piQuality, 0));
        if (!p.Keep(p.Flash(piPressure, y, piQuality, 1))) return;
        const Extended vV = P::Get(piVolume);
        p.Flash(piTemperature, Huser, piPressure, y);
        const Extended vH = P::Get(piVolume);
        for (int i = 3; i <= 12; ++i) p.Keep(p.Flash(piPressure, y, piVolume, vV + (i - 2) * (vH - vV) / 10));
    } else {
        p.AtT(p.Tc - 0.05L * (p.Tc - p.Tl), piQuality, 0);
        const Extended vA = P::Get(piVolume);
        p.Flash(piTemperature, Huser, piPressure, y);
        const Extended vH = P::Get(piVolume);
        for (int i = 1; i <= 12; ++i)
            p.Keep(p.Flash(piPressure, y, piVolume, vH + 1.001L * (vA - vH) * (i - 1) / 11), Strict);
    }
}

// An isotherm at or below Tc (y in the user's units): the compressed liquid down from
// 5 Pc, both saturated ends, and the superheat down to the low end's pressure in m - 11
// steps.
void IsothermBelowTc(TPlotter& p, Extended y, int m) {
    if (p.Flash(piTemperature, y, piQuality, 0) > 0) return;  // no saturation pressure to start from
    const Extended Ps = P::KPa(P::Get(piPressure));
    for (int i = 1; i <= 8; ++i)
        p.Keep(p.Flash(piTemperature, y, piPressure, P::UserP(P::LogBetween((i - 1) / 8.0L, 5 * p.Pc, Ps))));
    p.Keep(p.Flash(piTemperature, y, piQuality, 0));
    p.Keep(p.Flash(piTemperature, y, piQuality, 1));
    p.Keep(p.Flash(piTemperature, y, piPressure, P::UserP(P::LogBetween(0.3L / (m - 11), Ps, p.P0))));
    for (int i = 12; i <= m; ++i)
        p.Keep(p.Flash(piTemperature, y, piPressure,
                       P::UserP(P::LogBetween(static_cast<Extended>(i - 11) / (m - 11), Ps, p.P0))));
}

// A P-v isotherm above Tc, by the vapour line's volumes in log steps.
void PvIsothermAboveTc(TPlotter& p, Extended y) {
    p.AtP(p.Pc - 10, piQuality, 1);
    const Extended vA = P::Get(piVolume);
    p.AtP(p.P0, piQuality, 1);
    const Extended vB = P::Get(piVolume);
    for (int i = 1; i <= 19; ++i)
        p.Keep(p.Flash(piTemperature, y, piVolume, std::exp(std::log(vB) + (19 - i) / 18.0L * (std::log(vA) - std::log(vB)))),
               Strict);
}

// A P-h isotherm above Tc, from 5 Pc down to the low end's pressure.
void PhIsothermAboveTc(TPlotter& p, Extended y) {
    for (int i = 1; i <= 36; ++i)
        p.Keep(p.Flash(piTemperature, y, piPressure, P::UserP(P::LogBetween(i / 36.0L, 5 * p.Pc, p.P0))), Strict);
}

// An isotherm of P-v or P-h (y in the user's units).
void Isotherm(TPlotter& p, const TPlotLine& line) {
    const Extended y = line.Value;
    const bool pv = line.Diagram == 3;
    if (P::Kelvin(y) <= p.Tc)
        IsothermBelowTc(p, y, pv ? 19 : 20);
    else if (pv)
        PvIsothermAboveTc(p, y);
    else
        PhIsothermAboveTc(p, y);
}

// A T-s isochore from the top temperature down, through its saturated vapour when the
// volume has one.
void Isochore(TPlotter& p, const TPlotLine& line) {
    const Extended y = line.Value;
    if (p.Flash(piVolume, y, piQuality, 1) == 0) {
        const Extended Tsat = P::Kelvin(P::Get(piTemperature));
        for (int i = 1; i <= 12; ++i) p.Keep(p.AtT(p.Th + (i - 1) / 11.0L * (Tsat - p.Th), piVolume, y), Strict);
        for (int i = 1; i <= 12; ++i) p.Keep(p.AtT(Tsat + i / 12.0L * (p.Tl - Tsat), piVolume, y), Strict);
    } else {
        for (int i = 1; i <= 24; ++i) p.Keep(p.AtT(p.Th + i / 24.0L * (p.Tl - p.Th), piVolume, y), Strict);
    }
}

// A line of constant quality by temperature (T-s, T-v), the states below Tc.
void QualityLineByTemperature(TPlotter& p, const TPlotLine& line) {
    for (int i = 0; i <= 21; ++i) p.Keep(p.AtT(p.Th + i / 21.0L * (p.Tl - p.Th), piQuality, line.Value), Strict);
}

// A line of constant quality by pressure (P-v, P-h, h-s, T-h), from 0.9 Pc down.
void QualityLineByPressure(TPlotter& p, const TPlotLine& line) {
    for (int i = 0; i <= 21; ++i)
        p.Keep(p.AtP(P::LogBetween(i / 21.0L, 0.9L * p.Pc, p.P0), piQuality, line.Value), Strict);
}

// An isentrope by pressure from 4 Pc down, the points above the top temperature left out.
void Isentrope(TPlotter& p, const TPlotLine& line) {
    for (int i = 0; i <= 21; ++i) {
        const int32_t error = p.AtP(P::LogBetween(i / 21.0L, 4 * p.Pc, p.P0), piEntropy, line.Value);
        if (error == 0 && P::Kelvin(P::Get(piTemperature)) <= p.Th) p.Keep(error);
    }
}

// An isentrope by temperature, from 2 Tc down to the low end (request 99, the T-v
// isentrope only this family draws).
void IsentropeByTemperature(TPlotter& p, Extended s) {
    for (int i = 0; i <= 21; ++i) p.Keep(p.AtT(2 * p.Tc + i / 21.0L * (p.Tl - 2 * p.Tc), piEntropy, s), Strict);
}

}  // namespace

void THighAccuracyFluid::PlotData(int32_t request, int32_t& n, TPlotValues& values, int32_t& count,
                                  std::vector<Extended>& xs, std::vector<Extended>& ys) {
    if (!IsKnownRequest(request)) return;
    TSkipRangeScope skip(*this);
    Checking = 0;
    ConvertPropertyUnits = 1;
    const int kind = request % 10;
    const bool valueRequest = request == 1 || kind == 0 || kind == 5;
    xs.clear();
    ys.clear();
    TPlotter p(*this, AxesOf(request / 10), xs, ys);
    p.SetLimits();
    const Extended y = n >= 1 && n <= 10 ? values[n - 1] : 0;
    if (request == 99)
        IsentropeByTemperature(p, y);
    else
        AnswerPlotRequest(p, request, n, values, y);
    if (!valueRequest) count = static_cast<int32_t>(xs.size());
}

}  // namespace qel
