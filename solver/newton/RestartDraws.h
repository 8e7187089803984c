// The numbers of the solver's restarts: the perturbed start of a block after a
// singular Jacobian and the random starting points of a single unknown that would not
// converge. Each is drawn from what it perturbs (a variable's name, an equation's
// text) and the attempt's number, never from a sequence shared by the whole solve:
// so a block's restart depends on the block alone, not on how many blocks drew before
// it or on the order of its lines, and a model solves the same on every run. The
// RANDOM function of the equations keeps the program's clock-seeded generator.
#pragma once
#include <cstdint>
#include <string_view>
#include "core/base/Types.h"

namespace qel {

// A number in [0, 1) fixed by key and attempt (the same with every standard library).
Extended RestartDraw(std::string_view key, uint32_t attempt);

}  // namespace qel
