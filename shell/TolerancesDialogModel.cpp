#include "shell/TolerancesDialogModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include "core/base/LocaleSettings.h"
#include "core/base/MacroRecorder.h"
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/settings/DefaultsFile.h"
#include "core/settings/SettingsChangeScope.h"
#include "core/settings/SettingsRanges.h"
#include "core/text/NumberFormat.h"
#include "core/text/TextNumbers.h"
#include "core/text/TextTrim.h"

namespace qel {

int32_t TolerancesPage = 0;

namespace {

// round(1 / |fraction|) kept within low..high; a fraction of 0 is as many steps as allowed.
int32_t StepsOf(Extended fraction, int32_t atLeast, int32_t low, int32_t high) {
    const Extended size = std::fabs(fraction);
    const Extended steps = size > 0 ? std::round(1 / size) : static_cast<Extended>(high);
    const Extended kept = std::max<Extended>(steps, atLeast);
    return static_cast<int32_t>(std::clamp<Extended>(kept, low, high));
}

// A whole number from 1 to high.
bool ReadCount(const std::string& text, int32_t high, int32_t& value) {
    Extended v = 0;
    if (!TryParseExtended(TrimmedText(text, " "), v) || v != std::floor(v) || v < 1 || v > high) return false;
    value = static_cast<int32_t>(v);
    return true;
}

// A tolerance the solver can stop on: above 0 and at most the limit QEL.DFT allows.
bool ReadTolerance(const std::string& text, Extended& value) {
    Extended v = 0;
    if (!TryParseExtended(TrimmedText(text, " "), v) || !(v > 0 && v <= MaxStopTolerance)) return false;
    value = v;
    return true;
}

// value as d.ddd...E+dddd with the program's decimal separator and decimals digits.
std::string Scientific(Extended value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*LE", decimals, static_cast<long double>(value));
    const std::string text = buffer;
    const std::size_t e = text.find('E');
    std::string mantissa = text.substr(0, e);
    for (char& ch : mantissa)
        if (ch != '-' && (ch < '0' || ch > '9')) ch = DecimalSeparator;  // whatever point the C library wrote
    char exponent[32];
    std::snprintf(exponent, sizeof exponent, "%c%04ld", text[e + 1], std::labs(std::strtol(text.c_str() + e + 1, nullptr, 10)));
    return mantissa + "E" + exponent;
}

// The shortest scientific form that reads back as value (so a recorded line replays
// to the same state), with a blank for the sign of a positive value, right-aligned in
// a field of 9.
std::string ScientificField(Extended value) {
    std::string text;
    for (int decimals = 1; decimals <= 21; ++decimals) {
        text = Scientific(value, decimals);
        Extended back = 0;
        if (TryParseExtended(text, back) && back == value) break;
    }
    if (text[0] != '-') text.insert(text.begin(), ' ');
    if (text.size() < 9) text.insert(0, 9 - text.size(), ' ');
    return text;
}

}  // namespace

int32_t FixedStepsShown(Extended fixedStep) { return StepsOf(fixedStep, 2, FixedStepsLow, FixedStepsHigh); }

int32_t MinStepsShown(Extended largestStep) { return StepsOf(largestStep, 5, MinStepsLow, MinStepsHigh); }

int32_t MaxStepsShown(Extended smallestStep, int32_t minSteps) {
    int32_t steps = StepsOf(smallestStep, 0, 0, MaxStepsHigh);
    if (steps < minSteps) steps = 2 * minSteps;
    return std::clamp(steps, MaxStepsLow, MaxStepsHigh);
}

std::string StopCritMacroLine(const TStopCriteria& s) {
    return "StopCrit  It=" + std::to_string(s.MaxIterations) + "  Time=" + std::to_string(s.MaxElapsedTime) +
           "  Res=" + ScientificField(s.MaxRelResidual) + "  Var=" + ScientificField(s.MaxVarChange);
}

TolerancesDialogModel::TolerancesDialogModel() : saved_(StopCriteria) {}

ToleranceEntries TolerancesDialogModel::Entries() const {
    const TIntegrationSettings& s = IntegrationSettings;
    ToleranceEntries e;
    e.iterations = std::to_string(StopCriteria.MaxIterations);
    e.relResidual = FormatNumberStrict(StopCriteria.MaxRelResidual, TNumberFormat{FormatExponential, 4});
    e.varChange = FormatNumberStrict(StopCriteria.MaxVarChange, TNumberFormat{FormatExponential, 4});
    e.elapsed = std::to_string(StopCriteria.MaxElapsedTime);
    e.fixed = s.FixedStep > 0;
    e.fixedSteps = FixedStepsShown(s.FixedStep);
    e.interval = std::clamp(s.CheckInterval, IntervalLow, IntervalHigh);
    e.minSteps = MinStepsShown(s.LargestStep);
    e.maxSteps = MaxStepsShown(s.SmallestStep, e.minSteps);
    e.halve = FormatNumber(s.HalveAbove, TNumberFormat{FormatExponential, 0});
    e.increase = FormatNumber(s.DoubleBelow, TNumberFormat{FormatExponential, 0});
    return e;
}

ToleranceEntry TolerancesDialogModel::Read(const ToleranceEntries& e) {
    const SettingsChangeScope settings;
    auto refuse = [](ToleranceEntry entry) {
        ThrottledBeep();
        return entry;
    };
    TStopCriteria& stop = StopCriteria;
    if (!ReadCount(e.iterations, MaxStopIterations, stop.MaxIterations)) return refuse(ToleranceEntry::Iterations);
    if (!ReadTolerance(e.relResidual, stop.MaxRelResidual)) return refuse(ToleranceEntry::RelResidual);
    if (!ReadTolerance(e.varChange, stop.MaxVarChange)) return refuse(ToleranceEntry::VarChange);
    if (!ReadCount(e.elapsed, MaxStopSeconds, stop.MaxElapsedTime)) return refuse(ToleranceEntry::Elapsed);

    TIntegrationSettings s = IntegrationSettings;
    s.FixedStep = 1 / static_cast<Extended>(std::clamp(e.fixedSteps, FixedStepsLow, FixedStepsHigh));
    if (!e.fixed) {
        // The fixed number of steps is kept, negated, for the next time it is chosen.
        s.FixedStep = -s.FixedStep;
        const int32_t minSteps = std::clamp(e.minSteps, MinStepsLow, MinStepsHigh);
        const int32_t maxSteps = std::clamp(e.maxSteps, MaxStepsLow, MaxStepsHigh);
        // Fewer steps at most than at least would make the smallest step the larger.
        if (maxSteps < minSteps) return refuse(ToleranceEntry::MaxSteps);
        s.LargestStep = 1 / static_cast<Extended>(minSteps);
        s.SmallestStep = 1 / static_cast<Extended>(maxSteps);
        // A threshold that does not read or is not positive leaves the old one.
        Extended v = 0;
        if (TryParseExtended(TrimmedText(e.halve, " "), v) && v > 0) s.HalveAbove = v;
        if (TryParseExtended(TrimmedText(e.increase, " "), v) && v > 0) s.DoubleBelow = v;
        // The step would be halved and doubled at once, or never halved.
        if (s.HalveAbove > 1) return refuse(ToleranceEntry::Halve);
        if (s.DoubleBelow > s.HalveAbove) return refuse(ToleranceEntry::Increase);
        s.CheckInterval = std::clamp(e.interval, IntervalLow, IntervalHigh);
    }
    IntegrationSettings = s;
    return ToleranceEntry::None;
}

ToleranceEntry TolerancesDialogModel::Ok(const ToleranceEntries& e) {
    const ToleranceEntry refused = Read(e);
    DocumentSaved = 0;
    EquationsCompiled = 0;
    if (refused == ToleranceEntry::None) RecordMacroLine(StopCritMacroLine(StopCriteria));
    return refused;
}

ToleranceEntry TolerancesDialogModel::Store(const ToleranceEntries& e, bool& written) {
    written = false;
    const ToleranceEntry refused = Ok(e);
    if (refused != ToleranceEntry::None) return refused;
    const TStopCriteria stop = DefaultStopCriteria;
    const TPreferences preferences = DefaultPreferences;
    DefaultStopCriteria = StopCriteria;
    StoreIntegrationDefaults(DefaultPreferences, IntegrationSettings);
    written = WriteDefaultsFile();
    if (!written) {
        // The defaults in memory stay those of the file, which the failed write left alone.
        DefaultStopCriteria = stop;
        DefaultPreferences = preferences;
    }
    return refused;
}

void TolerancesDialogModel::Cancel() {
    const SettingsChangeScope settings;
    StopCriteria = saved_;
}

}  // namespace qel
