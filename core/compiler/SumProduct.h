// SUM and PRODUCT with an index, SUM(X[i], i=1, 3): the call is expanded at compile
// time into one term per index value, each term one operand of the "+" or "*"
// between them. The terms are queued for the conversion, which splices them in.
#pragma once
#include <cstdint>
#include <string>
#include "core/compiler/PostfixCompiler.h"

namespace qel {

// No SUM or PRODUCT expands into more terms than this.
inline constexpr int32_t MaxExpansionTerms = 100000;
// The call has not the indexed form (SUM(X[1..5]) is then the sum of listed values).
inline constexpr int32_t SumFormError = 233;

// SUM (op "+") or PRODUCT (op "*") with an index: the terms are queued for the
// conversion and the working text ends at the call's "(" with the splice mark.
// SumFormError when the call has not the indexed form.
void ExpandSumProduct(std::string& text, const TNameOperand& name, char op);

}  // namespace qel
