// Where each fluid's equation of state was held against a reference equation of the
// same fluid. The (T, P) routines answer a liquid state only where its equation was
// found within 3 % in density (its volume), within 10 kJ/kg in enthalpy from the
// dilute gas at the same temperature (its h and s), and within 10 % in cp and 15 % in
// the speed of sound (cp, the speed of sound and the isentropic exponent); nothing in
// the band next to the critical point, where the library's equations were found from
// a few to a hundred and more per cent off in density and several times off in cp; and
// no gas or supercritical state of R23 above a fifth of its critical density, where its
// density was found up to 42 % off, nor the dense gas next to the dew line of ammonia
// and carbon dioxide, up to 21 % and 12 % off in cp (StatePhase.h). A fluid not in
// the table was not
// measured: its liquid is not answered and its band is refused.
#pragma once
#include <string>

namespace coldmere {

struct TMeasuredReach {
    const char* RNumber;
    // T/Tc where the liquid's volume is answered (0, 0: nowhere), its enthalpy and
    // entropy, and its cp, speed of sound and isentropic exponent.
    double VolumeLow, VolumeHigh;
    double EnergyLow, EnergyHigh;
    double DerivativeLow, DerivativeHigh;
    // The band next to the critical point: from BandLow to BandHigh Tc at BandPressure
    // Pc and above.
    double BandLow, BandHigh;
    // True: the band is computed, with the fluid's own warning (StateNote); false: refused.
    bool BandWarned;
    // The reduced density vc/v above which a gas or supercritical state is refused
    // (0: none).
    double DenseLimit;
    // The reduced density above which a gas below the critical temperature is refused
    // (0: none): next to the dew line, where the equation's vapour runs off.
    double GasDenseLimit;
};

// The lowest pressure of the band, in critical pressures.
inline constexpr double BandPressure = 0.8;

// The row of a fluid, or the row of a fluid that was not measured.
const TMeasuredReach& MeasuredReachOf(const std::string& rNumber);

}  // namespace coldmere
