#include "coldmere/fluids/PressureCorrection.h"
#include <algorithm>
#include <cmath>
#include "coldmere/CheckedMath.h"

namespace coldmere {

double CorrectForPressure(TPressureCorrection mode, double X0, double Xs, double P, double Ps) {
    if (std::fabs(Ps - LowPressureAnchor) <= 0.01 * std::max(Ps, LowPressureAnchor)) return X0;
    // f is -1 at 1 bar and 0 at Ps; the value Xs + (Xs - X0) f is formed so that both
    // ends come out exactly.
    double f;
    if (mode == TPressureCorrection::Linear) {
        f = (P - Ps) / (Ps - LowPressureAnchor);
    } else {
        const double lnPs = CheckedLn(Ps);
        f = (CheckedLn(P) - lnPs) / (lnPs - std::log(LowPressureAnchor));
    }
    return Xs * (1 + f) - X0 * f;
}

}  // namespace coldmere
