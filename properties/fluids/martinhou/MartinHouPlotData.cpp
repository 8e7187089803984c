// Property-plot data of the Martin-Hou fluids: default values of the families of
// lines, the saturation dome, isolines and lines of constant quality. Every point is a
// full state evaluation in the user's units; working values are in English units.
#include <cmath>
#include <vector>
#include "core/base/NumericHelpers.h"
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/settings/Settings.h"
#include "core/units/PropertyUnits.h"
#include "properties/basic/PropertyUnitsScope.h"
#include "properties/fluids/PlotDataRequests.h"
#include "properties/fluids/kernel/martinhou/MartinHouEquation.h"
#include "properties/fluids/martinhou/MartinHouFluid.h"
#include "properties/fluids/martinhou/MartinHouStateEvaluation.h"

namespace qel {

namespace {

// The lines of constant v of a T-s diagram start at this multiple of Tc, the top of
// the chart; its isobars run up to it as well.
constexpr Extended IsochoreTop = 1.25L;
// A saturated point that keeps failing is given up after this many lower tries.
constexpr int MaxSaturatedRetries = 200;

// English-unit codes of the state kinds (quality has none).
int32_t UnitCode(int32_t kind) { return kind == piQuality ? 7 : kind; }

// Abscissa and ordinate kinds of a diagram type.
struct TAxes {
    int32_t x, y;
};
TAxes AxesOf(int type) {
    switch (type) {
    case 1: return {piEntropy, piTemperature};
    case 2: return {piVolume, piTemperature};
    case 3: return {piVolume, piPressure};
    case 4: return {piEnthalpy, piPressure};
    default: return {piEntropy, piEnthalpy};
    }
}

Extended RoundTo(Extended value, Extended step) { return std::round(value / step) * step; }

// The rounded steps of the isentrope values: n values from Values[1] by a round step.
void RoundedSteps(TPlotValues& v, int n) {
    v[0] = RoundTo(v[0], 0.1L);
    Extended step = RoundTo((v[n - 1] - v[0]) / n, 0.1L);
    if (step == 0) step = RoundTo((v[n - 1] - v[0]) / n, 0.01L);
    for (int k = 1; k < n; ++k) v[k] = v[k - 1] + step;
}

class TPlotter {
public:
    TPlotter(TMartinHouFluid& fluid, martinhou::TMartinHouContext& k, bool blend, Extended molarWeight,
             std::vector<Extended>& xs, std::vector<Extended>& ys)
        : fluid_(fluid), k_(k), blend_(blend), M_(molarWeight), xs_(xs), ys_(ys) {}

    Extended Tc, Pc, vc, Tlow, Plow, lnPlow, lnPc;
    TAxes axes{piEntropy, piTemperature};

    Extended User(int32_t kind, Extended english) const {
        if (kind == piQuality) return english;
        ConvertOutputFromEnglish(UnitCode(kind), english, M_);
        return english;
    }
    Extended English(int32_t kind, Extended user) const {
        if (kind == piQuality) return user;
        // A value out of range is the state's to find, not the conversion's.
        const TErrorStateAside aside;
        ConvertInputToEnglish(UnitCode(kind), user, M_);
        return user;
    }

    // One state from two inputs in the user's units; true when it was found.
    bool Evaluate(int32_t k1, Extended u1, int32_t k2, Extended u2) {
        int32_t wanted = 1;
        while (wanted == k1 || wanted == k2) ++wanted;
        ErrorCode = 0;
        PollEscapeKey();
        if (AbortRequested) {
            ErrorCode = ErrCancelled;
            return false;
        }
        fluid_.InputKinds = {k1, k2, 0};
        fluid_.NumInputs = 2;
        EvaluateMartinHouState(false, blend_, 2, M_, wanted, k1, k2, u1, u2);
        return ErrorCode <= 0;
    }
    // The same from English values.
    bool EvaluateEnglish(int32_t k1, Extended e1, int32_t k2, Extended e2) {
        return Evaluate(k1, User(k1, e1), k2, User(k2, e2));
    }
    Extended Get(int32_t kind) const { return MartinHouState[kind]; }
    Extended GetEnglish(int32_t kind) const { return English(kind, MartinHouState[kind]); }

    void Store() {
        xs_.push_back(Get(axes.x));
        ys_.push_back(Get(axes.y));
    }
    void StoreUser(Extended x, Extended y) {
        xs_.push_back(x);
        ys_.push_back(y);
    }

    // A saturated point from (kind = T or P, x); a failing one is tried again 1 unit
    // (T) or 5 units (P) lower, at most MaxSaturatedRetries times, never at or below 0
    // and not after Esc. A point given up stores nothing and reports ErrPropertyNotConverged.
    bool Saturated(int32_t kind, Extended english, Extended x) {
        Extended user = User(kind, english);
        const Extended step = kind == piTemperature ? 1 : 5;
        for (int tries = 0; tries <= MaxSaturatedRetries; ++tries) {
            if (Evaluate(kind, user, piQuality, x)) {
                Store();
                return true;
            }
            if (ErrorCode == ErrCancelled || AbortRequested) return false;
            user -= step;
            if (English(kind, user) <= 0) break;
        }
        ErrorCode = ErrPropertyNotConverged;
        return false;
    }
    // A point that is kept only when its state was found.
    bool Kept(int32_t k1, Extended e1, int32_t k2, Extended e2) {
        if (!EvaluateEnglish(k1, e1, k2, e2)) return false;
        Store();
        return true;
    }
    // A point stored whatever the evaluation left.
    void All(int32_t k1, Extended e1, int32_t k2, Extended e2) {
        EvaluateEnglish(k1, e1, k2, e2);
        Store();
    }
    bool Stopped() const { return ErrorCode == ErrCancelled || AbortRequested; }

    // The entropy (user's units) of pressure P (English) at the highest temperature from top
    // down towards bottom that the model accepts; false when it accepts none.
    bool EntropyNearTop(Extended P, Extended top, Extended bottom, Extended& s) {
        constexpr int Tries = 20;
        for (int i = 0; i < Tries && !Stopped(); ++i) {
            if (EvaluateEnglish(piTemperature, top - i * (top - bottom) / Tries, piPressure, P)) {
                s = Get(piEntropy);
                return true;
            }
        }
        return false;
    }

    Extended LinearT(int i, int N) const { return Tlow + static_cast<Extended>(i) / N * (Tc - Tlow); }
    Extended LogP(int i, int N) const { return std::exp(lnPlow + static_cast<Extended>(i) / N * (lnPc - lnPlow)); }
    Extended LogBetween(Extended a, Extended b, Extended f) const {
        return std::exp(std::log(a) + f * (std::log(b) - std::log(a)));
    }
    bool Blend() const { return blend_; }
    Extended MolarWeight() const { return M_; }
    // Saturation of the model's equation (English units), no state evaluated.
    Extended SaturationPressure(Extended T) { return martinhou::MartinHouSaturationPressure(k_, T); }
    Extended SaturationTemperature(Extended P) { return martinhou::MartinHouSaturationTemperature(k_, P); }
    Extended Coefficient(int index) const { return k_.c(index); }

private:
    TMartinHouFluid& fluid_;
    martinhou::TMartinHouContext& k_;
    bool blend_;
    Extended M_;
    std::vector<Extended>& xs_;
    std::vector<Extended>& ys_;
};

// The chart's limits from the fluid's record: the critical point and the low end of the
// lines, the smaller of 420 R and 0.65 Tc, with its pressure (at most 14.7 psia).
void SetLimits(TPlotter& p, int type) {
    using namespace martinhou;
    p.Tc = p.Coefficient(mhTc);
    p.Pc = p.Coefficient(mhPc);
    p.vc = p.Coefficient(mhVc);
    p.Tlow = std::min<Extended>(420, 0.65L * p.Tc);
    p.Plow = std::min<Extended>(p.SaturationPressure(p.Tlow), 14.7L);
    p.lnPlow = std::log(p.Plow);
    p.lnPc = std::log(p.Pc);
    p.axes = AxesOf(type);
}

// Request 1: molar weight, critical temperature and pressure, critical compressibility.
void DiagramData(TPlotter& p, int32_t& n, TPlotValues& values) {
    n = 4;
    values[0] = p.MolarWeight();
    values[1] = p.User(piTemperature, p.Tc);
    values[2] = p.User(piPressure, p.Pc);
    values[3] = p.Pc * p.vc / (p.Coefficient(martinhou::mhGasConstant) * p.Tc);
}

// Default isobars of T-s and T-v: the saturation pressures a quarter of the span apart
// below Tc.
void DefaultIsobars(TPlotter& p, int32_t& n, TPlotValues& values) {
    n = 4;
    const Extended span = p.Tc - p.Tlow;
    for (int i = 1; i <= 4; ++i) values[i - 1] = p.User(piPressure, p.SaturationPressure(p.Tc - i * span / 4));
}

// Default isotherms of P-v and P-h: the values come in as fractions of the logarithmic
// pressure span down from Pc and go out as the saturation temperatures there.
void DefaultIsotherms(TPlotter& p, int32_t& n, TPlotValues& values) {
    n = 4;
    for (int i = 0; i < 4; ++i) {
        const Extended P = std::exp(p.lnPc - values[i] * (p.lnPc - p.lnPlow));
        values[i] = p.User(piTemperature, std::fabs(P - p.Pc) <= 1 ? p.Tc : p.SaturationTemperature(P));
    }
}

// The h-s diagram's pressures run from 0.9 Pc down to 1 psia or the low end's pressure.
Extended HsLowPressure(TPlotter& p) { return std::min<Extended>(1, p.SaturationPressure(p.Tlow)); }

// Default isobars of h-s: six, evenly spaced in log P.
void DefaultHsIsobars(TPlotter& p, int32_t& n, TPlotValues& values) {
    n = 6;
    const Extended high = 0.9L * p.Pc;
    const Extended low = HsLowPressure(p);
    for (int i = 0; i < 6; ++i) values[i] = p.User(piPressure, p.LogBetween(high, low, i / 5.0L));
}

// Default isochores of T-s: six volumes spread in log v over the low end's dome.
void DefaultIsochores(TPlotter& p, int32_t& n, TPlotValues& values) {
    n = 6;
    p.EvaluateEnglish(piTemperature, p.Tlow, piQuality, 0.01L);
    const Extended a = p.Get(piVolume);
    p.EvaluateEnglish(piTemperature, p.Tlow, piQuality, 1);
    const Extended b = p.Get(piVolume);
    values[0] = std::pow(a, 5.0L / 6) * std::pow(b, 1.0L / 6);
    for (int i = 2; i <= 5; ++i) values[i - 1] = std::pow(values[0], 1 - i / 6.0L) * std::pow(b, i / 6.0L);
    values[5] = b;
}

// Default isentropes of T-v: from the wet vapour at half Pc to the gas at Tc.
void DefaultTvIsentropes(TPlotter& p, int32_t& n, TPlotValues& values) {
    n = 4;
    p.EvaluateEnglish(piPressure, 0.5L * p.Pc, piQuality, 0.9L);
    values[0] = p.Get(piEntropy);
    p.EvaluateEnglish(piTemperature, p.Tc, piPressure, 0.5L * p.Pc);
    values[3] = p.Get(piEntropy);
    RoundedSteps(values, 4);
}

// Default isentropes of P-v: from the vapour at 0.9 Pc to a superheated gas at the low
// end's pressure.
void DefaultPvIsentropes(TPlotter& p, int32_t& n, TPlotValues& values) {
    n = 4;
    p.EvaluateEnglish(piPressure, 0.9L * p.Pc, piQuality, 1);
    values[0] = p.Get(piEntropy);
    p.EvaluateEnglish(piPressure, p.Plow, piQuality, 1);
    const Extended vg = p.GetEnglish(piVolume);
    p.EvaluateEnglish(piPressure, p.Plow, piVolume, 1.2L * vg);
    values[3] = p.Get(piEntropy);
    RoundedSteps(values, 4);
}

// Default isentropes of P-h: the vapour's entropies at five pressures, moved into the
// superheat when the vapour line's enthalpy falls with pressure.
void DefaultPhIsentropes(TPlotter& p, int32_t& n, TPlotValues& values) {
    n = 5;
    Extended P[5], h[5];
    for (int i = 0; i < 5; ++i) {
        P[i] = std::exp(p.lnPc + (p.lnPlow - p.lnPc) * (i + 0.5L) / 5);
        p.EvaluateEnglish(piPressure, P[i], piQuality, 1);
        values[i] = p.Get(piEntropy);
        h[i] = p.GetEnglish(piEnthalpy);
    }
    if (h[0] > h[4])
        for (int i = 1; i < 5; ++i) {
            p.EvaluateEnglish(piPressure, P[i], piEnthalpy, h[0] + (h[0] - h[4]) * i / 5);
            values[i] = p.Get(piEntropy);
        }
    RoundedSteps(values, 5);
}

// The liquid line by temperature, up to Tc (T-s from the low end, h-s from halfway).
void LiquidLineByTemperature(TPlotter& p, const TPlotLine& line) {
    const bool fromLowEnd = line.Diagram == 1;
    const Extended Tm = (p.Tlow + p.Tc) / 2;
    const Extended span = p.Tc - p.Tlow;
    for (int i = 0; i <= 13 && !p.Stopped(); ++i)
        p.Saturated(piTemperature, fromLowEnd ? p.LinearT(i, 14) : Tm + (i + 1) / 17.0L * (p.Tc - Tm), 0);
    p.Saturated(piTemperature, p.Tlow + 0.96L * span, 0);
    p.Saturated(piTemperature, p.Tlow + 0.98L * span, 0);
    p.Saturated(piTemperature, p.Tc - 0.001L - (p.Blend() ? 1 : 0), 0);
}

// The vapour line by temperature, down from just below Tc (a blend's 1 R further).
void VapourLineByTemperature(TPlotter& p, const TPlotLine& line) {
    const bool ts = line.Diagram == 1;
    const Extended T1 = p.Tc - 0.0001L - (p.Blend() ? 1 : 0);
    if (!p.Saturated(piTemperature, T1, 0)) return;
    const Extended first = p.GetEnglish(piTemperature);
    if (ts) {
        p.EvaluateEnglish(piTemperature, p.LinearT(9, 10), piQuality, 1);
        const Extended provisional = p.GetEnglish(piTemperature);
        p.Saturated(piTemperature, first + 0.25L * (provisional - first), 1);
        p.Saturated(piTemperature, first + 0.5L * (provisional - first), 1);
    } else {
        p.Saturated(piTemperature, first, 1);
        p.Saturated(piTemperature, first - 0.001L, 1);
    }
    for (int i = 1; i <= 10 && !p.Stopped(); ++i) p.Saturated(piTemperature, p.LinearT(10 - i, 10), 1);
}

// The liquid line of T-v, closed at the critical point.
void TvLiquidLine(TPlotter& p, const TPlotLine&) {
    for (int i = 0; i <= 15 && !p.Stopped(); ++i) p.Saturated(piTemperature, p.LinearT(i, 16), 0);
    p.Saturated(piTemperature, 0.99L * p.Tc, 0);
    p.StoreUser(p.User(piVolume, p.vc), p.User(piTemperature, p.Tc));
}

// The vapour line of T-v, from the critical point down.
void TvVapourLine(TPlotter& p, const TPlotLine&) {
    p.StoreUser(p.User(piVolume, p.vc), p.User(piTemperature, p.Tc));
    p.EvaluateEnglish(piTemperature, p.LinearT(15, 16), piQuality, 1);
    const Extended vg = p.GetEnglish(piVolume);
    p.Kept(piVolume, (p.vc + vg) / 2, piQuality, 1);
    for (int l = 1; l <= 16 && !p.Stopped(); ++l) p.Saturated(piTemperature, p.LinearT(16 - l, 16), 1);
}

// The liquid line by pressure. P-v closes it at the critical point; P-h ends it with
// the vapour at 0.995 Pc and leaves that enthalpy in Values[10] for the vapour line.
void LiquidLineByPressure(TPlotter& p, const TPlotLine& line) {
    const bool pv = line.Diagram == 3;
    for (int m = 0; m <= 15 && !p.Stopped(); ++m) p.Saturated(piPressure, p.LogP(m, 16), 0);
    p.Saturated(piPressure, 0.985L * p.Pc, 0);
    if (pv) {
        p.StoreUser(p.User(piVolume, p.vc), p.User(piPressure, p.Pc));
    } else if (p.Saturated(piPressure, 0.995L * p.Pc, 1)) {
        line.Values[9] = p.Get(piEnthalpy);
    }
}

// One of the two points near the top of the P-h vapour line: down from just below Pc
// until the vapour's enthalpy passes the target.
void PhVapourPointAbove(TPlotter& p, Extended target, Extended P2) {
    const Extended step = 0.1L * (p.Pc - P2);
    for (Extended P = 0.9999L * p.Pc; P > P2 && !p.Stopped(); P -= step) {
        if (!p.EvaluateEnglish(piPressure, P, piQuality, 1)) continue;
        if (p.Get(piEnthalpy) > target) {
            p.Store();
            break;
        }
    }
}

// The vapour line by pressure, from the critical point (P-v) or the liquid line's top
// (P-h) down.
void VapourLineByPressure(TPlotter& p, const TPlotLine& line) {
    const bool pv = line.Diagram == 3;
    const Extended X1 = pv ? p.User(piVolume, p.vc) : line.Values[9];
    p.StoreUser(X1, p.User(piPressure, p.Pc));
    p.EvaluateEnglish(piPressure, p.LogP(31, 32), piQuality, 1);
    const Extended X2 = p.Get(p.axes.x), P2 = p.GetEnglish(piPressure);
    for (int g = 1; g <= 2 && !p.Stopped(); ++g) {
        const Extended target = X1 - (X1 - X2) * g / 3;
        if (pv)
            p.Kept(piVolume, p.English(piVolume, target), piQuality, 1);
        else
            PhVapourPointAbove(p, target, P2);
    }
    for (int j = 1; j <= 32 && !p.Stopped(); ++j) p.Saturated(piPressure, p.LogP(32 - j, 32), 1);
}

// A T-s isobar at or below Pc: both saturated ends, then the superheat up to the top of
// the chart, which the lines of constant v reach, as far as the model goes.
void TsIsobarBelowPc(TPlotter& p, Extended P) {
    const Extended span = p.Tc - p.Tlow;
    p.All(piPressure, P, piQuality, 0);
    p.All(piPressure, P, piQuality, 1);
    const Extended sg = p.Get(piEntropy);
    p.EvaluateEnglish(piTemperature, p.Tc + 0.3L * span, piPressure, 0.9L * p.Pc);
    Extended smax = p.Get(piEntropy);
    p.EvaluateEnglish(piTemperature, p.Tlow, piQuality, 1);
    smax = std::max(smax, p.Get(piEntropy));
    Extended sTop = 0;
    if (p.EntropyNearTop(P, IsochoreTop * p.Tc, p.Tc, sTop)) smax = std::max(smax, sTop);
    for (int i = 3; i <= 14 && !p.Stopped(); ++i)
        p.All(piPressure, P, piEntropy, p.English(piEntropy, sg + (smax - sg) * (i - 2) / 12));
}

// An isobar by entropy from its hot end down: above Pc on T-s, and every h-s isobar.
void IsobarByEntropy(TPlotter& p, Extended P, bool ts) {
    const Extended span = p.Tc - p.Tlow;
    const bool above = P > p.Pc;
    if (above)
        p.EvaluateEnglish(piTemperature, p.Tc - 0.0001L, piQuality, 1);
    else
        p.EvaluateEnglish(piPressure, P, piQuality, 0.4L);
    const Extended send = p.Get(piEntropy);
    p.EvaluateEnglish(piTemperature, p.Tlow, piQuality, above ? 1 : 0.4L);
    Extended sa = p.Get(piEntropy);
    p.EvaluateEnglish(piTemperature, p.Tc + 0.25L * span, piPressure, P);
    sa = std::max(sa, p.Get(piEntropy));
    Extended sTop = 0;
    if (ts && p.EntropyNearTop(P, IsochoreTop * p.Tc, p.Tc, sTop)) sa = std::max(sa, sTop);
    for (int i = 0; i <= 13 && !p.Stopped(); ++i)
        p.Kept(piPressure, P, piEntropy, p.English(piEntropy, sa + i / 14.0L * (send - sa)));
}

// A T-s or h-s isobar (pressure in the user's units).
void Isobar(TPlotter& p, const TPlotLine& line) {
    const bool ts = line.Diagram == 1;
    const Extended P = p.English(piPressure, line.Value);
    if (ts && P <= p.Pc)
        TsIsobarBelowPc(p, P);
    else
        IsobarByEntropy(p, P, ts);
}

// A T-v isobar: both saturated ends and the superheat by temperature, or above Pc the
// states kept from the top down.
void TvIsobar(TPlotter& p, const TPlotLine& line) {
    const Extended P = p.English(piPressure, line.Value);
    const Extended span = p.Tc - p.Tlow;
    if (P <= p.Pc) {
        p.All(piPressure, P, piQuality, 0);
        p.All(piPressure, P, piQuality, 1);
        const Extended Tsat = p.GetEnglish(piTemperature);
        const Extended Ttop = p.Tc + 0.25L * span;
        for (int i = 3; i <= 12 && !p.Stopped(); ++i) p.All(piTemperature, Tsat + (Ttop - Tsat) * (i - 2) / 10, piPressure, P);
    } else {
        for (int m = 11; m >= 0 && !p.Stopped(); --m) p.Kept(piTemperature, p.Tc + 5 + m / 11.0L * 0.25L * span, piPressure, P);
    }
}

// A P-v or P-h isotherm at or below Tc: the compressed liquid down to the saturation
// pressure, both saturated ends, and the superheat down to the low end's pressure.
void IsothermBelowTc(TPlotter& p, Extended T) {
    p.EvaluateEnglish(piTemperature, T, piQuality, 0);
    const Extended Psat = p.GetEnglish(piPressure);
    for (int i = 1; i <= 8 && !p.Stopped(); ++i)
        p.All(piTemperature, T, piPressure, p.LogBetween(2.5L * p.Pc, Psat, (i - 1) / 8.0L));
    p.All(piTemperature, T, piQuality, 0);
    p.All(piTemperature, T, piQuality, 1);
    p.All(piTemperature, T, piPressure, p.LogBetween(Psat, p.Plow, 0.3L / 9));
    for (int i = 12; i <= 20 && !p.Stopped(); ++i)
        p.All(piTemperature, T, piPressure, p.LogBetween(Psat, p.Plow, (i - 11) / 9.0L));
}

// A P-v or P-h isotherm (temperature in the user's units); above Tc by pressure on P-h
// and by the vapour line's volumes on P-v.
void Isotherm(TPlotter& p, const TPlotLine& line) {
    const bool pv = line.Diagram == 3;
    const Extended T = p.English(piTemperature, line.Value);
    if (T <= p.Tc) {
        IsothermBelowTc(p, T);
    } else if (!pv) {
        for (int m = 19; m >= 0 && !p.Stopped(); --m)
            p.Kept(piTemperature, T, piPressure, std::exp(p.lnPlow + 1.2L * m / 19 * (p.lnPc - p.lnPlow)));
    } else {
        p.EvaluateEnglish(piPressure, p.Plow, piQuality, 1);
        const Extended vLow = p.GetEnglish(piVolume);
        p.EvaluateEnglish(piPressure, p.Pc - 1, piQuality, 1);
        const Extended vHigh = p.GetEnglish(piVolume);
        for (int m = 19; m >= 0 && !p.Stopped(); --m) p.Kept(piTemperature, T, piVolume, p.LogBetween(vLow, vHigh, m / 19.0L));
    }
}

// A line of constant quality by temperature (T-s, T-v), from 0.95 Tc down.
void QualityLineByTemperature(TPlotter& p, const TPlotLine& line) {
    for (int i = 0; i <= 21 && !p.Stopped(); ++i)
        p.Kept(piTemperature, 0.95L * p.Tc + i / 21.0L * (p.Tlow - 0.95L * p.Tc), piQuality, line.Value);
}

// A line of constant quality by pressure (P-v, P-h, h-s), down in log P.
void QualityLineByPressure(TPlotter& p, const TPlotLine& line) {
    const bool hs = line.Diagram == 6;
    const Extended high = hs ? 0.9L * p.Pc : p.Plow + 0.9L * (p.Pc - p.Plow);
    const Extended low = hs ? HsLowPressure(p) : p.Plow;
    for (int i = 0; i <= 21 && !p.Stopped(); ++i)
        p.Kept(piPressure, p.LogBetween(high, low, i / 21.0L), piQuality, line.Value);
}

// A T-s isochore from the top of the chart down through its saturated vapour (when the
// volume has one) to the low end.
void Isochore(TPlotter& p, const TPlotLine& line) {
    const Extended v = p.English(piVolume, line.Value);
    const Extended Ttop = IsochoreTop * p.Tc;
    Extended Tsat = Ttop;
    if (p.EvaluateEnglish(piVolume, v, piQuality, 1)) {
        Tsat = p.GetEnglish(piTemperature);
        for (int j = 0; j <= 11 && !p.Stopped(); ++j) p.Kept(piTemperature, Ttop + j / 11.0L * (Tsat - Ttop), piVolume, v);
    }
    for (int j = 1; j <= 12 && !p.Stopped(); ++j) p.Kept(piTemperature, Tsat + j / 12.0L * (p.Tlow - Tsat), piVolume, v);
}

// An isentrope of T-v, P-v or P-h, from 2.5 Pc down in log P.
void Isentrope(TPlotter& p, const TPlotLine& line) {
    const Extended s = p.English(piEntropy, line.Value);
    for (int i = 0; i <= 21 && !p.Stopped(); ++i)
        p.Kept(piPressure, p.LogBetween(2.5L * p.Pc, p.Plow, i / 21.0L), piEntropy, s);
}

}  // namespace

void TMartinHouFluid::PlotData(int32_t request, int32_t& n, TPlotValues& values, int32_t& count,
                               std::vector<Extended>& xs, std::vector<Extended>& ys) {
    const int type = request / 10, kind = request % 10;
    // Types 1 to 4 have every kind; the h-s diagram (6) has no second family.
    const bool lineOfType = (type >= 1 && type <= 4 && kind <= 6) || (type == 6 && kind <= 4);
    if (request != 1 && !lineOfType) return;
    // The lines are given in the user's units.
    const TPropertyUnitsScope userUnits(1);
    Checking = 0;
    SelectFluid();
    const auto savedKinds = InputKinds;
    const int32_t savedNumInputs = NumInputs;
    martinhou::TMartinHouContext k;
    k.DataSet = CurrentDataSet;
    k.C = CurrentCoefficients.data();
    TPlotter p(*this, k, Blend, MolarWeight, xs, ys);
    SetLimits(p, type);
    const Extended lineValue = n >= 1 && n <= 10 ? values[n - 1] : 0;
    const bool valueRequest = request == 1 || kind == 0 || kind == 5;
    // A line starts empty; so do the value requests but 1 and 15.
    if (!valueRequest || (request != 1 && request != 15)) {
        xs.clear();
        ys.clear();
    }
    AnswerPlotRequest(p, request, n, values, lineValue);
    if (!valueRequest) count = static_cast<int32_t>(xs.size());
    if (ErrorCode < 0 && !Preferences.ShowWarnings) ErrorCode = 0;
    InputKinds = savedKinds;
    NumInputs = savedNumInputs;
}

}  // namespace qel
