// The parts of an axis label: a plain number, or a mantissa, a multiplication sign,
// "10" and a raised exponent for a label in exponential form.
#pragma once
#include <string>

namespace qel::plots {

struct TickLabelParts {
    bool Exponential = false;
    std::string Mantissa;  // "" for a mantissa of 1, "-" for -1
    bool Times = false;    // an "x" between the mantissa and "10"
    std::string Exponent;  // without a plus sign or leading zero: "3", "-5", "12"
};

TickLabelParts SplitTickLabel(const std::string& text);

}  // namespace qel::plots
