#include "properties/basic/gases/GasTemperatureSearch.h"

#include <cmath>
#include "core/errors/ErrorState.h"
#include "properties/basic/BracketedRoot.h"

namespace qel {

namespace {

// Each step outside the range widens it by this factor; the residual must fall
// from one step to the next, or the fit has turned.
constexpr Extended ExtensionStep = 1.25L;
constexpr Extended ExtensionReach = 2;

struct TBracket {
    Extended A, FA, B, FB;  // FA >= 0 >= FB for a falling residual
};

// Moves the end of the range outward until the residual changes sign.
bool Extend(const std::function<Extended(Extended)>& residual, TBracket& br, bool upward, Extended limit) {
    while (ErrorCode <= 0) {
        const Extended from = upward ? br.B : br.A;
        const Extended fFrom = upward ? br.FB : br.FA;
        if (upward ? from >= limit : from <= limit) return false;
        const Extended to = upward ? std::fmin(from * ExtensionStep, limit) : std::fmax(from / ExtensionStep, limit);
        const Extended fTo = residual(to);
        if (ErrorCode > 0 || !std::isfinite(fTo)) return false;
        if (upward ? fTo >= fFrom : fTo <= fFrom) return false;  // the fit turned
        if (upward) {
            br.A = from;
            br.FA = fFrom;
            br.B = to;
            br.FB = fTo;
            if (fTo <= 0) return true;
        } else {
            br.B = from;
            br.FB = fFrom;
            br.A = to;
            br.FA = fTo;
            if (fTo >= 0) return true;
        }
    }
    return false;
}

}  // namespace

bool FindGasTemperature(const std::function<Extended(Extended)>& residual, Extended low, Extended high,
                        Extended& t) {
    TBracket br{low, residual(low), high, residual(high)};
    t = low;
    if (ErrorCode > 0 || !std::isfinite(br.FA) || !std::isfinite(br.FB)) return false;
    if (br.FA == 0 || br.FB == 0) {
        t = br.FA == 0 ? low : high;
        return true;
    }
    if (br.FA < 0 && br.FB < 0) {
        if (!Extend(residual, br, false, low / ExtensionReach)) return false;
    } else if (br.FA > 0 && br.FB > 0) {
        t = high;
        if (!Extend(residual, br, true, high * ExtensionReach)) return false;
    } else if (br.FA < br.FB) {
        return false;  // rising over the range: no usable fit
    }
    t = RefineBracket(residual, br.A, br.FA, br.B, br.FB, 0);
    return ErrorCode <= 0;
}

}  // namespace qel
