#include "coldmere/fluids/MartinHouSets.h"

namespace coldmere {

namespace {

// The exact definitions: the pound is 0.45359237 kg, the foot 0.3048 m, the pound-force
// 0.45359237 kg times 9.80665 m/s2, the IT Btu per pound 2326 J/kg.
constexpr double kPascalPerPsia = 0.45359237 * 9.80665 / (0.0254 * 0.0254);
constexpr double kCubicMetrePerKgPerCubicFootPerPound = 0.3048 * 0.3048 * 0.3048 / 0.45359237;
constexpr double kJoulePerKgKelvinPerBtuPerPoundRankine = 2326.0 * 1.8;
constexpr double kRankinePerKelvin = 1.8;

}  // namespace

bool MartinHouFieldsInSI(const qel::martinhou::TMartinHouPublishedSet<double>& english, TMartinHouFields& si) {
    if (english.Cv[4] != 0) return false;
    si = TMartinHouFields{};
    // Term i of the equation is divided by (v - b)^i: its coefficient carries v^i.
    double volume = kCubicMetrePerKgPerCubicFootPerPound * kCubicMetrePerKgPerCubicFootPerPound;
    for (int i = 0; i < 5; ++i) {
        si.A[i] = english.A[i] * kPascalPerPsia * volume;
        si.B[i] = english.B[i] * kPascalPerPsia * volume * kRankinePerKelvin;
        si.C[i] = english.C[i] * kPascalPerPsia * volume;
        volume *= kCubicMetrePerKgPerCubicFootPerPound;
    }
    si.R = english.R * kPascalPerPsia * kCubicMetrePerKgPerCubicFootPerPound * kRankinePerKelvin;
    si.b = english.b * kCubicMetrePerKgPerCubicFootPerPound;
    si.k = english.k;
    si.Alpha = english.Alpha;
    si.CPrime = english.CPrime;
    // cv0 = a + b' T + c T^2 + d T^3 with T in R = 1.8 T in K.
    double rankine = 1;
    for (int j = 0; j < 4; ++j) {
        si.CP[j] = english.Cv[j] * kJoulePerKgKelvinPerBtuPerPoundRankine * rankine;
        rankine *= kRankinePerKelvin;
    }
    return true;
}

}  // namespace coldmere
