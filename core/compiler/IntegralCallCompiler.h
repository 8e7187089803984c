// INTEGRAL(integrand, variable[, low, high[, step]]) at compile time: the call is
// registered with the integrator (a reference on the statement, the integration
// variable in the module's entries) and its variable argument becomes the
// variable's index and the reference's number.
#pragma once
#include <cstdint>
#include <string>
#include "core/compiler/BuiltinCalls.h"

namespace qel {

// The step argument added to an INTEGRAL given its limits but no step.
inline constexpr int32_t IntegralDefaultStepMark = 999;

// Compiles an INTEGRAL call of 2, 4 or 5 arguments. ErrIntegralSyntax,
// ErrIntegralVariable, ErrTableIntegralColumn, ErrModuleTableIntegral,
// ErrRoutineIntegral, ErrTooManyIntegrationVariables.
void CompileIntegralCall(std::string& text, TBuiltinCall& call);

}  // namespace qel
