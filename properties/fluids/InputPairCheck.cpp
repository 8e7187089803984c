/*
 * Screens a property call's inputs in two stages, first their number and kinds, then their values,
 * and returns the first fault found or nullopt.
 */
#include "properties/fluids/InputPairCheck.h"

#include <cmath>
#include <utility>
#include "core/errors/MessageIds.h"
#include "core/functions/FluidObject.h"
#include "core/text/NumberFormat.h"

namespace qel {

// The count comes first: with one input the result is ErrTwoInputs, whatever the kinds hold.
std::optional<TFault> InputPairFault(int32_t numInputs, int32_t wanted, int32_t kind1, int32_t kind2) {
    if (numInputs != 2) return TFault(ErrTwoInputs);
    if (kind1 == kind2) return TFault(ErrSameInputs);
    if (wanted == kind1 || wanted == kind2) return TFault(ErrInputIsWanted);
    return std::nullopt;
}

std::optional<TFault> InputValuesFault(int32_t kind1, Extended value1, int32_t kind2, Extended value2,
                                       const std::string& substance) {
    for (const auto& [kind, value] : {std::pair{kind1, value1}, std::pair{kind2, value2}}) {
        std::string text;
        // NaN fails every comparison, so the magnitude test alone would let it pass. Negative
        // infinity is also reported as "Infinity".
        if (!std::isfinite(value) || std::fabs(value) >= InfiniteValue)
            text = std::isnan(value) ? "NaN" : "Infinity";
        else if (kind == piVolume && !(value > 0))
            text = FormatNumber(value, TNumberFormat{FormatAutomatic, 4});
        else
            continue;
        return TFault(ErrParameterOutOfRange, {text, substance});
    }
    return std::nullopt;
}

}  // namespace qel
