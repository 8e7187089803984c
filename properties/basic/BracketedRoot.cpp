/*
 * Narrows a sign-changing bracket around a residual's zero by weighted false position, keeping the
 * best point met apart from the bracket's ends.
 */
#include "properties/basic/BracketedRoot.h"

#include <cmath>
#include "core/errors/ErrorState.h"

namespace qel {

namespace {
constexpr int32_t MaxSteps = 100;
}

Extended RefineBracket(const std::function<Extended(Extended)>& residual, Extended a, Extended fa, Extended b,
                       Extended fb, Extended tolerance) {
    Extended best = std::fabs(fa) < std::fabs(fb) ? a : b;
    Extended bestF = std::fmin(std::fabs(fa), std::fabs(fb));
    // The weights of the false position; halved at an end that stays put.
    Extended wa = fa, wb = fb;
    int side = 0;
    // Negative codes (warnings) do not stop the search; running out of steps raises no error.
    for (int32_t k = 0; k < MaxSteps && ErrorCode <= 0 && bestF >= tolerance && bestF != 0; ++k) {
        const Extended width = b - a;
        if (std::fabs(width) <= 1e-15L * std::fmax(std::fabs(a), std::fabs(b))) break;
        Extended t = a + width * wa / (wa - wb);
        const Extended margin = 1e-3L * std::fabs(width);
        // Negated so that a NaN t also falls back to the midpoint.
        if (!(std::fabs(t - a) > margin && std::fabs(b - t) > margin)) t = a + width / 2;
        const Extended f = residual(t);
        if (ErrorCode > 0 || !std::isfinite(f)) break;
        if (std::fabs(f) < bestF) {
            best = t;
            bestF = std::fabs(f);
        }
        if ((f > 0) == (fa > 0)) {
            a = t;
            fa = wa = f;
            // The second move of a in a row halves b's weight, pulling the next t towards b:
            // weights 1 and -3 give 0.25 of the width, 1 and -1.5 give 0.4.
            if (side == 1) wb /= 2;
            side = 1;
        } else {
            b = t;
            fb = wb = f;
            if (side == -1) wa /= 2;
            side = -1;
        }
    }
    return best;
}

}  // namespace qel
