/*
 * Supplies the unit texts and captions of the property diagrams. PropUnitText picks a text by unit
 * code and the current unit settings, so its result changes when they do. PropLabelUnit strips
 * such a text for use beside a value, and PropAxisCaption joins it to the quantity's symbol. The
 * window caption depends only on the diagram kind and the substance.
 */
#include "plots/property/PropertyPlotUnits.h"
#include "core/settings/Settings.h"

namespace qel {

namespace {
// Kept apart from the letter after it, because F and C are hex digits and would be read as part of
// the escape.
const char* const Degree = "\xB0";
}

TPropUnitText PropUnitText(int32_t code) {
    const TUnitSettings& u = UnitSettings;
    const bool english = IsEnglishUnits(u);
    const bool molar = u.MolarBasis != 0;
    switch (code) {
        case 1:
            if (english) return {u.AbsoluteTemperature ? " [R]" : std::string(" [") + Degree + "F]", 0};
            return {u.AbsoluteTemperature ? " [K]" : std::string(" [") + Degree + "C]", 0};
        case 2:
            if (english) return u.PressureUnit ? TPropUnitText{" [atm]", 2} : TPropUnitText{" [psia]", 1};
            return u.PressureUnit ? TPropUnitText{" [bar]", 2} : TPropUnitText{" [kPa]", 0};
        case 3:
            if (english) return {molar ? " [Btu/lbmol]" : " [Btu/lb\\dm\\]", 0};
            return {molar ? " [kJ/kmol]" : " [kJ/kg]", 0};
        case 5:
            if (english) return {molar ? " [Btu/lbmol-R]" : " [Btu/lbm-R]", 3};
            return {molar ? " [kJ/kmol-K]" : " [kJ/kg-K]", 3};
        case 6:
            // The molar English text has no leading blank, as the program has always shown it.
            if (english) return {molar ? "[ft\\u3\\/lbmol]" : " [ft\\u3\\/lb\\dm\\]", 3};
            return {molar ? " [m\\u3\\/kmol]" : " [m\\u3\\/kg]", 3};
        // The same units as code 6, written without the backslash marks.
        case -6:
            if (english) return {molar ? "[ft3/lbmol]" : " [ft3/lbm]", 3};
            return {molar ? " [m3/kmol]" : " [m3/kg]", 3};
        case 8:
            // The humidity ratio of moist air: mass of water per mass of dry air.
            return {english ? " [lb\\dm\\/lb\\dm\\]" : " [kg/kg]", 4};
        case 13: return {"", 4};
        case 14: return {"", 2};
        default: return {"", -1};
    }
}

std::string PropLabelUnit(int32_t code) {
    // The bracket must go first, so that a degree sign comes right after the blank and the blank
    // can be dropped: " [kPa]" becomes " kPa", but a degree unit loses its blank too.
    std::string text = SUnits(code);
    if (auto p = text.find('['); p != std::string::npos) text.erase(p, 1);
    if (text.size() >= 2 && text[0] == ' ' && text[1] == Degree[0]) text.erase(0, 1);
    if (auto p = text.find(']'); p != std::string::npos) text.erase(p, 1);
    return text;
}

std::string PropAxisCaption(int32_t kind, int32_t axis, bool mollier) {
    if (kind == pkPsychro) {
        // Temperature is on X in the usual chart and on Y in the Mollier form; the other axis
        // carries the humidity ratio.
        const bool temperatureAxis = (axis == 2) == mollier;
        return temperatureAxis ? "T" + SUnits(1) : "Humidity Ratio" + SUnits(8);
    }
    struct Titles {
        const char* x;
        int32_t xUnit;
        const char* y;
        int32_t yUnit;
    };
    // Indexed by diagram kind, so the order must match the kinds' numbers. The blank entry holds
    // the place of the psychrometric chart, which has returned above.
    static const Titles titles[] = {{"s", 5, "T", 1}, {"v", 6, "T", 1}, {"v", 6, "P", 2}, {"h", 3, "P", 2},
                                    {"", 0, "", 0},   {"s", 5, "h", 3}, {"h", 3, "T", 1}};
    if (kind < 0 || kind > pkTh) return {};
    const Titles& t = titles[kind];
    return axis == 1 ? t.x + SUnits(t.xUnit) : t.y + SUnits(t.yUnit);
}

std::string PropWindowCaption(int32_t kind, const std::string& substance) {
    static const char* const prefixes[] = {"T-s: ", "T-v: ", "P-v: ", "P-h: ", "", "h-s: ", "T-h: "};
    if (kind == pkPsychro) return "Psychrometric Plot";
    // A kind outside the table gets the bare substance name.
    if (kind < 0 || kind > pkTh) return substance;
    return prefixes[kind] + substance;
}

}  // namespace qel
