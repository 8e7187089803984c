// The compressed liquid: the saturated liquid of its temperature carried to its
// pressure along a Tait isotherm with the generalized constants of Thomson, Brobst and
// Hankinson (AIChE J. 28 (1982) 671), v = vf (1 - C ln((B + P) / (B + Ps))), B and C
// from the reduced temperature and the acentric factor of the fluid's own vapour
// pressure. h and s follow from the same volume (dg = v dP along the isotherm), so that
// every property of a state belongs to its one volume; at the saturation pressure it is
// the saturated liquid. Taking the saturated liquid's volume for every pressure instead
// put R134a's volume 6 % high at 0.85 Tc and 2.8 Pc, and 15 to 20 % at 0.94 Tc.
// Next to Tc the constants lose their meaning (B + Ps falls to 0): above 0.95 Tc B
// levels off from its value there, and the compression is then too small. The caller's
// liquid ends below that above Pc (its limits' LiquidEnd); beyond it a liquid is
// answered only close to its saturation pressure (its top, below).
#pragma once
#include "properties/fluids/kernel/martinhou/MartinHouSolve.h"

namespace qel::martinhou {

// The Tait constants level off above this fraction of Tc.
inline constexpr Real TaitLevelOffInTc = 0.95L;

// Between the liquid's end and Tc a compressed liquid is answered up to this many
// critical pressures times (1 - T/Tc)^1.5 above its saturation pressure (0.01 Pc at
// 0.99 Tc, 0.11 Pc at 0.95 Tc), where it is hardly compressed.
inline constexpr Real NearCriticalLiquidRiseInPc = 10;

// The fluid's acentric factor from its vapour pressure (the bubble pressure of a
// blend) at 0.7 Tc; kept in the context once computed.
Real MartinHouAcentricFactor(TMartinHouContext& k);

// The liquid at one temperature: its saturated state and the constants of its
// isotherm, from which the state at any pressure above the saturation pressure follows
// without another search.
class TMartinHouLiquidIsotherm {
public:
    TMartinHouLiquidIsotherm(TMartinHouContext& k, bool blend, Real T);
    // The saturated liquid (quality 0) of the temperature.
    const TMartinHouStateValues& Saturated() const { return saturated_; }
    // The compressed liquid at P (quality -100); at or below the saturation pressure
    // (at Tc every pressure counts as above it) the saturated liquid's v, u and s.
    void StateAt(Real P, TMartinHouStateValues& st) const;

private:
    TMartinHouStateValues saturated_;
    Real dPs_ = 0, vf_ = 0, dvf_ = 0, B_ = 0, dB_ = 0, C_ = 0;
};

// The compressed liquid at (T, P).
void MartinHouCompressedLiquid(TMartinHouContext& k, bool blend, Real T, Real P, TMartinHouStateValues& st);

// The highest pressure at which the compressed liquid of T is answered: unbounded
// (infinity) up to the liquid's end, then the near-critical rise above Ps.
Real MartinHouLiquidTop(const TMartinHouContext& k, Real T, Real Ps);

}  // namespace qel::martinhou
