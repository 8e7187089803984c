#include "coldmere/StatePhase.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include "coldmere/CompressedLiquid.h"
#include "coldmere/MeasuredReach.h"
#include "coldmere/StateChecks.h"

namespace coldmere {

namespace {

bool Failed(double value) { return value == ErrorValue || !std::isfinite(value); }

std::string StateText(double T, double P) { return "T = " + NumberText(T) + " K, P = " + NumberText(P) + " Pa"; }

std::string Reduced(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

// The band next to the critical point: refused, or left to the fluid's warning.
void HoldToBand(TRefrigerant& fluid, const TMeasuredReach& reach, double T, double P) {
    const double t = T / fluid.Tck(), p = P / fluid.Pck();
    if (t < reach.BandLow || t > reach.BandHigh || p < BandPressure || reach.BandWarned) return;
    throw TStateRefused(fluid.RNumber() + " is not computed next to its critical point (" + StateText(T, P) + ": " +
                        Reduced(t) + " Tc, " + Reduced(p) + " Pc; the band is " + NumberText(reach.BandLow) + " to " +
                        NumberText(reach.BandHigh) + " Tc from " + NumberText(BandPressure) +
                        " Pc up): the library's equations of state were measured there up to 170 % off in density "
                        "and many times off in cp.");
}

// What a range of the liquid answers, for its messages.
const char* Answered(TStateQuantity quantity) {
    switch (quantity) {
        case TStateQuantity::Energy: return "enthalpy and entropy";
        case TStateQuantity::Derivative: return "cp, speed of sound and isentropic exponent";
        default: return "volume";
    }
}

void HoldLiquid(TRefrigerant& fluid, const TMeasuredReach& reach, double T, double P, TStateQuantity quantity) {
    const std::string where = " at " + StateText(T, P);
    if (quantity == TStateQuantity::GasTransport)
        throw TStateRefused(fluid.RNumber() + where + " is a liquid: VISG and TCONG are of the gas (VISBub and "
                                              "TCONBub give the saturated liquid's).");
    double low = reach.VolumeLow, high = reach.VolumeHigh;
    if (quantity == TStateQuantity::Energy) {
        low = reach.EnergyLow;
        high = reach.EnergyHigh;
    } else if (quantity == TStateQuantity::Derivative) {
        low = reach.DerivativeLow;
        high = reach.DerivativeHigh;
    }
    const double t = T / fluid.Tck();
    const std::string what = fluid.RNumber() + "'s liquid " + Answered(quantity) + where +
                             (quantity == TStateQuantity::Volume ? " is" : " are") + " not computed: ";
    if (high <= 0)
        throw TStateRefused(what + "its equation of state was not held within the library's figures to a "
                                   "reference in the liquid.");
    if (t < low || t > high)
        throw TStateRefused(what + "its equation of state holds the library's figures for them from " +
                            NumberText(low) + " to " + NumberText(high) + " Tc only (here " + Reduced(t) + " Tc).");
}

void HoldDensity(TRefrigerant& fluid, const TMeasuredReach& reach, double T, double P, double V, TStatePhase phase) {
    if (Failed(V)) return;
    const double density = fluid.Vck() / V;
    if (phase == TStatePhase::Gas && reach.GasDenseLimit > 0 && density > reach.GasDenseLimit)
        throw TStateRefused(fluid.RNumber() + "'s gas at " + StateText(T, P) + " is not computed: next to its dew " +
                            "line its equation of state holds its stated figures up to " +
                            NumberText(reach.GasDenseLimit) + " times the critical density only (here " +
                            Reduced(density) + ").");
    if (reach.DenseLimit <= 0 || density <= reach.DenseLimit) return;
    throw TStateRefused(fluid.RNumber() + " at " + StateText(T, P) + " is not computed: its equation of state holds " +
                        "its stated figures up to " + NumberText(reach.DenseLimit) +
                        " times the critical density only (here " + Reduced(density) + ").");
}

// The band first (whatever the state's phase), then the phase's own reach.
void Hold(TRefrigerant& fluid, double T, double P, double V, TStatePhase phase, TStateQuantity quantity) {
    const TMeasuredReach& reach = MeasuredReachOf(fluid.RNumber());
    HoldToBand(fluid, reach, T, P);
    if (phase == TStatePhase::Liquid)
        HoldLiquid(fluid, reach, T, P, quantity);
    else
        HoldDensity(fluid, reach, T, P, V, phase);
}

[[noreturn]] void RefuseTwoPhase(TRefrigerant& fluid, const std::string& where, const std::string& between) {
    throw TStateRefused(fluid.RNumber() + " at " + where + " lies inside its two-phase region (" + between +
                        "): this routine gives a single phase only.");
}

}  // namespace

TPhasedState PhasedState(TRefrigerant& fluid, double T, double P, TStateQuantity quantity, double VGuess) {
    TPhasedState state{TStatePhase::Supercritical, ErrorValue};
    // Next to the critical point nothing is computed, not even the phase.
    HoldToBand(fluid, MeasuredReachOf(fluid.RNumber()), T, P);
    if (T < fluid.Tck()) {
        // The bubble pressure only where the state lies above the dew pressure (a blend
        // finds each by an iteration of its own).
        const double dew = fluid.PDewT(T);
        if (Failed(dew)) {
            // A blend's dew pressure may not be found within a few kelvin of its critical
            // point, where every saturation pressure lies above 0.6 Pc: a state far below
            // is the gas all the same.
            if (!(T >= 0.9 * fluid.Tck() && P <= 0.3 * fluid.Pck())) return state;
            state.Phase = TStatePhase::Gas;
        } else if (P <= dew) {
            state.Phase = TStatePhase::Gas;
        } else {
            const double bubble = fluid.PBubT(T);
            if (Failed(bubble)) return state;
            if (P < bubble)
                RefuseTwoPhase(fluid, StateText(T, P),
                               "its dew pressure is " + NumberText(dew) + " Pa and its bubble pressure " +
                                   NumberText(bubble) + " Pa at T");
            // An equation without a liquid there says so before the liquid's reach is held.
            state.Phase = TStatePhase::Liquid;
            if (quantity != TStateQuantity::GasTransport) state.V = CompressedLiquidVolume(fluid, T, P, VGuess);
            Hold(fluid, T, P, state.V, state.Phase, quantity);
            return state;
        }
        if (quantity != TStateQuantity::GasTransport) {
            state.V = fluid.VTP(1, T, P, VGuess);
            // A vapour below the critical temperature is lighter than the critical point;
            // a root denser than that is the liquid's or the unstable one.
            if (!Failed(state.V) && state.V < fluid.Vck())
                throw TStateRefused(fluid.RNumber() + "'s equation of state gives no vapour at " + StateText(T, P) +
                                    ": its root there, " + NumberText(state.V) +
                                    " m3/kg, is denser than the critical point.");
        }
    } else if (quantity != TStateQuantity::GasTransport) {
        state.V = fluid.VTP(1, T, P, VGuess);
    }
    // A transport routine needs the phase and the band; its correlations take T and P.
    Hold(fluid, T, P, state.V, state.Phase, quantity);
    return state;
}

// Below the critical temperature a stable state (the pressure falling with the volume)
// lighter than the critical point is the gas where its pressure lies at or below the
// dew pressure, and one denser is the liquid at or above the bubble pressure; any other
// lies inside the two-phase region, a metastable or unstable state of the equation.
TStatePhase CheckVolumeState(TRefrigerant& fluid, double T, double V, TStateQuantity quantity) {
    TStatePhase phase = TStatePhase::Supercritical;
    const double P = fluid.PTV(1, T, V);
    if (T < fluid.Tck()) {
        const bool light = V >= fluid.Vck();
        const double saturation = light ? fluid.PDewT(T) : fluid.PBubT(T);
        if (Failed(saturation))
            throw TStateRefused(fluid.RNumber() + " has no saturation pressure at T = " + NumberText(T) +
                                " K to place v = " + NumberText(V) + " m3/kg in a phase.");
        const bool stable = fluid.DPDV(T, V) < 0;
        if (stable && (light ? P <= saturation : P >= saturation)) {
            phase = light ? TStatePhase::Gas : TStatePhase::Liquid;
        } else {
            RefuseTwoPhase(fluid, "T = " + NumberText(T) + " K, v = " + NumberText(V) + " m3/kg",
                           std::string("its equation's pressure there, ") + NumberText(P) + " Pa, lies " +
                               (light ? "above its dew pressure " : "below its bubble pressure ") +
                               NumberText(saturation) + " Pa at T" + (stable ? "" : ", on the unstable part of its isotherm"));
        }
    }
    Hold(fluid, T, P, V, phase, quantity);
    return phase;
}

}  // namespace coldmere
