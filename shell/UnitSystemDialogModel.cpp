/*
 * Applies a unit system to the document and holds a pending choice of one until it is confirmed.
 * Choose touches only choice_; Ok hands it to ChangeUnitSystem, which sets UnitSettings and then
 * drops what was computed under the old units. Store runs Ok first and then copies the document's
 * settings to the defaults.
 */
#include "shell/UnitSystemDialogModel.h"

#include "core/base/MacroRecorder.h"
#include "core/base/RunState.h"
#include "core/model/ModelStore.h"
#include "core/base/ShellServices.h"
#include "core/settings/DefaultsFile.h"
#include "core/settings/SettingsChangeScope.h"
#include "windows/EquationChangeTracker.h"
#include "plots/property/PropPlotKeptData.h"

namespace qel {

void ChangeUnitSystem(const TUnitSettings& chosen) {
    {
        // The inner block ends the scope right after the assignment, before the flags are cleared
        // and the compiled model is dropped.
        const SettingsChangeScope settings;
        UnitSettings = chosen;
    }
    DocumentSaved = 0;
    SolutionAvailable = 0;
    MainWindow().CloseFormattedWindow();
    EquationsCompiled = 0;
    // Frees the routines and equations, forgets every SolvePos and blanks the
    // property models' last states, which were computed in the old units.
    ClearCompiledCode();
    ReleaseResultsOfChangedModel();
}

// The temperature and pressure flags mean a word only together with the system: PressureUnit 1 is
// atm in English units and bar otherwise. SI with all four other flags set gives "UNITS K bar
// MOLAR RAD ".
std::string UnitsMacroLine(const TUnitSettings& s) {
    const bool english = IsEnglishUnits(s);
    std::string line = "UNITS ";
    line += english ? (s.AbsoluteTemperature ? "R " : "F ") : (s.AbsoluteTemperature ? "K " : "C ");
    line += english ? (s.PressureUnit ? "atm " : "psia ") : (s.PressureUnit ? "bar " : "kPa ");
    line += s.MolarBasis ? "MOLAR " : "MASS ";
    line += s.Radians ? "RAD " : "DEG ";
    return line;
}

std::string UnitButtonCaption(UnitGroup group, int32_t button, bool english) {
    // Indexed by group, system and button, so the rows must stay in the order of UnitGroup. The
    // groups that do not depend on the system repeat their pair, which lets one lookup serve all
    // five. Pressure, English, button 1 reads captions[3][1][1], "atm".
    static const char* const captions[UnitGroupCount][2][2] = {
        {{"SI", "English"}, {"SI", "English"}},
        {{"Mass basis", "Mole basis"}, {"Mass basis", "Mole basis"}},
        {{"Degrees", "Radians"}, {"Degrees", "Radians"}},
        {{"kPa", "bar"}, {"psia", "atm"}},
        {{"Celsius", "Kelvin"}, {"Fahrenheit", "Rankine"}},
    };
    return captions[static_cast<int32_t>(group)][english ? 1 : 0][button != 0 ? 1 : 0];
}

UnitSystemDialogModel::UnitSystemDialogModel() : choice_(UnitSettings) {}

int32_t UnitSystemDialogModel::Chosen(UnitGroup group) const {
    switch (group) {
        case UnitGroup::System: return choice_.UnitSystem;
        case UnitGroup::Basis: return choice_.MolarBasis;
        case UnitGroup::Trig: return choice_.Radians;
        case UnitGroup::Pressure: return choice_.PressureUnit;
        case UnitGroup::Temperature: return choice_.AbsoluteTemperature;
    }
    return 0;
}

void UnitSystemDialogModel::Choose(UnitGroup group, int32_t button) {
    const uint8_t value = button != 0 ? 1 : 0;
    switch (group) {
        case UnitGroup::System: choice_.UnitSystem = value; break;
        case UnitGroup::Basis: choice_.MolarBasis = value; break;
        case UnitGroup::Trig:
            // The flag and the factor express the same choice, so they change together; setting
            // one alone would leave the angle settings contradicting each other.
            choice_.Radians = value;
            choice_.AngleFactor = value ? RadiansAngleFactor : DegreesAngleFactor;
            break;
        case UnitGroup::Pressure: choice_.PressureUnit = value; break;
        case UnitGroup::Temperature: choice_.AbsoluteTemperature = value; break;
    }
}

void UnitSystemDialogModel::Ok() {
    ChangeUnitSystem(choice_);
    // The property plot dialog proposes its lines anew, in the new units.
    PropPlotLastSubstance = -1;
    RecordMacroLine(UnitsMacroLine(choice_));
}

bool UnitSystemDialogModel::Store() {
    Ok();
    // WriteDefaultsFile takes no argument, so the new default has to be in place before the call
    // and the old one kept for a failure. Only the default is taken back then: Ok has already
    // changed the document, which keeps the new units.
    const TUnitSettings before = DefaultUnitSettings;
    DefaultUnitSettings = UnitSettings;
    if (WriteDefaultsFile()) return true;
    // The defaults in memory stay those of the file, which the failed write left alone.
    DefaultUnitSettings = before;
    return false;
}

}  // namespace qel
