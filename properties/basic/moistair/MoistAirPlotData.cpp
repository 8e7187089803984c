// Psychrometric-chart data of moist air: the default lines and the points of the
// saturation, relative-humidity and wet-bulb lines, in the user's units.
#include "core/errors/ErrorState.h"
#include "properties/basic/PropertyUnitsScope.h"
#include "properties/basic/moistair/AirH2OFluid.h"
#include "properties/basic/moistair/MoistAirCorrelations.h"

namespace qel {

// Request 1 checks the chart pressure, 50 fills in the defaults, and 51 to 53 trace a line into xs
// and ys. A line that runs into an error keeps the points found before it, count reports how many
// there are, and ErrorCode stays set.
void TAirH2OFluid::PlotData(int32_t request, int32_t& n, TPlotValues& values, int32_t& count,
                            std::vector<Extended>& xs, std::vector<Extended>& ys) {
    TPropertyUnitsScope userUnits(1);
    Checking = 0;
    const bool english = EnglishUnitsOn();
    const Extended tMin = english ? 272.0L : 273.15L;
    const Extended tMax = english ? 310.92777L : 313.15L;
    // values[7..9] (1-based 8..10) are the chart's lowest and highest temperature and
    // its pressure.
    const Extended lowT = ToInternal(qcTemperature, values[7]);
    const Extended highT = ToInternal(qcTemperature, values[8]);
    const Extended chartP = ToInternal(qcPressure, values[9]);
    auto humRat = [&](Extended t, Extended r) {
        TPsychState s;
        s.HasT = s.HasP = s.HasR = true;
        s.T = t;
        s.P = chartP;
        s.R = r;
        return HumRatOf(s);
    };
    switch (request) {
        case 1:
            // If water at the highest temperature has a saturation pressure above the chart's,
            // there is no saturated air at that end, and n tells so with -1.
            n = MoistSatPressure(highT) > chartP ? -1 : 2;
            return;
        case 50:
            n = 6;
            // 10 to 35 C in steps of 5 K, or about 40 to 90 F in steps of 10 F.
            for (int k = 0; k < 6; ++k)
                values[k] = ToUser(qcTemperature, english ? 277.5555L + 5.5555555L * k : 283.15L + 5 * k);
            values[6] = ToUser(qcTemperature, 0);
            values[7] = ToUser(qcTemperature, tMin);
            values[8] = ToUser(qcTemperature, tMax);
            values[9] = ToUser(qcPressure, 101.3L);
            NumInputs = 3;
            InputKinds = {piTemperature, piRelHum, piPressure};
            return;
        case 51: case 52: {
            // Request 52 takes its relative humidity from slot n, counted from 1; an n outside 1
            // to 10 falls back to saturation.
            const Extended r = request == 51 ? 1 : (n >= 1 && n <= 10 ? values[n - 1] : 1);
            xs.clear();
            ys.clear();
            for (int k = 0; k < 19; ++k) {
                // 19 points span 18 equal intervals: from 273.15 to 313.15 K the step is 2.22 K.
                const Extended t = lowT + (highT - lowT) * k / 18;
                const Extended w = humRat(t, r);
                if (ErrorCode > 0) break;
                xs.push_back(ToUser(qcTemperature, t));
                ys.push_back(w);
            }
            break;
        }
        case 53: {
            const Extended wetBulb = ToInternal(qcTemperature, n >= 1 && n <= 10 ? values[n - 1] : 0);
            xs.clear();
            ys.clear();
            // The line begins on the saturation curve, where dry bulb and wet bulb coincide, and
            // then moves to drier, warmer air as k lowers the relative humidity from 1 to 0.
            const Extended first = humRat(wetBulb, 1);
            if (ErrorCode <= 0) {
                xs.push_back(ToUser(qcTemperature, wetBulb));
                ys.push_back(first);
            }
            for (int k = 10; k >= 0 && ErrorCode <= 0; --k) {
                TPsychState s;
                s.HasB = s.HasP = s.HasR = true;
                s.B = wetBulb;
                s.P = chartP;
                s.R = k / 10.0L;
                const Extended t = TemperatureOf(s);
                const Extended w = HumRatOf(s);
                if (ErrorCode > 0) break;
                xs.push_back(ToUser(qcTemperature, t));
                ys.push_back(w);
                // Tested after the point is stored, so the line reaches past the chart's warm edge
                // before it stops.
                if (t > highT + 10) break;
            }
            break;
        }
        default:
            return;
    }
    count = static_cast<int32_t>(xs.size());
}

}  // namespace qel
