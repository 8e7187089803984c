// The saturation and ideal-gas forms the Reynolds-equation families and their
// members share.
#pragma once
#include <cstdint>
#include "coldmere/fluids/ReynoldsSets.h"

namespace coldmere {

// Above this fraction of Tck the 11- and 19-term dew curves stand at the
// critical point and every family's liquid density at DL1.
inline constexpr double CriticalGuard = 0.999999;

// ln(P/Pck) = (Tck/T - 1) sum(i=1..8) VPi (T/Tp - 1)^(i-1); Pck above the
// guard. With slope, the derivative dP/dT instead (0 above the guard).
double SeriesDewPressure(double T, double Tck, double Pck, const TCoefficientGroup<8>& VP,
                         const TCoefficientGroup<1>& Tp, bool slope);

// The saturated-liquid volume 1/rho, rho = DL1 + sum(i=2..6) DLi (1 -
// T/Tck)^((i-1)/3); 1/DL1 above the guard.
double LiquidVolumeSeries(double T, double Tck, const TCoefficientGroup<6>& DL);

// The integrals from T0 to T of cv0 = CV1/T + CV2 + CV3 T + CV4 T^2 + CV5 T^3 +
// CV6 T^4: of cv0 dT with Selector 1, of cv0/T dT otherwise.
double InverseTPolynomialIdealGas(uint8_t Selector, const double (&CV)[6], double T, double T0);

// The same for the 32-term family's cv0 = CV1/T^3 + CV2/T^2 + CV3/T + CV4 + CV5
// T + CV6 T^2 + CV7 T^3 + CV8 u^2 e^u/(e^u - 1)^2, u = CV9/T.
double PlanckIdealGas(uint8_t Selector, const double (&CV)[9], double T, double T0);

}  // namespace coldmere
