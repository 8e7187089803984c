// The pressure correction of the gas transport correlations: below the critical
// temperature a gas viscosity or conductivity lies on a straight line, in P or in
// ln P, through the low-pressure value X0 at 1 bar and the saturated-vapour value Xs
// at the dew pressure Ps, extrapolated beyond both; at and above Tck it is X0.
#pragma once
#include "coldmere/fluids/Refrigerant.h"

namespace coldmere {

enum class TPressureCorrection { Linear, Logarithmic };

// The low-pressure anchor, Pa.
inline constexpr double LowPressureAnchor = 100000;

// The value at P between X0 (at 1 bar) and Xs (at Ps): exactly X0 at 1 bar and
// exactly Xs at Ps. When the two anchors lie within 1 % of each other the line
// through them says nothing (a tiny difference of pressures would scale Xs - X0 by
// an enormous factor), and the value is X0.
double CorrectForPressure(TPressureCorrection mode, double X0, double Xs, double P, double Ps);

// A gas correlation with the pressure correction: X0(T) at and above Tck; below it
// the corrected value between X0(T) and Xs(T) at the fluid's PDewT(T).
template <class LowPressure, class Saturated>
double GasTransport(TRefrigerant& fluid, TPressureCorrection mode, double T, double P, LowPressure X0, Saturated Xs) {
    const double low = X0(T);
    if (T >= fluid.Tck()) return low;
    // A dew pressure the fluid cannot give makes the value unknown, never X0.
    const double Ps = fluid.PDewT(T);
    if (Ps == ErrorValue) return ErrorValue;
    return CorrectForPressure(mode, low, Xs(T), P, Ps);
}

}  // namespace coldmere
