#include "shell/StartupReport.h"

#include "core/functions/BuiltinFunctions.h"
#include "core/settings/DefaultsFile.h"
#include "core/settings/Settings.h"
#include "core/settings/StartupInit.h"
#include "core/functions/Substances.h"
#include "core/units/UnitTable.h"
#include "shell/MainWindowState.h"
#include "core/units/NamedConstants.h"

namespace qel {

std::string DescribeLoadedData() {
    const TUnitSettings& u = UnitSettings;
    std::string units = IsEnglishUnits(u) ? "English" : "SI";
    units += u.MolarBasis ? ", molar basis" : ", mass basis";
    if (IsEnglishUnits(u)) {
        units += u.AbsoluteTemperature ? ", R" : ", F";
        units += u.PressureUnit ? ", atm" : ", psia";
    } else {
        units += u.AbsoluteTemperature ? ", K" : ", C";
        units += u.PressureUnit ? ", bar" : ", kPa";
    }
    units += u.Radians ? ", radians" : ", degrees";
    std::string text;
    text += "Qel " + VersionString + "\n";
    text += "Program folder: " + ProgramDir + "\n";
    text += "Defaults: " + DefaultsFilePath() + " (" + units + ")\n";
    text += "Units: " + std::to_string(UnitCount()) + " from UNITS.TXT\n";
    text += "Constants: " + std::to_string(NamedConstants.size()) + " from Constants.txt\n";
    text += "Built-in functions: " + std::to_string(BuiltinFunctionCount) + ", property functions: " +
            std::to_string(PropertyFunctionCount) + "\n";
    text += "Substances: " + std::to_string(SubstanceCount) + "\n";
    return text;
}

}  // namespace qel
