// The parts of an axis label: a plain number, or a mantissa, a multiplication sign,
// "10" and a raised exponent for a label in exponential form.
#pragma once
#include <string>
#include "core/base/DrawingHelpers.h"

namespace qel::plots {

struct TickLabelParts {
    bool Exponential = false;
    std::string Mantissa;  // "" for a mantissa of 1, "-" for -1
    bool Times = false;    // an "x" between the mantissa and "10"
    std::string Exponent;  // without a plus sign or leading zero: "3", "-5", "12"
};

TickLabelParts SplitTickLabel(const std::string& text);

// How far a Y scale label at a corner of the plot must be written higher so that
// its box keeps gap pixels above the X label's box there: 0 when the two boxes do not
// stand side by side, or when the X box is empty.
int32_t CornerLabelRise(const TIntRect& yLabel, const TIntRect& xLabel, int32_t gap);

}  // namespace qel::plots
