// A Martin-Hou fluid's model without the limits of the program, on one of its two
// branches, at any (T, P) in SI units: the compressed liquid (the Tait isotherm of
// the saturated liquid, below the 0.95 Tc where its constants level off) or the
// equation of state (its largest root, the vapour's below Tc). The near-critical tests
// take the deviations of these values from a reference table's rows, and between the
// rows interpolate them: the program answers a state only where the model's own
// deviations around it lie within the figure.
#pragma once
#include <cmath>
#include "properties/fluids/MartinHouKernelSupport.h"
#include "properties/fluids/kernel/martinhou/MartinHouCompressedLiquid.h"
#include "properties/fluids/kernel/martinhou/MartinHouNearCritical.h"

namespace qel::test {

enum class TModelBranch { Liquid, Equation };

// v in m3/kg, h in kJ/kg, cp in kJ/kg-K, w in m/s (0 where the branch has none there).
struct TRawState {
    bool ok = false;
    Real v = 0, h = 0, cp = 0, w = 0;
};

class TRawMartinHou {
public:
    TRawMartinHou(int dataSet, bool blend) : fluid_(dataSet), blend_(blend) {}

    Real Tc() const { return fluid_.k.Tc(); }

    TRawState At(TModelBranch branch, Real TK, Real PkPa) {
        TRawState r;
        const Real T = TK * RankinePerK, P = PkPa * PsiaPerKPa;
        Real v = 0, h = 0;
        if (!English(branch, T, P, v, h)) return r;
        r.ok = true;
        r.v = v * M3PerFt3Lbm;
        r.h = h * KJPerBtu;
        // cp by a central difference on the same branch (one-sided at its end).
        constexpr Real dT = 0.01L;
        Real v1 = 0, h1 = 0, v2 = 0, h2 = 0;
        const bool up = English(branch, T + dT, P, v1, h1), down = English(branch, T - dT, P, v2, h2);
        if (up && down) r.cp = (h1 - h2) / (2 * dT) * KJPerKgKPerBtuLbmR;
        else if (up) r.cp = (h1 - h) / dT * KJPerKgKPerBtuLbmR;
        else if (down) r.cp = (h - h2) / dT * KJPerKgKPerBtuLbmR;
        if (branch == TModelBranch::Equation && r.cp > 0) {
            // cv at constant v, and w^2 = (cp/cv) (dP/drho)T.
            auto& k = fluid_.k;
            const auto u = [&](Real t) {
                const Real p = martinhou::MartinHouPressure(k, t, v);
                return martinhou::MartinHouEnthalpy(k, t, v, p) - martinhou::MartinHouPv * p * v;
            };
            const Real cv = (u(T + dT) - u(T - dT)) / (2 * dT) * KJPerKgKPerBtuLbmR;
            const Real dPdRho = -v * v * martinhou::MartinHouDPDV(k, T, v) / PsiaPerKPa * 1000 / KgM3PerLbmFt3;
            if (cv > 0 && dPdRho > 0) r.w = std::sqrt(r.cp / cv * dPdRho);
        }
        return r;
    }

private:
    static constexpr Real RankinePerK = 1.8L, PsiaPerKPa = 0.145084L, M3PerFt3Lbm = 0.06242797L,
                          KJPerBtu = 2.326L, KJPerKgKPerBtuLbmR = 4.18689L, KgM3PerLbmFt3 = 16.01846L;

    // The branch's v and h at (T, P) in English units; false where it has none.
    bool English(TModelBranch branch, Real T, Real P, Real& v, Real& h) {
        auto& k = fluid_.k;
        k.Status = martinhou::mhOk;
        const Real Tc = k.Tc();
        const bool belowTc = T < Tc;
        const Real Ps = belowTc ? martinhou::MartinHouSaturationPressure(k, T) : 0;
        if (k.Failed()) return false;
        if (branch == TModelBranch::Liquid) {
            if (!(belowTc && P > Ps && T < martinhou::TaitLevelOffInTc * Tc)) return false;
            const martinhou::TMartinHouLiquidIsotherm isotherm(k, blend_, T);
            martinhou::TMartinHouStateValues st;
            isotherm.StateAt(P, st);
            v = st.v;
            h = st.h;
            return !k.Failed();
        }
        // Below Tc the equation's branch is the vapour's, below the saturation pressure.
        if (belowTc && P >= Ps) return false;
        v = belowTc ? martinhou::MartinHouVolumeOnEquation(k, T, P) : martinhou::MartinHouLargestRootVolume(k, T, P);
        if (k.Failed()) return false;
        h = martinhou::MartinHouEnthalpy(k, T, v, P);
        return !k.Failed();
    }

    TKernelFluid fluid_;
    bool blend_;
};

}  // namespace qel::test
