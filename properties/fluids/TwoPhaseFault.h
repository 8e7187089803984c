// The refusal of a property that a two-phase state does not have, shared by the fluid
// families.
#pragma once
#include <optional>
#include "core/base/Types.h"
#include "core/errors/Fault.h"
#include "core/errors/MessageIds.h"
#include "core/text/NumberFormat.h"

namespace qel {

// ErrTwoPhaseProperty naming the property and the quality for a wet state (a quality
// x strictly between 0.001 and 0.999).
inline std::optional<TFault> TwoPhaseFault(const char* property, Extended x) {
    if (!(x > 0.001L && x < 0.999L)) return std::nullopt;
    return TFault(ErrTwoPhaseProperty, {property, FormatNumber(x, TNumberFormat{FormatAutomatic, 4})});
}

}  // namespace qel
