#include "properties/fluids/kernel/martinhou/MartinHouCompressedLiquid.h"

#include <cmath>
#include <limits>
#include "properties/fluids/kernel/martinhou/MartinHouPairs.h"

namespace qel::martinhou {

namespace {

// The generalized constants (Thomson, Brobst and Hankinson 1982): B/Pc = -1 + a t^(1/3)
// + b t^(2/3) + d t + e t^(4/3) with t = 1 - T/Tc and e = exp(f + g w + h w^2), C = j + k w.
constexpr Real TaitA = -9.070217L, TaitB = 62.45326L, TaitD = -135.1102L, TaitF = 4.79594L, TaitG = 0.250047L,
               TaitH = 1.14188L, TaitJ = 0.0861488L, TaitK = 0.0344483L;

// B (psia) and dB/dT at T. Above 0.95 Tc B goes on from its value and slope there and
// levels off within 0.005 Tc, so that B + Ps stays positive up to Tc while h
// and s (which take in dB/dT) stay continuous.
void TaitBOf(const TMartinHouContext& k, Real omega, Real T, Real& B, Real& dB) {
    const Real Tc = k.Tc(), Pc = k.c(mhPc);
    const Real tEnd = 1 - TaitLevelOffInTc;
    const Real t = std::max(1 - T / Tc, tEnd);
    const Real e = std::exp(TaitF + TaitG * omega + TaitH * omega * omega);
    const Real c1 = std::cbrt(t), c2 = c1 * c1;
    B = Pc * (-1 + TaitA * c1 + TaitB * c2 + TaitD * t + e * t * c1);
    // dB/dT = -(dB/dt) / Tc.
    dB = -Pc * (TaitA / (3 * c2) + 2 * TaitB / (3 * c1) + TaitD + 4 * e * c1 / 3) / Tc;
    const Real beyond = T - TaitLevelOffInTc * Tc;
    if (beyond > 0) {
        const Real scale = 0.005L * Tc, fade = std::exp(-beyond / scale);
        B += dB * scale * (1 - fade);
        dB *= fade;
    }
}

}  // namespace

Real MartinHouAcentricFactor(TMartinHouContext& k) {
    if (k.AboveCritical.AcentricFactor > -1) return k.AboveCritical.AcentricFactor;
    if (!(k.AcentricFactor > -1)) {
        const Real P7 = MartinHouSaturationPressure(k, 0.7L * k.Tc());
        k.AcentricFactor = P7 > 0 ? -std::log10(P7 / k.c(mhPc)) - 1 : 0;
    }
    return k.AcentricFactor;
}

TMartinHouLiquidIsotherm::TMartinHouLiquidIsotherm(TMartinHouContext& k, bool blend, Real T) {
    MartinHouStateTx(k, blend, T, 0, saturated_);
    if (k.Failed()) return;
    const Real omega = MartinHouAcentricFactor(k);
    C_ = TaitJ + TaitK * omega;
    TaitBOf(k, omega, T, B_, dB_);
    vf_ = saturated_.v;
    // Slopes of the saturation pressure and the saturated-liquid volume by differences
    // that stay below Tc, where the correlations end.
    const Real Tc = k.Tc(), step = 1e-5L * Tc;
    const Real high = std::min(T + step, Tc), low = high - 2 * step;
    const Real Phigh = MartinHouSaturationPressure(k, high), Plow = MartinHouSaturationPressure(k, low);
    dPs_ = (Phigh - Plow) / (high - low);
    dvf_ = (1 / MartinHouLiquidDensity(k, high) - 1 / MartinHouLiquidDensity(k, low)) / (high - low);
}

void TMartinHouLiquidIsotherm::StateAt(Real P, TMartinHouStateValues& st) const {
    const Real T = saturated_.T, Ps = saturated_.P;
    if (P <= Ps) {
        // No liquid is compressed below its saturation pressure (at Tc itself every
        // pressure takes this path): the saturated liquid, h carrying the pressure.
        st = saturated_;
        st.P = P;
        st.SetEnthalpy();
        st.x = QualityCompressed;
        return;
    }
    const Real L = std::log((B_ + P) / (B_ + Ps));
    // g(T, P) - g(T, Ps) = G, the integral of v dP along the isotherm, and its slope in T
    // at constant P (which takes in the moving lower end, -vf dPs/dT).
    const Real G0 = (P - Ps) * (1 + C_) - C_ * (B_ + P) * L;
    const Real G = vf_ * G0;
    const Real dGdT = dvf_ * G0 + vf_ * (-dPs_ * (1 + C_) - C_ * dB_ * L - C_ * dB_ +
                                         C_ * (B_ + P) * (dB_ + dPs_) / (B_ + Ps));
    const Real ds = -MartinHouJ * (vf_ * dPs_ + dGdT);
    st.T = T;
    st.P = P;
    st.v = vf_ * (1 - C_ * L);
    st.s = saturated_.s + ds;
    st.h = saturated_.h + MartinHouJ * G + T * ds;
    st.SetIntEnergy();
    st.x = QualityCompressed;
}

void MartinHouCompressedLiquid(TMartinHouContext& k, bool blend, Real T, Real P, TMartinHouStateValues& st) {
    const TMartinHouLiquidIsotherm isotherm(k, blend, T);
    if (k.Failed()) return;
    isotherm.StateAt(P, st);
}

Real MartinHouLiquidTop(const TMartinHouContext& k, Real T, Real Ps) {
    const TMartinHouAboveCriticalLimits& lim = k.AboveCritical;
    if (!lim.Set() || !lim.PastLiquidEnd(T)) return std::numeric_limits<Real>::infinity();
    const Real t = std::max(1 - T / k.Tc(), Real(0));
    return Ps + NearCriticalLiquidRiseInPc * t * std::sqrt(t) * k.c(mhPc);
}

}  // namespace qel::martinhou
