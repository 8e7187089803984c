#include "coldmere/fluids/Refrigerant.h"
#include <cstdio>
#include <algorithm>
#include <cmath>
#include "coldmere/fluids/Differences.h"
#include "coldmere/fluids/IsobarSearch.h"
#include "coldmere/fluids/SaturationTemperature.h"
#include "coldmere/fluids/TwoVariableNewton.h"

namespace coldmere {

namespace {

// A guess counts only when it is greater than 0.
bool HasGuess(double guess) { return guess > 0; }

// An offset that is not a number or larger than 1e20 in size is dropped.
double SaneOffset(double offset) { return std::fabs(offset) <= 1e20 ? offset : 0.0; }

}  // namespace

TRefrigerant::TRefrigerant() { Concentrations[1] = 1; }

double TRefrigerant::Power(double Base, double Exponent) { return CheckedExp(Exponent * CheckedLn(Base)); }

double TRefrigerant::Log10(double x) { return CheckedLn(x) * 0.434294481903; }

void TRefrigerant::FullName(std::string& Name) { Name = FRNumber + ", " + FFormula + ", " + FChemicalName; }

void TRefrigerant::SetH0(double Value) { H0 = Value; }
void TRefrigerant::SetS0(double Value) { S0 = Value; }
void TRefrigerant::SetT0(double Value) { T0 = Value; }
double TRefrigerant::GetH0() { return H0; }
double TRefrigerant::GetS0() { return S0; }
double TRefrigerant::GetT0() { return T0; }
void TRefrigerant::SetHOffset(double Value) { HOffset = Value; }
void TRefrigerant::SetSOffset(double Value) { SOffset = Value; }
double TRefrigerant::GetHOffset() { return HOffset; }
double TRefrigerant::GetSOffset() { return SOffset; }

void TRefrigerant::SetReference(const TReferenceState& Rec) {
    // Every evaluation below sees the fluid's own scale.
    HOffset = 0;
    SOffset = 0;
    const double h0 = Rec.H0, s0 = Rec.S0, t0 = Rec.T0, p0 = Rec.P0;
    try {
        switch (Rec.Kind) {
            case ReferenceASHRAE:
                if (FTck > 233.15) {
                    HOffset = -HBubT(233.15, -1);
                    SOffset = -SBubT(233.15, -1);
                }
                break;
            case ReferenceIIR:
                HOffset = 200000 - HBubT(273.15, -1);
                SOffset = 1000 - SBubT(273.15, -1);
                break;
            case ReferenceUserLiquid:
                if (FTck > t0) {
                    HOffset = h0 - HBubT(t0, -1);
                    SOffset = s0 - SBubT(t0, -1);
                }
                break;
            case ReferenceUserState:
                HOffset = h0 - HGTP(1, t0, p0, -1);
                SOffset = s0 - SGTP(1, t0, p0, -1);
                break;
            case ReferenceNBP: {
                const double Tb = TBubP(NormalBoilingPressure, -1);
                if (Tb != ErrorValue && Tb < FTck) {
                    HOffset = -HBubT(Tb, -1);
                    SOffset = -SBubT(Tb, -1);
                }
                break;
            }
            default: break;
        }
    } catch (...) {
        // The offsets reached so far stay; the other stays 0.
    }
    HOffset = SaneOffset(HOffset);
    SOffset = SaneOffset(SOffset);
}

void TRefrigerant::ConcentrationsWeight(TComponentVector& W) { W = Concentrations; }

double TRefrigerant::RT(double T) { return T * DPDewDT(T) * (VDewT(T, -1) - VBubT(T)); }

double TRefrigerant::TDewP(double P, double TGuess) {
    double T = HasGuess(TGuess) ? TGuess : 0.7 * FTck;
    double f = PDewT(T) - P;
    for (int i = 0; i <= 100; ++i) {
        const double d = (PDewT(T + 0.05) - P - f) / 0.05;
        const double w = i <= 4 ? 0.2 : 1.0;
        double Tn, step;
        if (d != 0) {
            Tn = T - w * f / d;
            step = std::fabs(f / d);
        } else {
            Tn = T + 0.02;
            step = 0.02;
            if (Tn > FTck) Tn = FTck - 0.01;
        }
        const double fn = PDewT(Tn) - P;
        if (step < 0.01 && std::fabs(fn / P) < 0.001)
            return RefineSaturationTemperature([this](double t) { return PDewT(t); }, P, Tn);
        T = Tn;
        f = fn;
    }
    return ErrorValue;
}

// The saturated vapour: the equation's volume at the dew pressure. Where a pure
// fluid's equation has no vapour root there, the volume iteration settles on a root
// denser than the critical point (R152a above 372 K), which is no vapour at all.
double TRefrigerant::DewVolume(double T, double P, double VGuess) {
    const double V = VTP(1, T, P, VGuess);
    if (V != ErrorValue && V < FVck && !(FCategory & 4)) {
        char text[240];
        std::snprintf(text, sizeof text,
                      "%s's equation of state has no vapour at its dew pressure at T = %.6g K: the root there, "
                      "%.6g m3/kg, is denser than the critical point.",
                      FRNumber.c_str(), T, V);
        throw TStateRefused(text);
    }
    return V;
}

double TRefrigerant::VDewT(double T, double VGuess) { return DewVolume(T, PDewT(T), VGuess); }
double TRefrigerant::VDewP(double P, double TGuess, double VGuess) {
    const double T = TDewP(P, TGuess);
    return T == ErrorValue ? ErrorValue : DewVolume(T, P, VGuess);
}

// h or s (entropy) of the saturated vapour at T and the dew pressure P.
double TRefrigerant::DewProperty(bool entropy, double T, double P, double VGuess) {
    if (T == ErrorValue) return ErrorValue;
    const double V = DewVolume(T, P, VGuess);
    if (V == ErrorValue) return ErrorValue;
    return entropy ? SGTV(1, T, V) : HGTV(1, T, V);
}

double TRefrigerant::HDewT(double T, double VGuess) { return DewProperty(false, T, PDewT(T), VGuess); }
double TRefrigerant::HDewP(double P, double TGuess, double VGuess) {
    return DewProperty(false, TDewP(P, TGuess), P, VGuess);
}
double TRefrigerant::SDewT(double T, double VGuess) { return DewProperty(true, T, PDewT(T), VGuess); }
double TRefrigerant::SDewP(double P, double TGuess, double VGuess) {
    return DewProperty(true, TDewP(P, TGuess), P, VGuess);
}

// The dew temperature of V is where V is the saturated vapour's own volume. Below it
// the point (T, V) lies inside the two-phase dome, where the equation's pressure can
// cross the dew pressure again or turn negative, so a bracket on the pressure alone
// lands on false roots. The saturated-vapour volume falls steadily with T: bisecting
// on it brackets the one dew temperature; the pressure then refines it next to the
// dew line, where its sign is sound.
double TRefrigerant::TDewV(double V, double /*TGuess*/) {
    bool failed = false;
    auto below = [&](double T) {  // true when T lies below the dew temperature of V
        const double vg = VDewT(T, -1);
        failed = failed || vg == ErrorValue;
        return vg > V;
    };
    double a = FTMin, b = FTck;
    if (!below(a) || failed) return ErrorValue;
    for (int i = 0; i <= 100 && b - a > 0.05; ++i) {
        const double Tm = (a + b) / 2;
        (below(Tm) ? a : b) = Tm;
        if (failed) return ErrorValue;
    }
    // No saturated vapour this small below the critical temperature.
    if (FTck - a <= 0.05) return ErrorValue;
    auto f = [&](double T) { return PDewT(T) - PTV(1, T, V); };
    double fa = f(a);
    if (fa * f(b) > 0) return (a + b) / 2;
    double Tm = a;
    for (int i = 0; i <= 100; ++i) {
        Tm = (a + b) / 2;
        const double fm = f(Tm);
        if (std::fabs(fm) < 0.1) return Tm;
        if (fm * fa > 0) {
            a = Tm;
            fa = fm;
        } else {
            b = Tm;
        }
    }
    return ErrorValue;
}

void TRefrigerant::TPVDewS(double S, double& T, double& P, double& V, double TGuess) {
    double t = HasGuess(TGuess) ? TGuess : 0.8 * FTck;
    double step = 0.1, residual = 2;
    int i = 0;
    while ((step > 0.05 || residual > 1) && i < 100) {
        // The dew state's pressure and volume once; its entropy from that volume.
        P = PDewT(t);
        V = VTP(1, t, P, -1);
        const double s1 = SGTV(1, t, V);
        const double s2 = SDewT(t + 0.1, -1);
        const double dT = (S - s1) / ((s2 - s1) / 0.1);
        const double w = i < 5 ? 0.2 : 1.0;
        t += w * dT;
        step = std::fabs(dT);
        residual = std::fabs(S - s1);
        ++i;
    }
    if (i >= 100) {
        T = P = V = ErrorValue;
        return;
    }
    T = t;
}

void TRefrigerant::TVSP(double S, double P, double& T, double& V, uint8_t /*xLiqGas*/, double TGuess,
                        double VGuess) {
    const double t = HasGuess(TGuess) ? TGuess : FTck;
    const double v = HasGuess(VGuess) ? VGuess : GasConstant() * t / P;
    SolveTwoVariables(
        *this, {true, false, 1, false, 1e-4, true}, S, P, t, v, T, V, [this](double a, double b) { return SGTV(1, a, b); },
        [this](double a, double b) { return PTV(1, a, b); }, [this](double a, double b) { return DSDT(a, b); },
        [this](double a, double b) { return DSDV(a, b); }, [this](double a, double b) { return DPDT(a, b); },
        [this](double a, double b) { return DPDV(a, b); });
}

void TRefrigerant::NoteOutsideFit(const char* correlation, double T, double low, double high) {
    if (T >= low && T <= high) return;
    char text[200];
    std::snprintf(text, sizeof text, " extrapolated: T = %.6g K lies outside %.6g K to %.6g K, the range its %s was fitted to.",
                  T, low, high, correlation);
    OutsideFitNote = FRNumber + text;
}

namespace {

// A Newton result that is a state of the fluid's range.
bool InRange(const TRefrigerant& fluid, double T, double V) {
    return T != ErrorValue && T >= fluid.TMin() && T <= fluid.TMax() && V > 0;
}

}  // namespace

void TRefrigerant::TVHP(double H, double P, double& T, double& V, uint8_t /*xLiqGas*/, double TGuess,
                        double VGuess) {
    const double t = HasGuess(TGuess) ? TGuess : FTck;
    const double v = HasGuess(VGuess) ? VGuess : GasConstant() * t / P;
    try {
        SolveTwoVariables(
            *this, {false, true, 100, false, 1e-4, true}, H, P, t, v, T, V,
            [this](double a, double b) { return HGTV(1, a, b); }, [this](double a, double b) { return PTV(1, a, b); },
            [this](double a, double b) { return DHDT(a, b); }, [this](double a, double b) { return DHDV(a, b); },
            [this](double a, double b) { return DPDT(a, b); }, [this](double a, double b) { return DPDV(a, b); });
    } catch (const TArithmeticFault&) {
        T = V = ErrorValue;
    }
    if (!InRange(*this, T, V) && !SearchIsobar(*this, H, P, T, V)) T = V = ErrorValue;
}

void TRefrigerant::TVHS(double H, double S, double& T, double& V, uint8_t /*xLiqGas*/, double TGuess,
                        double VGuess) {
    const double t = HasGuess(TGuess) ? TGuess : FTck;
    try {
        const double v = HasGuess(VGuess) ? VGuess : GasConstant() * t / ((FPck + PMin()) / 2);
        SolveTwoVariables(
            *this, EnthalpyEntropyScheme, H, S, t, v, T, V,
            [this](double a, double b) { return HGTV(1, a, b); }, [this](double a, double b) { return SGTV(1, a, b); },
            [this](double a, double b) { return DHDT(a, b); }, [this](double a, double b) { return DHDV(a, b); },
            [this](double a, double b) { return DSDT(a, b); }, [this](double a, double b) { return DSDV(a, b); });
    } catch (const TArithmeticFault&) {
        T = V = ErrorValue;
    }
    if (!InRange(*this, T, V) && !SearchEnthalpyEntropy(*this, H, S, T, V)) T = V = ErrorValue;
}

double TRefrigerant::TVP(uint8_t /*xLiqGas*/, double V, double P, double TGuess) {
    double T;
    if (HasGuess(TGuess))
        T = TGuess;
    else
        T = V < 1.5 * FVck ? FTck : P * V / GasConstant();
    return TemperatureAtPressure(1, V, P, T);
}

double TRefrigerant::TemperatureAtPressure(uint8_t xLiqGas, double V, double P, double T) {
    for (int i = 0; i <= 100; ++i) {
        const double p1 = PTV(xLiqGas, T, V);
        const double d = (PTV(xLiqGas, T + 0.1, V) - p1) / 0.1;
        double Tn;
        if (std::fabs(d) < 1e-6)
            Tn = d > 0 ? T + 0.1 : T - 0.1;
        else
            Tn = T - (p1 - P) / d;
        if (std::fabs((p1 - P) / P) < 1e-4 && std::fabs(Tn - T) < 0.1) return Tn;
        T = Tn;
    }
    return ErrorValue;
}

// Newton on f(T) = target at fixed V, the scheme of TSV and THV.
template <class F>
static double SolveTemperatureAtVolume(double target, double T, F f) {
    double step = 0.1;
    int i = 0;
    while (std::fabs(step) > 0.01 && i <= 100) {
        const double r = target - f(T);
        const double d = (target - f(T + 0.001) - r) / 0.001;
        const double w = i < 5 ? 0.1 : 1.0;
        step = std::fabs(d) > 1e-8 ? -r / d : 0.02;
        T += w * step;
        ++i;
    }
    return i > 100 ? ErrorValue : T;
}

double TRefrigerant::TSV(uint8_t /*xLiqGas*/, double S, double V, double TGuess) {
    return TemperatureAtVolume(1, false, S, V, TGuess);
}

double TRefrigerant::THV(uint8_t /*xLiqGas*/, double H, double V, double TGuess) {
    return TemperatureAtVolume(1, true, H, V, TGuess);
}

double TRefrigerant::TemperatureAtVolume(uint8_t xLiqGas, bool enthalpy, double target, double V, double TGuess) {
    return SolveTemperatureAtVolume(target, HasGuess(TGuess) ? TGuess : 0.95 * FTck, [&](double T) {
        return enthalpy ? HGTV(xLiqGas, T, V) : SGTV(xLiqGas, T, V);
    });
}

double TRefrigerant::PHT(uint8_t xLiqGas, double H, double T, double PGuess) {
    double P = HasGuess(PGuess) ? PGuess : 0.9 * FPck;
    double f = HGTP(xLiqGas, T, P, -1) - H;
    int i = 0;
    while (std::fabs(f) > 0.1 && i < 100) {
        f = HGTP(xLiqGas, T, P, -1) - H;
        const double d = (HGTP(xLiqGas, T, P + 0.1, -1) - H - f) / 0.1;
        P -= f / d;
        ++i;
    }
    return i >= 100 ? ErrorValue : P;
}

namespace {

// The volume Newton shared by VTP and VLiqTP. r and b are the difference factor
// and the push when the slope vanishes, both multiplying the volume.
struct TVolumeNewton {
    double r;
    double b;
    double stepScale;   // divides the step in the convergence test
    double floorScale;  // below 0.1 of it the volume restarts at 0.2 of it
    int dampedUntil;    // last iteration with the start damping
    double damping;
};

}  // namespace

template <class F>
static double SolveVolume(const TVolumeNewton& s, double P, double V, F p) {
    for (int i = 0; i <= 100; ++i) {
        const double w = i <= s.dampedUntil ? s.damping : 1.0;
        const double f = p(V) - P;
        const double f2 = p(V * (1 + s.r)) - P;
        const double d = (f2 - f) / (s.r * V);
        if (std::fabs(d) < 1e-6) {
            if (std::fabs(f / P) < 1e-4) return V;
            V = d > 0 ? V * (1 + s.b) : V * (1 - s.b);
        } else {
            const double Vn = V - w * f / d;
            if (std::fabs((Vn - V) / s.stepScale) < 1e-4 && std::fabs(f / P) < 1e-4) return V;
            V = Vn;
        }
        if (V < 0.1 * s.floorScale) V = 0.2 * s.floorScale;
    }
    return ErrorValue;
}

double TRefrigerant::VTP(uint8_t /*xLiqGas*/, double T, double P, double VGuess) {
    double V = HasGuess(VGuess) ? VGuess : GasConstant() * T / P;
    TVolumeNewton scheme{0.001 * FVck, 0.0005 * FVck, 0, FVck, 10, 0.2};
    if (P > 1.05 * FPck && T < 1.1 * FTck) {
        // Compressed liquid: the guess gives way to half the critical volume.
        V = 0.5 * FVck;
        scheme.dampedUntil = 20;
        scheme.damping = 0.1;
    }
    scheme.stepScale = V;
    const double found = SolveVolume(scheme, P, V, [&](double v) { return PTV(1, T, v); });
    return found == ErrorValue ? found : PolishVolume(T, P, found);
}

// The iterations above stop at a pressure within 1e-4 of P; h, s and above all their
// derivatives at constant P need the volume of P itself. Newton steps on the
// equation's own slope finish it, each kept only while it lowers the residual.
double TRefrigerant::PolishVolume(double T, double P, double V) {
    try {
        double f = PTV(1, T, V) - P;
        for (int i = 0; i < 10 && f != 0; ++i) {
            const double Vn = V - f / DPDV(T, V);
            if (!(Vn > 0) || !std::isfinite(Vn)) break;
            const double fn = PTV(1, T, Vn) - P;
            if (!(std::fabs(fn) < std::fabs(f))) break;
            V = Vn;
            f = fn;
        }
    } catch (const TArithmeticFault&) {
        // The step left the equation's domain: the volume found stands.
    }
    return V;
}

double TRefrigerant::VTS(uint8_t /*xLiqGas*/, double T, double S, double VGuess) {
    double V;
    if (HasGuess(VGuess))
        V = VGuess;
    else
        V = T < 0.95 * FTck ? VDewT(T, -1) : FVck;
    return VolumeAtEntropy(1, T, S, V);
}

double TRefrigerant::VolumeAtEntropy(uint8_t xLiqGas, double T, double S, double V) {
    const double u = 0.001 * FVck;
    double step = 10 * u;
    double f = S - SGTV(xLiqGas, T, V);
    int i = 0;
    while (std::fabs(step) > u && std::fabs(f) > 0.1 && i <= 100) {
        f = S - SGTV(xLiqGas, T, V);
        const double d = (S - SGTV(xLiqGas, T, V + u) - f) / u;
        const double w = i < 5 ? 0.1 : 1.0;
        step = std::fabs(d) > 1e-8 ? -f / d : 5 * u;
        V += w * step;
        ++i;
    }
    return i > 100 ? ErrorValue : V;
}

double TRefrigerant::HGTP(uint8_t xLiqGas, double T, double P, double VGuess) {
    return HGTV(1, T, VTP(xLiqGas, T, P, VGuess));
}

double TRefrigerant::SGTP(uint8_t xLiqGas, double T, double P, double VGuess) {
    return SGTV(1, T, VTP(xLiqGas, T, P, VGuess));
}

// cp = cv - T (dP/dT)_v^2 / (dP/dv)_T at the volume of (T, P): the equation's own
// derivatives at one state, where a difference of h between two volumes, each found
// only to the volume iteration's tolerance, would mostly measure that tolerance.
double TRefrigerant::CPGas(double T, double P, double VGuess) {
    const double V = VTP(1, T, P, VGuess);
    return V == ErrorValue ? ErrorValue : IsobaricHeatCapacity(T, V);
}

double TRefrigerant::IsobaricHeatCapacity(double T, double V) {
    const double slope = DPDV(T, V);
    // On the unstable part of an isotherm (or at its turning point) there is no cp.
    if (!(slope < 0)) return ErrorValue;
    const double dPdT = DPDT(T, V);
    return CVGas(T, V) - T * dPdT * dPdT / slope;
}

double TRefrigerant::CVGas(double T, double V) { return DHDT(T, V) - V * DPDT(T, V); }

// Both from the state (T, V) itself; the pressure given beside it is not needed.
double TRefrigerant::SoundVelocity(double T, double V, double /*P*/) { return SoundSpeedAt(T, V); }

double TRefrigerant::SoundSpeedAt(double T, double V) {
    const double cp = IsobaricHeatCapacity(T, V);
    if (cp == ErrorValue) return ErrorValue;
    const double cv = CVGas(T, V);
    return CheckedSqrt(-V * V * CheckedDivide(cp, cv) * DPDV(T, V));
}

double TRefrigerant::IsentExp(double T, double V) {
    const double cp = IsobaricHeatCapacity(T, V);
    if (cp == ErrorValue) return ErrorValue;
    const double p = PTV(1, T, V);
    const double cv = CVGas(T, V);
    return -CheckedDivide(cp, cv) * CheckedDivide(V, p) * DPDV(T, V);
}

double TRefrigerant::HBubT(double T, double VGuess) { return HDewT(T, VGuess) - RT(T); }
double TRefrigerant::HBubP(double P, double TGuess, double VGuess) { return HBubT(TBubP(P, TGuess), VGuess); }
double TRefrigerant::SBubT(double T, double VGuess) { return SDewT(T, VGuess) - RT(T) / T; }
double TRefrigerant::SBubP(double P, double TGuess, double VGuess) { return SBubT(TBubP(P, TGuess), VGuess); }
double TRefrigerant::TBubP(double P, double TGuess) { return TDewP(P, TGuess); }
double TRefrigerant::VBubP(double P, double TGuess) { return VBubT(TBubP(P, TGuess)); }
double TRefrigerant::PBubT(double T) { return PDewT(T); }

// Newton until the step is below 0.01 K. A volume test of 1 % of Vck would end it
// at the start whenever the start lies within some 10 K of the answer: the liquid
// volume changes that little with T.
double TRefrigerant::TBubV(double V, double TGuess) {
    double T = HasGuess(TGuess) ? TGuess : 0.9 * FTck;
    double step = 0.02;
    int i = 0;
    while (std::fabs(step) > 0.01 && i < 100) {
        const double f = VBubT(T) - V;
        const double d = (VBubT(T + 0.05) - V - f) / 0.05;
        step = -f / d;
        T += step;
        ++i;
    }
    return i >= 100 ? ErrorValue : T;
}

// Bisection on a saturated-liquid property over [TMin, Tck]. The tolerance has an
// absolute floor: a target of 0 (the reference point after the ASHRAE choice) would
// otherwise never be met.
template <class F>
static double BisectLiquid(double lower, double upper, double target, double tolerance, F property) {
    double Tm;
    double value;
    int i = 0;
    do {
        Tm = (lower + upper) / 2;
        value = property(Tm);
        if (value > target)
            upper = Tm;
        else
            lower = Tm;
        ++i;
    } while (!(std::fabs(value - target) < tolerance || i > 100));
    return i > 100 ? ErrorValue : Tm;
}

double TRefrigerant::TBubH(double H, double /*TGuess*/) {
    return BisectLiquid(FTMin, FTck, H, std::max(std::fabs(H) / 10000, 1.0), [this](double T) { return HBubT(T, -1); });
}

double TRefrigerant::TBubS(double S, double /*TGuess*/) {
    return BisectLiquid(FTMin, FTck, S, std::max(std::fabs(S) / 10000, 0.01), [this](double T) { return SBubT(T, -1); });
}

double TRefrigerant::VLiqTP(double T, double P, double VGuess) {
    if (T > FTck) return ErrorValue;
    const double Vs = VBubT(T);
    const double Vref = HasGuess(VGuess) ? VGuess : Vs;
    // A first step from the saturated liquid far into the compressed liquid (near the
    // critical point, where the isotherm is flat there) overshoots below zero: it
    // restarts at half the start volume, a liquid twice as dense, from where the
    // Newton falls to the root; restarting at a fifth of it would land on a density
    // where the pressure equation has no meaning.
    const TVolumeNewton scheme{0.001 * Vs, 0.0001 * Vs, Vref, 2.5 * Vref, 10, 0.2};
    const auto p = [&](double v) { return PTV(1, T, v); };
    const double found = SolveVolume(scheme, P, Vs, p);
    if (found == ErrorValue) return found;
    const double V = PolishVolume(T, P, found);
    // The Newton may settle on the unstable middle root of the isotherm (the pressure
    // rising with the volume) or on a vapour-like one; an equation without a liquid
    // branch at T has no liquid volume to give.
    const bool stable = p(V * (1 + 1e-6)) < p(V * (1 - 1e-6));
    return stable && V < FVck ? V : ErrorValue;
}

void TRefrigerant::TVLiqSP(double S, double P, double& T, double& V, double TGuess, double VGuess) {
    try {
        const double t = HasGuess(TGuess) ? TGuess : FTck - 2;
        const double v = HasGuess(VGuess) ? VGuess : VBubT(t);
        SolveTwoVariables(
            *this, {true, false, 1, false, 1e-4, true}, S, P, t, v, T, V,
            [this](double a, double b) { return SGTV(1, a, b); }, [this](double a, double b) { return PTV(1, a, b); },
            [this](double a, double b) { return DSDT(a, b); }, [this](double a, double b) { return DSDV(a, b); },
            [this](double a, double b) { return DPDT(a, b); }, [this](double a, double b) { return DPDV(a, b); });
    } catch (...) {
        T = V = ErrorValue;
    }
}

// The slope of h' over 0.1 K centred on T, or ending at the critical point.
double TRefrigerant::CPBub(double T, double VGuess) {
    const double upper = std::min(T + 0.05, FTck);
    return (HBubT(upper, VGuess) - HBubT(upper - 0.1, VGuess)) / 0.1;
}

// The partial derivatives at constant V or T by central differences of the equation.
double TRefrigerant::DSDT(double T, double V) {
    return CentralDifference([&](double t) { return SGTV(1, t, V); }, T);
}
double TRefrigerant::DSDV(double T, double V) {
    return CentralDifference([&](double v) { return SGTV(1, T, v); }, V);
}
double TRefrigerant::DPDT(double T, double V) {
    return CentralDifference([&](double t) { return PTV(1, t, V); }, T);
}
double TRefrigerant::DPDV(double T, double V) {
    return CentralDifference([&](double v) { return PTV(1, T, v); }, V);
}
double TRefrigerant::DHDT(double T, double V) {
    return CentralDifference([&](double t) { return HGTV(1, t, V); }, T);
}
double TRefrigerant::DHDV(double T, double V) {
    return CentralDifference([&](double v) { return HGTV(1, T, v); }, V);
}

// The quality step of the two-phase splits: a fault there gives X = ErrorValue,
// while a fault in the temperature or pressure step leaves the operation.
template <class F>
static double QualityOrError(F quality) {
    try {
        return quality();
    } catch (...) {
        return ErrorValue;
    }
}

void TRefrigerant::TXPH(double P, double H, double& T, double& X, double TGuess) {
    T = TDewP(P, TGuess);
    const double t = T;
    X = QualityOrError([&] { return CheckedDivide(H - HBubT(t, -1), RT(t)); });
}

void TRefrigerant::TXPS(double P, double S, double& T, double& X, double TGuess) {
    T = TDewP(P, TGuess);
    const double t = T;
    X = QualityOrError([&] { return CheckedDivide((S - SBubT(t, -1)) * t, RT(t)); });
}

void TRefrigerant::PXTH(double T, double H, double& P, double& X) {
    P = PDewT(T);
    X = QualityOrError([&] { return CheckedDivide(H - HBubT(T, -1), RT(T)); });
}

double TRefrigerant::XTP(double /*T*/, double /*P*/) { return ErrorValue; }

}  // namespace coldmere
