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

}  // namespace

void THighAccuracyFluid::PlotData(int32_t request, int32_t& n, TPlotValues& values, int32_t& count,
                                  std::vector<Extended>& xs, std::vector<Extended>& ys) {
    if (!IsKnownRequest(request)) return;
    TSkipRangeScope skip(*this);
    Checking = 0;
    ConvertPropertyUnits = 1;
    const Extended Tc = TCritical, Pc = PCritical, Tl = PlotTMin, Th = PlotTMax;
    const Extended P0 = SatPressure(Tl);
    const Extended lnP0 = std::log(P0), lnPc = std::log(Pc);
    auto G = [&](Extended a, Extended m) { return Tl + a / m * (Tc - Tl); };
    auto L = [](Extended f, Extended a, Extended b) { return std::exp(std::log(a) + f * (std::log(b) - std::log(a))); };
    const int kind = request % 10;
    const bool valueRequest = request == 1 || kind == 0 || kind == 5;
    xs.clear();
    ys.clear();
    TPlotter p(*this, AxesOf(request / 10), xs, ys);
    using P = TPlotter;
    const Extended y = n >= 1 && n <= 10 ? values[n - 1] : 0;
    constexpr bool strict = true;

    switch (request) {
    case 1:
        n = 4;
        values[0] = 18;
        values[1] = TCrit();
        values[2] = PCrit();
        values[3] = VCrit();
        break;
    case 10:
    case 20:
    case 70:
        n = 4;
        for (int i = 1; i <= 4; ++i) values[i - 1] = P::UserP(SatPressure(Tc - (i - 0.5L) * (Tc - Tl) / 4));
        break;
    case 30:
    case 40:
        n = 4;
        for (int i = 0; i < 4; ++i) values[i] = P::UserT(SatTemperature(std::exp(lnPc - values[i] * (lnPc - lnP0))));
        break;
    case 60: {
        n = 6;
        const Extended high = 0.9L * Pc, low = std::min<Extended>(5, P0);
        values[0] = P::UserP(high);
        values[5] = P::UserP(low);
        for (int i = 2; i <= 5; ++i) values[i - 1] = P::UserP(L((i - 1) / 5.0L, high, low));
        break;
    }
    case 15:
        n = 6;
        p.AtT(Tl, piQuality, 0);
        values[0] = P::Get(piVolume);
        p.AtT(Tl, piQuality, 1);
        values[5] = P::Get(piVolume);
        for (int i = 1; i <= 5; ++i)
            values[i - 1] = std::exp(std::log(values[0]) + i / 6.0L * (std::log(values[5]) - std::log(values[0])));
        break;
    case 25:
        n = 4;
        p.AtP(0.5L * Pc, piQuality, 0.9L);
        values[0] = P::Get(piEntropy);
        p.Flash(piTemperature, P::UserT(Tc), piPressure, P::UserP(0.5L * Pc));
        values[3] = P::Get(piEntropy);
        RoundedSteps(values, 4);
        break;
    case 35: {
        n = 4;
        p.AtP(0.95L * Pc, piQuality, 1);
        values[0] = P::Get(piEntropy);
        p.AtP(P0, piQuality, 1);
        const Extended v = P::Get(piVolume);
        p.AtP(P0, piVolume, 1.4L * v);
        values[3] = P::Get(piEntropy);
        RoundedSteps(values, 4);
        break;
    }
    case 45: {
        n = 5;
        Extended Pi[5], h[5];
        for (int i = 0; i < 5; ++i) {
            Pi[i] = Pc * std::pow(P0 / Pc, (i + 0.5L) / 5);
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
        break;
    }
    case 11:
    case 61: {
        const Extended m = (Tl + Tc) / 2;
        Extended Tk = 0;
        for (int i = 1; i <= 22; ++i) {
            Tk = request == 11 ? G(i - 1, 22) : m + i / 27.0L * (Tc - m);
            p.Keep(p.AtT(Tk, piQuality, 0));
        }
        for (const Extended f : {0.5L, 0.75L, 0.9L, 0.98L}) p.Keep(p.AtT(Tk + f * (Tc - Tk), piQuality, 0));
        p.Keep(p.AtT(Tc - 1E-6L, piQuality, 0));
        break;
    }
    case 12:
    case 62:
        p.Keep(p.AtT(Tc - 1E-6L, piQuality, 0));
        p.Keep(p.AtT(Tl + 0.998L * (Tc - Tl), piQuality, 1));
        p.Keep(p.AtT(Tl + 0.99L * (Tc - Tl), piQuality, 1));
        for (int i = 4; i <= 24; ++i) p.Keep(p.AtT(G(23 - i, 20), piQuality, 1));
        break;
    case 21:
    case 71: {
        for (int i = 1; i <= 12; ++i) p.Keep(p.AtT(G(i - 1, 12), piQuality, 0));
        const Extended T12 = G(11, 12);
        for (int i = 13; i <= 15; ++i)
            p.Keep(p.AtT(Tc - (Tc - T12) * (i - 15) * (i - 15) / 9 - 1E-6L, piQuality, 0));
        break;
    }
    case 22:
    case 72: {
        const Extended T18 = G(17, 18);
        for (int i = 1; i <= 3; ++i) p.Keep(p.AtT(Tc - (Tc - T18) * (i - 1) / 3 - 1E-6L, piQuality, i == 1 ? 0 : 1));
        for (int i = 1; i <= 18; ++i) p.Keep(p.AtT(G(18 - i, 18), piQuality, 1));
        break;
    }
    case 31:
    case 41: {
        const Extended P10 = P0 * std::pow(Pc / P0, 9 / 10.0L);
        for (int i = 1; i <= 10; ++i) p.Keep(p.AtP(P0 * std::pow(Pc / P0, (i - 1) / 10.0L), piQuality, 0));
        for (int i = 11; i <= 14; ++i) p.Keep(p.AtP((Pc - 1E-6L) - (Pc - P10) * (i - 14) * (i - 14) / 16, piQuality, 0));
        break;
    }
    case 32:
    case 42: {
        const Extended P24 = P0 * std::pow(Pc / P0, 23 / 24.0L);
        for (int i = 1; i <= 4; ++i)
            p.Keep(p.AtP((Pc - 1E-6L) - (Pc - P24) * (i - 1) * (i - 1) / 16, piQuality, i == 1 ? 0 : 1));
        for (int i = 1; i <= 24; ++i) p.Keep(p.AtP(P0 * std::pow(Pc / P0, (24 - i) / 24.0L), piQuality, 1));
        break;
    }
    case 13:
    case 63:
    case 73: {
        const Extended Pk = P::KPa(y);
        const Extended Huser = P::UserT(Th);
        if (Pk <= Pc && request != 63) {
            p.Keep(p.Flash(piPressure, y, piQuality, 0));
            // Without the saturated vapour the line has no start.
            if (!p.Keep(p.Flash(piPressure, y, piQuality, 1))) break;
            const Extended sV = P::Get(piEntropy);
            p.Flash(piTemperature, Huser, piPressure, y);
            const Extended sH = P::Get(piEntropy);
            for (int i = 3; i <= 22; ++i) p.Keep(p.Flash(piPressure, y, piEntropy, sV + (i - 2) * (sH - sV) / 20));
            break;
        }
        if (Pk > Pc) {
            Extended TL = Th - 0.05L * (Th - Tl);
            if (TL > Tc) TL = Tc - 0.35L * (Tc - Tl);
            p.AtT(TL, piQuality, 0);
        } else {
            p.Flash(piPressure, y, piQuality, 0.4L);
        }
        const Extended sL = P::Get(piEntropy);
        p.Flash(piTemperature, Huser, piPressure, y);
        const Extended sH = P::Get(piEntropy);
        for (int i = 1; i <= 22; ++i) p.Keep(p.Flash(piPressure, y, piEntropy, sH + 1.001L * (sL - sH) * (i - 1) / 21), strict);
        break;
    }
    case 23: {
        const Extended Pk = P::KPa(y);
        const Extended Huser = P::UserT(Th);
        if (Pk <= Pc) {
            p.Keep(p.Flash(piPressure, y, piQuality, 0));
            if (!p.Keep(p.Flash(piPressure, y, piQuality, 1))) break;
            const Extended vV = P::Get(piVolume);
            p.Flash(piTemperature, Huser, piPressure, y);
            const Extended vH = P::Get(piVolume);
            for (int i = 3; i <= 12; ++i) p.Keep(p.Flash(piPressure, y, piVolume, vV + (i - 2) * (vH - vV) / 10));
        } else {
            p.AtT(Tc - 0.05L * (Tc - Tl), piQuality, 0);
            const Extended vA = P::Get(piVolume);
            p.Flash(piTemperature, Huser, piPressure, y);
            const Extended vH = P::Get(piVolume);
            for (int i = 1; i <= 12; ++i)
                p.Keep(p.Flash(piPressure, y, piVolume, vH + 1.001L * (vA - vH) * (i - 1) / 11), strict);
        }
        break;
    }
    case 33:
    case 43: {
        const Extended T = P::Kelvin(y);
        if (T <= Tc) {
            const int m = request == 33 ? 19 : 20;
            if (p.Flash(piTemperature, y, piQuality, 0) > 0) break;  // no saturation pressure to start from
            const Extended Ps = P::KPa(P::Get(piPressure));
            for (int i = 1; i <= 8; ++i) p.Keep(p.Flash(piTemperature, y, piPressure, P::UserP(L((i - 1) / 8.0L, 5 * Pc, Ps))));
            p.Keep(p.Flash(piTemperature, y, piQuality, 0));
            p.Keep(p.Flash(piTemperature, y, piQuality, 1));
            p.Keep(p.Flash(piTemperature, y, piPressure, P::UserP(L(0.3L / (m - 11), Ps, P0))));
            for (int i = 12; i <= m; ++i)
                p.Keep(p.Flash(piTemperature, y, piPressure, P::UserP(L(static_cast<Extended>(i - 11) / (m - 11), Ps, P0))));
        } else if (request == 33) {
            p.AtP(Pc - 10, piQuality, 1);
            const Extended vA = P::Get(piVolume);
            p.AtP(P0, piQuality, 1);
            const Extended vB = P::Get(piVolume);
            for (int i = 1; i <= 19; ++i)
                p.Keep(p.Flash(piTemperature, y, piVolume, std::exp(std::log(vB) + (19 - i) / 18.0L * (std::log(vA) - std::log(vB)))),
                       strict);
        } else {
            for (int i = 1; i <= 36; ++i) p.Keep(p.Flash(piTemperature, y, piPressure, P::UserP(L(i / 36.0L, 5 * Pc, P0))), strict);
        }
        break;
    }
    case 16: {
        if (p.Flash(piVolume, y, piQuality, 1) == 0) {
            const Extended Tsat = P::Kelvin(P::Get(piTemperature));
            for (int i = 1; i <= 12; ++i) p.Keep(p.AtT(Th + (i - 1) / 11.0L * (Tsat - Th), piVolume, y), strict);
            for (int i = 1; i <= 12; ++i) p.Keep(p.AtT(Tsat + i / 12.0L * (Tl - Tsat), piVolume, y), strict);
        } else {
            for (int i = 1; i <= 24; ++i) p.Keep(p.AtT(Th + i / 24.0L * (Tl - Th), piVolume, y), strict);
        }
        break;
    }
    case 14:
    case 24:
        for (int i = 0; i <= 21; ++i) p.Keep(p.AtT(Th + i / 21.0L * (Tl - Th), piQuality, y), strict);
        break;
    case 34:
    case 44:
    case 64:
    case 74:
        for (int i = 0; i <= 21; ++i) p.Keep(p.AtP(L(i / 21.0L, 0.9L * Pc, P0), piQuality, y), strict);
        break;
    case 26:
    case 36:
    case 46:
    case 76:
        for (int i = 0; i <= 21; ++i) {
            const int32_t error = p.AtP(L(i / 21.0L, 4 * Pc, P0), piEntropy, y);
            if (error == 0 && P::Kelvin(P::Get(piTemperature)) <= Th) p.Keep(error);
        }
        break;
    case 99:
        for (int i = 0; i <= 21; ++i) p.Keep(p.AtT(2 * Tc + i / 21.0L * (Tl - 2 * Tc), piEntropy, y), strict);
        break;
    default: break;
    }
    if (!valueRequest) count = static_cast<int32_t>(xs.size());
}

}  // namespace qel
