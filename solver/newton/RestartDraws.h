// The random numbers of the solver's restarts: the perturbed start after a singular
// Jacobian and the random starting points of a single unknown that would not
// converge. They come from a generator of their own, seeded the same way at the start
// of every solve, so that a model solves the same on every run; the RANDOM function
// of the equations keeps the program's clock-seeded generator.
#pragma once
#include "core/base/Types.h"

namespace qel {

// Starts the sequence of draws again from its fixed seed.
void SeedRestartDraws();
// The next draw, uniform in [0, 1).
Extended RestartDraw();

}  // namespace qel
