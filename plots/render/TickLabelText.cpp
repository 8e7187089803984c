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
    if (parts.Mantissa == "1") parts.Mantissa.clear();
    else if (parts.Mantissa == "-1") parts.Mantissa = "-";
    else parts.Times = true;
    if (exponent.rfind("+0", 0) == 0) exponent.erase(0, 2);
    else if (exponent.rfind("-0", 0) == 0) exponent = "-" + exponent.substr(2);
    else if (exponent.rfind("+", 0) == 0) exponent.erase(0, 1);
    parts.Exponent = exponent;
    return parts;
}

}  // namespace qel::plots
