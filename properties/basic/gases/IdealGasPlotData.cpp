// Property-plot data of the ideal gases: default values of the families of lines
// and the points of one line, in the user's units.
#include <cmath>
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/settings/Settings.h"
#include "core/units/PropertyUnits.h"
#include "properties/basic/gases/AirFluid.h"
#include "properties/basic/PropertyUnitsScope.h"

namespace qel {

namespace {

// In K. Both ends lie inside 250 to 1500 K, the narrowest fit range of the gases in
// IdealGasFluid.cpp, so lines drawn over T stay within those fits.
constexpr Extended Tlow = 273.15L, Thigh = 1500;
constexpr Extended Plow = 10, Phigh = 1000;

// The pressure range of the isotherm and isentrope lines, already in the user's
// unit: round numbers of that unit.
void LinePressureRange(Extended& low, Extended& high) {
    // The pressure unit is tested before the unit system and so takes precedence over it.
    if (UnitSettings.PressureUnit == 1) {
        low = 0.1L;
        high = 10;
    } else if (EnglishUnitsOn()) {
        low = 1;
        high = 100;
    } else {
        low = Plow;
        high = Phigh;
    }
}

// Halves round away from zero, and step must not be 0.
Extended Nearest(Extended value, Extended step) { return std::round(value / step) * step; }

// Six line values from first upward by step (step 0 to 0.1: to 0.01; still 0: an
// exact sixth of the span, so the six stay distinct).
void SixValues(TPlotValues& values, int32_t& n, Extended first, Extended span) {
    // A span of 3.1 gives 0.517, rounded to a step of 0.5. A span of 0.2 gives 0.033, which rounds
    // to 0 and then to 0.03. A span of 0.02 falls through to 0.00333.
    Extended step = Nearest(span / 6, 0.1L);
    if (step == 0) step = Nearest(span / 6, 0.01L);
    if (step == 0) step = span / 6;
    n = 6;
    for (int k = 0; k < 6; ++k) values[k] = first + k * step;
}

}  // namespace

// The tens digit of request picks the axes (x-y): 1 s-T, 2 v-T, 3 v-P, 4 h-P, 6 s-h. A last digit
// of 0 or 5 asks for default line values, 3 or 6 for the points of one line.
void TAirFluid::PlotData(int32_t request, int32_t& n, TPlotValues& values, int32_t& count, std::vector<Extended>& xs,
                         std::vector<Extended>& ys) {
    TPropertyUnitsScope userUnits(1);
    // SetReferenceOffsets leaves Checking set, which would silence the range warnings of h and s.
    Checking = 0;
    // For a line, n is an input: the 1-based place of its value in values, in user units. Any n
    // outside 1 to 10 reads as 0 instead of overrunning the array.
    auto lineValue = [&](TQuantityCode code) { return ToInternal(code, n >= 1 && n <= 10 ? values[n - 1] : 0); };
    auto addPoint = [&](TQuantityCode xCode, Extended x, TQuantityCode yCode, Extended y) {
        xs.push_back(ToUser(xCode, x));
        ys.push_back(ToUser(yCode, y));
    };
    // Both ends are included: 18 points from 273.15 to 1500 K lie 72.17 K apart.
    auto evenly = [](Extended a, Extended b, int points, int k) { return a + (b - a) * k / (points - 1); };
    // Equal ratios instead of equal differences, so both ends must be positive. From 10 to 1000 in
    // 18 points each value is 1.311 times the one before.
    auto logEvenly = [](Extended a, Extended b, int points, int k) {
        return std::exp(std::log(a) + (std::log(b) - std::log(a)) * k / (points - 1));
    };
    auto startLine = [&] {
        xs.clear();
        ys.clear();
        count = 0;
    };
    switch (request) {
        case 1:
            n = 4;
            values.fill(0);
            values[0] = MolWeight;
            return;
        case 10: case 20: case 60:
            n = 4;
            values = {ToUser(qcPressure, 100), ToUser(qcPressure, 200), ToUser(qcPressure, 500), ToUser(qcPressure, 1000)};
            startLine();
            return;
        case 30: case 40:
            n = 4;
            values = {ToUser(qcTemperature, 300), ToUser(qcTemperature, 500), ToUser(qcTemperature, 1000),
                      ToUser(qcTemperature, 1500)};
            startLine();
            return;
        case 11: case 12: case 21: case 22: case 31: case 32: case 41: case 42: case 61: case 62:
            startLine();
            return;
        case 13: case 23: case 63: {
            const Extended p = lineValue(qcPressure);
            startLine();
            // The test comes after a point is added, so the point that sets an error is still
            // kept. Warnings have negative codes and do not stop the line.
            for (int k = 0; k < 18 && ErrorCode <= 0; ++k) {
                const Extended t = evenly(Tlow, Thigh, 18, k);
                if (request == 13) addPoint(qcEntropy, EntropyAt(t, p), qcTemperature, t);
                if (request == 23) addPoint(qcVolume, GasConstant * t / p, qcTemperature, t);
                if (request == 63) addPoint(qcEntropy, EntropyAt(t, p), qcEnthalpy, EnthalpyAtTemperature(t));
            }
            break;
        }
        case 15: {
            // Volumes from RT/P, smallest at the low temperature and 1000 kPa, largest at the high
            // one and 10 kPa. They differ by a factor of 549, hence the logarithmic spacing: each
            // value is 3.53 times the last.
            const Extended first = GasConstant * Tlow / 1000, last = GasConstant * Thigh / 10;
            n = 6;
            for (int k = 0; k < 6; ++k) values[k] = ToUser(qcVolume, logEvenly(first, last, 6, k));
            return;
        }
        case 16: case 26: {
            const Extended line = lineValue(request == 16 ? qcVolume : qcEntropy);
            startLine();
            for (int k = 0; k < 24; ++k) {
                // Keeps an error at one temperature from carrying over to the next; this loop
                // never stops early and adds all 24 points.
                ClearErrorState();
                const Extended t = evenly(Thigh, Tlow, 24, k);
                if (request == 16) {
                    addPoint(qcEntropy, EntropyAt(t, GasConstant * t / line), qcTemperature, t);
                } else {
                    addPoint(qcVolume, GasConstant * t / PressureFromTemperatureEntropy(t, line), qcTemperature, t);
                }
            }
            break;
        }
        case 25: {
            const Extended s1 = ToUser(qcEntropy, EntropyAt(Tlow, GasConstant * Tlow / 1000));
            const Extended s2 = ToUser(qcEntropy, EntropyAt(Thigh, GasConstant * Thigh / 0.001L));
            // Starts half a step above s1, so the values sit in the middle of six equal slices.
            // With s1 = 4.1 and s2 = 6.5 they run from 4.3 to 6.3 by 0.4.
            SixValues(values, n, Nearest(s1 + (s2 - s1) / 12, 0.1L), s2 - s1);
            return;
        }
        case 35: case 45: {
            const Extended s1 = ToUser(qcEntropy, EntropyAt(Tlow, 500));
            const Extended s2 = ToUser(qcEntropy, EntropyAt(Thigh, 1000));
            SixValues(values, n, Nearest(s1 + 1.5L * (s2 - s1) / 6, 0.1L), s2 - s1);
            return;
        }
        case 33: case 43: case 36: case 46: {
            Extended low = 0, high = 0;
            // These limits are in the user's unit, so pUser goes into ys unconverted, while the
            // gas relations need p.
            LinePressureRange(low, high);
            const bool isotherm = request == 33 || request == 43;
            const Extended line = lineValue(isotherm ? qcTemperature : qcEntropy);
            const int points = isotherm ? 18 : 24;
            startLine();
            for (int k = 0; k < points; ++k) {
                const bool logSpaced = request == 33 || request == 46;
                const Extended pUser = logSpaced ? logEvenly(low, high, points, k) : evenly(low, high, points, k);
                const Extended p = ToInternal(qcPressure, pUser);
                if (request == 33) {
                    ClearErrorState();
                    xs.push_back(ToUser(qcVolume, GasConstant * line / p));
                } else if (request == 43) {
                    // The enthalpy of an ideal gas does not depend on pressure, so all points of
                    // this isotherm share one x.
                    xs.push_back(ToUser(qcEnthalpy, EnthalpyAtTemperature(line)));
                } else {
                    const Extended t = TemperatureFromPressureEntropy(p, line);
                    if (ErrorCode > 0) {
                        // A point that cannot be computed is left out of the line.
                        if (request == 36) {
                            ClearErrorState();
                            continue;
                        }
                        break;
                    }
                    xs.push_back(request == 36 ? ToUser(qcVolume, GasConstant * t / p)
                                               : ToUser(qcEnthalpy, EnthalpyAtTemperature(t)));
                }
                ys.push_back(pUser);
            }
            break;
        }
        default:
            return;
    }
    // Reached only by the requests that compute points; the others return from inside the switch.
    count = static_cast<int32_t>(xs.size());
}

}  // namespace qel
