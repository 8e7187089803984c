/*
 * Splits a formatted number at its "E" into the pieces drawn as a power of ten, and computes from
 * two label boxes how far the Y label must move.
 */
#include "plots/render/TickLabelText.h"

namespace qel::plots {

TickLabelParts SplitTickLabel(const std::string& text) {
    TickLabelParts parts;
    const std::size_t e = text.find('E');
    if (e == std::string::npos) {
        parts.Mantissa = text;
        return parts;
    }
    parts.Exponential = true;
    parts.Mantissa = text.substr(0, e);
    std::string exponent = text.substr(e + 1);
    // "-1E-05" becomes "-" and "-5" without a times sign, "2.5E+03" becomes "2.5", times, "3".
    if (parts.Mantissa == "1") parts.Mantissa.clear();
    else if (parts.Mantissa == "-1") parts.Mantissa = "-";
    else parts.Times = true;
    if (exponent.rfind("+0", 0) == 0) exponent.erase(0, 2);
    else if (exponent.rfind("-0", 0) == 0) exponent = "-" + exponent.substr(2);
    else if (exponent.rfind("+", 0) == 0) exponent.erase(0, 1);
    parts.Exponent = exponent;
    return parts;
}

int32_t CornerLabelRise(const TIntRect& y, const TIntRect& x, int32_t gap) {
    if (x.Right <= x.Left || x.Bottom <= x.Top) return 0;
    const bool sideBySide = y.Left < x.Right + gap && x.Left < y.Right + gap;
    const bool meet = y.Bottom + gap > x.Top && x.Bottom + gap > y.Top;
    // With y.Bottom 100, x.Top 98 and a gap of 2 the rise is 4.
    return sideBySide && meet ? y.Bottom + gap - x.Top : 0;
}

}  // namespace qel::plots
