/*
 * Evaluates the specific-heat integrals and plain polynomials of a gas from coefficients passed
 * in, keeping no state between calls.
 */
#include "properties/basic/gases/IdealGasRecord.h"

#include "core/base/NumericHelpers.h"

namespace qel {

Extended CpSeriesEnthalpy(std::span<const TCpTerm> terms, Extended scale, Extended temperature) {
    const Extended theta = temperature / scale;
    Extended sum = 0;
    for (const TCpTerm& term : terms) {
        if (term.Coefficient == 0) continue;
        const Extended power = term.Exponent + 1;
        sum += power == 0 ? term.Coefficient * SafeLn(theta)
                          : term.Coefficient * PowerReal(theta, power) / power;
    }
    // The terms were integrated over theta; dT = scale dtheta brings the factor back, which dT/T
    // in the entropy cancels.
    return scale * sum;
}

Extended CpSeriesEntropy(std::span<const TCpTerm> terms, Extended scale, Extended temperature) {
    const Extended theta = temperature / scale;
    Extended sum = 0;
    for (const TCpTerm& term : terms) {
        if (term.Coefficient == 0) continue;
        sum += term.Exponent == 0 ? term.Coefficient * SafeLn(theta)
                                  : term.Coefficient * PowerReal(theta, term.Exponent) / term.Exponent;
    }
    return sum;
}

Extended Polynomial(std::span<const Extended> coefficients, Extended x) {
    Extended sum = 0;
    // Horner's scheme: {1, 2, 3} at x = 2 runs 3, 8, 17. An empty span gives 0.
    for (std::size_t k = coefficients.size(); k-- > 0;) sum = sum * x + coefficients[k];
    return sum;
}

}  // namespace qel
