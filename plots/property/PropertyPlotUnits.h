// The unit texts of property diagrams (dialog unit labels, axis titles and line
// labels) by the unit settings, and the axis titles of each diagram kind.
#pragma once
#include <cstdint>
#include <string>

namespace qel {

// Diagram kinds of the property plot dialog.
inline constexpr int32_t pkTs = 0, pkTv = 1, pkPv = 2, pkPh = 3, pkPsychro = 4, pkHs = 5, pkTh = 6;

// Unit codes: 1 temperature, 2 pressure, 3 enthalpy, 5 entropy, 6 volume as a plot
// text (raised 3), -6 volume in plain letters, 7, 13 and 14 no unit.
struct TPropUnitText {
    std::string Text;
    // Decimals of the fixed format that goes with the quantity; -1 leaves it as it was.
    int32_t Digits = 0;
};
TPropUnitText PropUnitText(int32_t code);
// The text alone.
inline std::string SUnits(int32_t code) { return PropUnitText(code).Text; }

// The unit as a line label shows it: " [kPa]" becomes " kPa", " [\xB0C]" becomes "\xB0C".
std::string PropLabelUnit(int32_t code);

// Axis titles of a diagram kind; for the psychrometric chart axis 1 is the
// temperature unless mollier (temperature on Y).
std::string PropAxisCaption(int32_t kind, int32_t axis, bool mollier = false);

// "T-s: ", "T-v: " ... before the substance name; the chart's whole caption.
std::string PropWindowCaption(int32_t kind, const std::string& substance);

}  // namespace qel
