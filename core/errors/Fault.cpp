/*
 * Turns a fault into message text in two ways, one through the global error state and one through
 * a local parameter array.
 */
#include "core/errors/Fault.h"

#include <array>
#include "core/base/Types.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageTable.h"
#include "core/model/ModelStore.h"

namespace qel {

void RaiseFault(const TFault& fault) {
    for (std::size_t i = 0; i < fault.Params.size() && i < 4; ++i)
        SetMessageParam(static_cast<int>(i) + 1, fault.Params[i]);
    ErrorCode = fault.Id;
    // This overload fills the text from MessageParams, so the parameters must be set first.
    MessageText = LoadMessageText(fault.Id);
    if (fault.Equation) ErrorEquation = fault.Equation;
}

std::string FaultText(const TFault& fault) {
    std::array<std::string, 5> params;
    // Slot 0 stays empty: Params[0] goes to slot 1, for %%1.
    for (std::size_t i = 0; i < fault.Params.size() && i < 4; ++i) params[i + 1] = CutCopy(fault.Params[i], 120);
    return LoadMessageText(fault.Id, params);
}

}  // namespace qel
