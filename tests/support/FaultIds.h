// The message id of a returned fault, 0 for none: lets a table of cases hold successes
// and faults alike.
#pragma once
#include <cstdint>
#include <optional>
#include "core/errors/Fault.h"

namespace qel::test {

inline int32_t FaultId(const std::optional<TFault>& fault) { return fault ? fault->Id : 0; }

}  // namespace qel::test
