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
    TPlotter(TMartinHouFluid& fluid, bool blend, Extended molarWeight, std::vector<Extended>& xs,
             std::vector<Extended>& ys)
        : fluid_(fluid), blend_(blend), M_(molarWeight), xs_(xs), ys_(ys) {}

    Extended Tc, Pc, vc, Tlow, Plow, lnPlow, lnPc;
    TAxes axes{piEntropy, piTemperature};

    Extended User(int32_t kind, Extended english) const {
        if (kind == piQuality) return english;
        ConvertOutputFromEnglish(UnitCode(kind), english, M_);
        return english;
    }
    Extended English(int32_t kind, Extended user) const {
        if (kind == piQuality) return user;
        const int32_t saved = ErrorCode;
        ConvertInputToEnglish(UnitCode(kind), user, M_);
        ErrorCode = saved;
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

private:
    TMartinHouFluid& fluid_;
    bool blend_;
    Extended M_;
    std::vector<Extended>& xs_;
    std::vector<Extended>& ys_;
};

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
    TPlotter p(*this, Blend, MolarWeight, xs, ys);
    p.Tc = k.c(martinhou::mhTc);
    p.Pc = k.c(martinhou::mhPc);
    p.vc = k.c(martinhou::mhVc);
    p.Tlow = std::min<Extended>(420, 0.65L * p.Tc);
    p.Plow = std::min<Extended>(martinhou::MartinHouSaturationPressure(k, p.Tlow), 14.7L);
    p.lnPlow = std::log(p.Plow);
    p.lnPc = std::log(p.Pc);
    p.axes = AxesOf(type);
    const Extended span = p.Tc - p.Tlow;
    const Extended lineValue = n >= 1 && n <= 10 ? values[n - 1] : 0;
    const bool valueRequest = request == 1 || kind == 0 || kind == 5;
    if (valueRequest && request != 1 && request != 15) {
        xs.clear();
        ys.clear();
    }
    if (!valueRequest) {
        xs.clear();
        ys.clear();
    }
    using namespace martinhou;
    switch (request) {
    case 1:
        n = 4;
        values[0] = MolarWeight;
        values[1] = p.User(piTemperature, p.Tc);
        values[2] = p.User(piPressure, p.Pc);
        values[3] = p.Pc * p.vc / (k.c(mhGasConstant) * p.Tc);
        break;
    case 10:
    case 20:
        n = 4;
        for (int i = 1; i <= 4; ++i)
            values[i - 1] = p.User(piPressure, MartinHouSaturationPressure(k, p.Tc - i * span / 4));
        break;
    case 30:
    case 40:
        n = 4;
        for (int i = 0; i < 4; ++i) {
            const Extended P = std::exp(p.lnPc - values[i] * (p.lnPc - p.lnPlow));
            values[i] = p.User(piTemperature, std::fabs(P - p.Pc) <= 1 ? p.Tc : MartinHouSaturationTemperature(k, P));
        }
        break;
    case 60: {
        n = 6;
        const Extended high = 0.9L * p.Pc;
        const Extended low = std::min<Extended>(1, MartinHouSaturationPressure(k, p.Tlow));
        for (int i = 0; i < 6; ++i) values[i] = p.User(piPressure, p.LogBetween(high, low, i / 5.0L));
        break;
    }
    case 15: {
        n = 6;
        p.EvaluateEnglish(piTemperature, p.Tlow, piQuality, 0.01L);
        const Extended a = p.Get(piVolume);
        p.EvaluateEnglish(piTemperature, p.Tlow, piQuality, 1);
        const Extended b = p.Get(piVolume);
        values[0] = std::pow(a, 5.0L / 6) * std::pow(b, 1.0L / 6);
        for (int i = 2; i <= 5; ++i) values[i - 1] = std::pow(values[0], 1 - i / 6.0L) * std::pow(b, i / 6.0L);
        values[5] = b;
        break;
    }
    case 25:
        n = 4;
        p.EvaluateEnglish(piPressure, 0.5L * p.Pc, piQuality, 0.9L);
        values[0] = p.Get(piEntropy);
        p.EvaluateEnglish(piTemperature, p.Tc, piPressure, 0.5L * p.Pc);
        values[3] = p.Get(piEntropy);
        RoundedSteps(values, 4);
        break;
    case 35: {
        n = 4;
        p.EvaluateEnglish(piPressure, 0.9L * p.Pc, piQuality, 1);
        values[0] = p.Get(piEntropy);
        p.EvaluateEnglish(piPressure, p.Plow, piQuality, 1);
        const Extended vg = p.GetEnglish(piVolume);
        p.EvaluateEnglish(piPressure, p.Plow, piVolume, 1.2L * vg);
        values[3] = p.Get(piEntropy);
        RoundedSteps(values, 4);
        break;
    }
    case 45: {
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
        break;
    }
    case 11:
    case 61: {
        const Extended Tm = (p.Tlow + p.Tc) / 2;
        for (int i = 0; i <= 13 && !p.Stopped(); ++i)
            p.Saturated(piTemperature, request == 11 ? p.LinearT(i, 14) : Tm + (i + 1) / 17.0L * (p.Tc - Tm), 0);
        p.Saturated(piTemperature, p.Tlow + 0.96L * span, 0);
        p.Saturated(piTemperature, p.Tlow + 0.98L * span, 0);
        p.Saturated(piTemperature, p.Tc - 0.001L - (p.Blend() ? 1 : 0), 0);
        break;
    }
    case 12:
    case 62: {
        const Extended T1 = p.Tc - 0.0001L - (p.Blend() ? 1 : 0);
        if (!p.Saturated(piTemperature, T1, 0)) break;
        const Extended first = p.GetEnglish(piTemperature);
        if (request == 12) {
            p.EvaluateEnglish(piTemperature, p.LinearT(9, 10), piQuality, 1);
            const Extended provisional = p.GetEnglish(piTemperature);
            p.Saturated(piTemperature, first + 0.25L * (provisional - first), 1);
            p.Saturated(piTemperature, first + 0.5L * (provisional - first), 1);
        } else {
            p.Saturated(piTemperature, first, 1);
            p.Saturated(piTemperature, first - 0.001L, 1);
        }
        for (int i = 1; i <= 10 && !p.Stopped(); ++i) p.Saturated(piTemperature, p.LinearT(10 - i, 10), 1);
        break;
    }
    case 21:
        for (int i = 0; i <= 15 && !p.Stopped(); ++i) p.Saturated(piTemperature, p.LinearT(i, 16), 0);
        p.Saturated(piTemperature, 0.99L * p.Tc, 0);
        p.StoreUser(p.User(piVolume, p.vc), p.User(piTemperature, p.Tc));
        break;
    case 22: {
        p.StoreUser(p.User(piVolume, p.vc), p.User(piTemperature, p.Tc));
        p.EvaluateEnglish(piTemperature, p.LinearT(15, 16), piQuality, 1);
        const Extended vg = p.GetEnglish(piVolume);
        p.Kept(piVolume, (p.vc + vg) / 2, piQuality, 1);
        for (int l = 1; l <= 16 && !p.Stopped(); ++l) p.Saturated(piTemperature, p.LinearT(16 - l, 16), 1);
        break;
    }
    case 31:
    case 41:
        for (int m = 0; m <= 15 && !p.Stopped(); ++m) p.Saturated(piPressure, p.LogP(m, 16), 0);
        p.Saturated(piPressure, 0.985L * p.Pc, 0);
        if (request == 31) {
            p.StoreUser(p.User(piVolume, p.vc), p.User(piPressure, p.Pc));
        } else if (p.Saturated(piPressure, 0.995L * p.Pc, 1)) {
            values[9] = p.Get(piEnthalpy);
        }
        break;
    case 32:
    case 42: {
        const Extended X1 = request == 32 ? p.User(piVolume, p.vc) : values[9];
        p.StoreUser(X1, p.User(piPressure, p.Pc));
        p.EvaluateEnglish(piPressure, p.LogP(31, 32), piQuality, 1);
        const Extended X2 = p.Get(p.axes.x), P2 = p.GetEnglish(piPressure);
        for (int g = 1; g <= 2 && !p.Stopped(); ++g) {
            const Extended target = X1 - (X1 - X2) * g / 3;
            if (request == 32) {
                p.Kept(piVolume, p.English(piVolume, target), piQuality, 1);
                continue;
            }
            // Down from just below Pc until the vapour's enthalpy passes the target.
            const Extended step = 0.1L * (p.Pc - P2);
            for (Extended P = 0.9999L * p.Pc; P > P2 && !p.Stopped(); P -= step) {
                if (!p.EvaluateEnglish(piPressure, P, piQuality, 1)) continue;
                if (p.Get(piEnthalpy) > target) {
                    p.Store();
                    break;
                }
            }
        }
        for (int j = 1; j <= 32 && !p.Stopped(); ++j) p.Saturated(piPressure, p.LogP(32 - j, 32), 1);
        break;
    }
    case 13:
    case 63: {
        const Extended P = p.English(piPressure, lineValue);
        if (request == 13 && P <= p.Pc) {
            p.All(piPressure, P, piQuality, 0);
            p.All(piPressure, P, piQuality, 1);
            const Extended sg = p.Get(piEntropy);
            p.EvaluateEnglish(piTemperature, p.Tc + 0.3L * span, piPressure, 0.9L * p.Pc);
            Extended smax = p.Get(piEntropy);
            p.EvaluateEnglish(piTemperature, p.Tlow, piQuality, 1);
            smax = std::max(smax, p.Get(piEntropy));
            // Up to the top of the chart, which the lines of constant v reach, as far as
            // the model goes.
            Extended sTop = 0;
            if (p.EntropyNearTop(P, IsochoreTop * p.Tc, p.Tc, sTop)) smax = std::max(smax, sTop);
            for (int i = 3; i <= 14 && !p.Stopped(); ++i)
                p.All(piPressure, P, piEntropy, p.English(piEntropy, sg + (smax - sg) * (i - 2) / 12));
            break;
        }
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
        if (request == 13 && p.EntropyNearTop(P, IsochoreTop * p.Tc, p.Tc, sTop)) sa = std::max(sa, sTop);
        for (int i = 0; i <= 13 && !p.Stopped(); ++i)
            p.Kept(piPressure, P, piEntropy, p.English(piEntropy, sa + i / 14.0L * (send - sa)));
        break;
    }
    case 23: {
        const Extended P = p.English(piPressure, lineValue);
        if (P <= p.Pc) {
            p.All(piPressure, P, piQuality, 0);
            p.All(piPressure, P, piQuality, 1);
            const Extended Tsat = p.GetEnglish(piTemperature);
            const Extended Ttop = p.Tc + 0.25L * span;
            for (int i = 3; i <= 12 && !p.Stopped(); ++i) p.All(piTemperature, Tsat + (Ttop - Tsat) * (i - 2) / 10, piPressure, P);
        } else {
            for (int m = 11; m >= 0 && !p.Stopped(); --m) p.Kept(piTemperature, p.Tc + 5 + m / 11.0L * 0.25L * span, piPressure, P);
        }
        break;
    }
    case 33:
    case 43: {
        const Extended T = p.English(piTemperature, lineValue);
        if (T <= p.Tc) {
            p.EvaluateEnglish(piTemperature, T, piQuality, 0);
            const Extended Psat = p.GetEnglish(piPressure);
            for (int i = 1; i <= 8 && !p.Stopped(); ++i)
                p.All(piTemperature, T, piPressure, p.LogBetween(2.5L * p.Pc, Psat, (i - 1) / 8.0L));
            p.All(piTemperature, T, piQuality, 0);
            p.All(piTemperature, T, piQuality, 1);
            p.All(piTemperature, T, piPressure, p.LogBetween(Psat, p.Plow, 0.3L / 9));
            for (int i = 12; i <= 20 && !p.Stopped(); ++i)
                p.All(piTemperature, T, piPressure, p.LogBetween(Psat, p.Plow, (i - 11) / 9.0L));
        } else if (request == 43) {
            for (int m = 19; m >= 0 && !p.Stopped(); --m)
                p.Kept(piTemperature, T, piPressure, std::exp(p.lnPlow + 1.2L * m / 19 * (p.lnPc - p.lnPlow)));
        } else {
            p.EvaluateEnglish(piPressure, p.Plow, piQuality, 1);
            const Extended vLow = p.GetEnglish(piVolume);
            p.EvaluateEnglish(piPressure, p.Pc - 1, piQuality, 1);
            const Extended vHigh = p.GetEnglish(piVolume);
            for (int m = 19; m >= 0 && !p.Stopped(); --m) p.Kept(piTemperature, T, piVolume, p.LogBetween(vLow, vHigh, m / 19.0L));
        }
        break;
    }
    case 14:
    case 24:
        for (int i = 0; i <= 21 && !p.Stopped(); ++i)
            p.Kept(piTemperature, 0.95L * p.Tc + i / 21.0L * (p.Tlow - 0.95L * p.Tc), piQuality, lineValue);
        break;
    case 34:
    case 44:
    case 64: {
        const Extended high = request == 64 ? 0.9L * p.Pc : p.Plow + 0.9L * (p.Pc - p.Plow);
        const Extended low = request == 64 ? std::min<Extended>(1, MartinHouSaturationPressure(k, p.Tlow)) : p.Plow;
        for (int i = 0; i <= 21 && !p.Stopped(); ++i)
            p.Kept(piPressure, p.LogBetween(high, low, i / 21.0L), piQuality, lineValue);
        break;
    }
    case 16: {
        const Extended v = p.English(piVolume, lineValue);
        const Extended Ttop = IsochoreTop * p.Tc;
        Extended Tsat = Ttop;
        const bool upper = p.EvaluateEnglish(piVolume, v, piQuality, 1);
        if (upper) {
            Tsat = p.GetEnglish(piTemperature);
            for (int j = 0; j <= 11 && !p.Stopped(); ++j) p.Kept(piTemperature, Ttop + j / 11.0L * (Tsat - Ttop), piVolume, v);
        }
        for (int j = 1; j <= 12 && !p.Stopped(); ++j) p.Kept(piTemperature, Tsat + j / 12.0L * (p.Tlow - Tsat), piVolume, v);
        break;
    }
    case 26:
    case 36:
    case 46: {
        const Extended s = p.English(piEntropy, lineValue);
        for (int i = 0; i <= 21 && !p.Stopped(); ++i)
            p.Kept(piPressure, p.LogBetween(2.5L * p.Pc, p.Plow, i / 21.0L), piEntropy, s);
        break;
    }
    default: break;
    }
    if (!valueRequest) count = static_cast<int32_t>(xs.size());
    if (ErrorCode < 0 && !Preferences.ShowWarnings) ErrorCode = 0;
    InputKinds = savedKinds;
    NumInputs = savedNumInputs;
}

}  // namespace qel
