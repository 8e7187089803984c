#include "properties/fluids/InputPairCheck.h"

#include <cmath>
#include <utility>
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/functions/FluidObject.h"
#include "core/text/NumberFormat.h"

namespace qel {

bool CheckInputPair(int32_t numInputs, int32_t wanted, int32_t kind1, int32_t kind2) {
    if (numInputs != 2) ErrorCode = ErrTwoInputs;
    else if (kind1 == kind2) ErrorCode = ErrSameInputs;
    else if (wanted == kind1 || wanted == kind2) ErrorCode = ErrInputIsWanted;
    else return true;
    return false;
}

bool CheckInputValues(int32_t kind1, Extended value1, int32_t kind2, Extended value2, const std::string& substance) {
    for (const auto& [kind, value] : {std::pair{kind1, value1}, std::pair{kind2, value2}}) {
        std::string text;
        if (!std::isfinite(value) || std::fabs(value) >= InfiniteValue)
            text = std::isnan(value) ? "NaN" : "Infinity";
        else if (kind == piVolume && !(value > 0))
            text = FormatNumber(value, TNumberFormat{FormatAutomatic, 4});
        else
            continue;
        SetMessageParam(1, text);
        SetMessageParam(2, substance);
        ErrorCode = ErrParameterOutOfRange;
        return false;
    }
    return true;
}

}  // namespace qel
