/*
 * Builds a line's description from its table kind: the fit is split off first, then the remaining
 * kind selects a property constant, a fixed message or the axis names. Constants get their unit
 * and digits from QuantityUnitText, so the text follows the current unit settings.
 */
#include "plots/model/PlotLineDescription.h"

#include "core/base/NumericHelpers.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/settings/Settings.h"
#include "core/text/TextNumbers.h"

namespace qel {

TQuantityUnit QuantityUnitText(int32_t quantity) {
    const TUnitSettings& u = UnitSettings;
    const bool english = IsEnglishUnits(u);
    switch (quantity) {
    case 1:
        return {english ? (u.AbsoluteTemperature ? " [R]" : " [F]") : (u.AbsoluteTemperature ? " [K]" : " [C]"), 0};
    case 2:
        // The digits follow the size of the unit: whole kPa, one decimal for psia, two for atm and
        // bar.
        if (english) return u.PressureUnit == 0 ? TQuantityUnit{" [psia]", 1} : TQuantityUnit{" [atm]", 2};
        return u.PressureUnit == 0 ? TQuantityUnit{" [kPa]", 0} : TQuantityUnit{" [bar]", 2};
    case 3:
        return {english ? (u.MolarBasis ? " [Btu/lbmol]" : " [Btu/lb\\dm\\]") : (u.MolarBasis ? " [kJ/kmol]" : " [kJ/kg]"), 0};
    case 5:
        return {english ? (u.MolarBasis ? " [Btu/lbmol-R]" : " [Btu/lb\\dm\\-R]")
                        : (u.MolarBasis ? " [kJ/kmol-K]" : " [kJ/kg-K]"),
                3};
    default:
        return {};
    }
}

namespace {

// The constant of a property line in fixed-point notation.
std::string Constant(Extended value, int16_t digits) { return FormatNumberStrict(value, TNumberFormat{FormatFixed, digits}); }

bool In(int32_t k, std::initializer_list<int32_t> kinds) {
    for (int32_t x : kinds)
        if (x == k) return true;
    return false;
}

}  // namespace

std::string DescribePlotLine(const TPlotCurve* curve) {
    if (!curve) return {};
    // A fitted line carries the fitted line's table kind less 1000 times its fit kind.
    int32_t k = curve->TableKind, fit = 0;
    // Each round removes one fit step. -2011 becomes -1011 and then -11 with fit 2, "Exp fit of" a
    // saturated liquid line; -999 becomes 1 with fit 1, a polynomial fit of a table line.
    while (k < -500) {
        k += 1000;
        ++fit;
    }
    std::string text = std::to_string(curve->CurveNumber) + ".  ";
    static const char* const Fits[] = {"", "Poly fit of ", "Exp fit of ", "Power fit of ", "Log fit of ", "User fit of "};
    if (fit >= 1 && fit <= 5) text += Fits[fit];
    // The field has two uses: the constant of a property line, or the run number when the kind is
    // 4.
    const Extended v = curve->IntegralRun;
    auto withUnit = [&](const char* name, int32_t quantity) {
        const TQuantityUnit unit = QuantityUnitText(quantity);
        return name + Constant(v, unit.Digits) + unit.Text;
    };
    if (In(k, {-11, -21, -31, -41, -61, -71}))
        text += LoadMessageText(MsgSaturatedLiquidLine);
    else if (In(k, {-12, -22, -32, -42, -62, -72}))
        text += LoadMessageText(MsgSaturatedVaporLine);
    // The first family of lines of an h-s diagram (-63) are isobars, as on T-s, T-v and T-h.
    else if (In(k, {-13, -23, -63, -73}))
        text += withUnit("P=", 2);
    else if (In(k, {-14, -24, -34, -44, -64, -74}))
        text += "x=" + Constant(v, 2);
    else if (k == -16)
        text += "v=" + Constant(v, 2);
    else if (In(k, {-26, -36, -46, -76}))
        text += withUnit("s=", 5);
    else if (In(k, {-33, -43}))
        text += withUnit("T=", 1);
    else if (k == -51)
        text += LoadMessageText(MsgSaturationLine);
    else if (k == -52)
        text += "Rel. Humidity=" + Constant(v, 2);
    else if (k == -53)
        text += withUnit("Wetbulb=", 3);
    else if (k >= 1 && k <= 4) {
        text += curve->AxisName[1] + " vs " + curve->AxisName[0];
        // Values outside this range name no run, such as the -999.9 given to lines of older
        // documents.
        if (k == 4 && v > 0 && v < 32766) text += "   (Run=" + std::to_string(static_cast<int64_t>(RoundToWhole(v))) + ")";
    }
    // k is already free of its fit part here, so a fit of a table line gets the mark too, while
    // property lines do not.
    if (curve->AxisSide == 2 && k > 0) text += " (R)";
    return text.substr(0, 255);
}

}  // namespace qel
