#include "properties/fluids/InputPairCheck.h"

#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"

namespace qel {

bool CheckInputPair(int32_t numInputs, int32_t wanted, int32_t kind1, int32_t kind2) {
    if (numInputs != 2) ErrorCode = ErrTwoInputs;
    else if (kind1 == kind2) ErrorCode = ErrSameInputs;
    else if (wanted == kind1 || wanted == kind2) ErrorCode = ErrInputIsWanted;
    else return true;
    return false;
}

}  // namespace qel
