/*
 * Checks settings records and puts the first fault found into words; an empty text means the
 * record passed. The functions only read their arguments, so the caller decides whether to refuse
 * the file. The texts are phrases without a capital or full stop, ready to be set into a longer
 * message. StopCriteriaFault and StopTolerancesUsable share one tolerance test and so cannot
 * disagree about a value.
 */
#include "core/settings/SettingsRanges.h"

#include <cmath>
#include <cstdio>
#include "core/errors/MessageTable.h"

namespace qel {

namespace {

// Ten significant digits with an exponent where needed: std::to_string would show a tolerance of
// 1E-9 as 0.000000.
std::string Shown(Extended value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.10Lg", value);
    return text;
}

// A number that the solver can compare and compute with.
bool UsableNumber(Extended value) {
    // Both ends are included, because -InfiniteValue and InfiniteValue themselves are the built-in
    // bounds of a variable.
    return !std::isnan(value) && value >= -InfiniteValue && value <= InfiniteValue;
}

// NaN fails both comparisons and is refused, as is 0; exactly 0.01 is accepted.
bool Tolerance(Extended value) { return value > 0 && value <= MaxStopTolerance; }

}  // namespace

std::string UnitSettingsFault(const TUnitSettings& s) {
    if (s.UnitSystem > 1) return "the unit system " + std::to_string(s.UnitSystem) + " is neither SI (0) nor English (1)";
    if (s.MolarBasis > 1) return "the property basis " + std::to_string(s.MolarBasis) + " is neither mass (0) nor molar (1)";
    if (s.AbsoluteTemperature > 1)
        return "the temperature unit " + std::to_string(s.AbsoluteTemperature) + " is neither relative (0) nor absolute (1)";
    if (s.PressureUnit > 1) return "the pressure unit " + std::to_string(s.PressureUnit) + " is neither 0 nor 1";
    if (s.Radians > 1) return "the angle unit " + std::to_string(s.Radians) + " is neither degrees (0) nor radians (1)";
    // Radians can only be 0 or 1 by now. For degrees the stored constant 0.017453293 is expected,
    // so even a more precise pi/180 such as 0.0174532925 is refused.
    const Extended expected = s.Radians ? RadiansAngleFactor : DegreesAngleFactor;
    // Exactly: the program writes no other value, and anything else converts every angle wrongly.
    if (!(s.AngleFactor == expected))
        return "the angle factor " + Shown(s.AngleFactor) + " is not " + Shown(expected) + " for " +
               (s.Radians ? "radians" : "degrees");
    return "";
}

bool StopTolerancesUsable(const TStopCriteria& s) { return Tolerance(s.MaxRelResidual) && Tolerance(s.MaxVarChange); }

std::string StopCriteriaFault(const TStopCriteria& s) {
    const std::string limit = Shown(MaxStopTolerance);
    if (!Tolerance(s.MaxRelResidual))
        return "the tolerance of the relative residuals " + Shown(s.MaxRelResidual) + " is not above 0 and at most " + limit;
    if (!Tolerance(s.MaxVarChange))
        return "the tolerance of the variable changes " + Shown(s.MaxVarChange) + " is not above 0 and at most " + limit;
    if (s.MaxIterations < 1 || s.MaxIterations > MaxStopIterations)
        return "the iteration limit " + std::to_string(s.MaxIterations) + " is not between 1 and " +
               std::to_string(MaxStopIterations);
    if (s.MaxElapsedTime < 1 || s.MaxElapsedTime > MaxStopSeconds)
        return "the time limit " + std::to_string(s.MaxElapsedTime) + " s is not between 1 and " +
               std::to_string(MaxStopSeconds) + " s";
    return "";
}

std::string VarDefaultsFault(const TVarDefaults& d, uint8_t unitsLength, char letter) {
    const std::string name(1, letter);
    if (unitsLength > 30) return "the units of letter " + name + " are longer than 30 characters";
    // Kind is unsigned and needs only an upper limit, while Digits is signed and needs both.
    if (d.Format.Kind > 3) return "the display kind of letter " + name + " is not one of E, F, H or A";
    if (d.Format.Digits < 0 || d.Format.Digits > 9) return "the digits of letter " + name + " are not between 0 and 9";
    // The three numbers are tested before they are compared with each other, since a comparison
    // with NaN is false and d.Lower > d.Guess would let it pass. Equal values are allowed: a guess
    // of 0 with a lower bound of 0 is fine.
    if (!UsableNumber(d.Guess) || !UsableNumber(d.Lower) || !UsableNumber(d.Upper) || d.Lower > d.Guess ||
        d.Guess > d.Upper)
        return "the guess " + Shown(d.Guess) + " of letter " + name + " is not within its bounds " + Shown(d.Lower) +
               " and " + Shown(d.Upper);
    return "";
}

std::string IntegrationSettingsFault(const TIntegrationSettings& s) {
    // Stated as the condition that must hold and then negated, so that NaN in either step counts
    // as a fault. The chain limits both values: the built-in 0.0005 <= 0.02 <= 1 passes, and 0.02
    // with 0.0005 does not.
    if (!(s.SmallestStep > 0 && s.SmallestStep <= s.LargestStep && s.LargestStep <= 1))
        return "the integration steps " + Shown(s.SmallestStep) + " to " + Shown(s.LargestStep) +
               " are not fractions of the interval, smallest first";
    if (!(s.DoubleBelow > 0 && s.DoubleBelow <= s.HalveAbove && s.HalveAbove <= 1))
        return "the integration error limits " + Shown(s.DoubleBelow) + " and " + Shown(s.HalveAbove) +
               " are not fractions, the lower first";
    // Negative values down to -1 pass, as the built-in -0.004 must; they mean that no fixed step
    // is used.
    if (!(s.FixedStep <= 1 && s.FixedStep >= -1))
        return "the fixed integration step " + Shown(s.FixedStep) + " is not a fraction of the interval";
    if (s.CheckInterval < 1 || s.CheckInterval > 1000)
        return "the integration check interval " + std::to_string(s.CheckInterval) + " is not between 1 and 1000";
    return "";
}

// Only these two fields are checked. Other odd values pass and are left to the code that uses
// them: ScreenFontFace, for example, takes face 0 for an unknown ScreenFont.
std::string PreferencesFault(const TPreferences& p) {
    if (p.ComplexMode > 1) return "the complex mode " + std::to_string(p.ComplexMode) + " is neither 0 nor 1";
    if (p.ImaginaryJ > 1) return "the imaginary unit " + std::to_string(p.ImaginaryJ) + " is neither i (0) nor j (1)";
    return "";
}

std::string StartupMessageListFault(const TStartupMessageList& s) {
    // Has to come before the loop, which uses Count as its limit on Ids. A count of 0 is valid and
    // checks no id.
    if (s.Count < 0 || static_cast<std::size_t>(s.Count) > s.Ids.size())
        return "the count of start-up messages " + std::to_string(s.Count) + " is not between 0 and " +
               std::to_string(s.Ids.size());
    for (int16_t k = 0; k < s.Count; ++k) {
        const int16_t id = s.Ids[static_cast<std::size_t>(k)];
        // Only the first Count ids are looked up; whatever the unused places hold is not a fault.
        if (!FindMessage(id)) return "the start-up message " + std::to_string(id) + " is not one of the program";
    }
    return "";
}

}  // namespace qel
