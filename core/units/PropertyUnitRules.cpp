// The unit rules of the property functions: each input must be in the unit the unit
// settings give its quantity, and the result is in the unit of the quantity asked
// for. The kinds of the inputs come from the call's property object.
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include "core/errors/ErrorState.h"
#include "core/functions/CodeLayout.h"
#include "core/functions/FluidObject.h"
#include "core/model/EquationRecords.h"
#include "core/settings/Settings.h"
#include "core/text/TextCase.h"
#include "core/units/PropertyUnits.h"
#include "core/units/UnitCheckStack.h"
#include "core/units/UnitConversion.h"

namespace qel {

void ApplyPropertyUnitRule(TUnitCheck& check, int32_t opcode);

namespace {

// The degree sign in the Windows-1252 texts of units.
constexpr char kDegreeSign = '\xB0';

// The quantity of an input kind as message 465 names it.
std::string PropertyQuantityName(TPropertyIndicator kind) {
    switch (kind) {
    case piTemperature: return "temperature";
    case piPressure: return "pressure";
    case piEnthalpy: return "enthalpy";
    case piIntEnergy: return "internal energy";
    case piEntropy: return "Entropy";
    case piVolume: return "volume";
    case piQuality: return "quality";
    case piWetBulb: return "wetbulb";
    case piDewPoint: return "dewpoint";
    case piHumRat: return "humidity ratio";
    case piRelHum: return "relative humidity";
    default: return "an input ";
    }
}

std::string UnitLabel(TQuantityCode code) {
    std::string label;
    QuantityUnitLabel(code, label);
    return label;
}

// Temperatures are compared by name: C and K (F and R) have one size per degree but
// different zeros, which a factor cannot tell apart.
// The message shows the unit as the unit system names it (kPa, not KPA).
bool InputAgrees(const TUnitEntry& input, TPropertyIndicator kind) {
    std::string label = UnitLabel(kind);
    const bool temperature = kind == piTemperature;
    std::string units = input.Units;
    if (temperature) {
        if (!label.empty() && label.front() == kDegreeSign) label.erase(0, 1);
        if (!units.empty() && units.front() == kDegreeSign) units.erase(0, 1);
    }
    const std::string expected = UpperCaseAscii(label);
    TDimensionVector expectedExponents{};
    const Extended expectedFactor = ParseUnitString(expected, expectedExponents);
    if (ErrorCode > 0) return false;
    bool agrees = true;
    if (input.Exponents != expectedExponents) {
        agrees = input.IsConstant != 0;
    } else if (temperature) {
        agrees = UpperCaseAscii(units) == expected;
    } else {
        agrees = std::fabs(input.Factor / expectedFactor - 1) <= UnitFactorTolerance;
    }
    if (!agrees) {
        SetMessageParam(2, PropertyQuantityName(kind));
        SetMessageParam(3, UnitsOrDimensionless(label));
        SetMessageParam(4, UnitsOrDimensionless(units));
    }
    return agrees;
}

// The substance on top is taken off, then the inputs from the last to the first;
// the result takes the first input's slot.
void CheckPropertyInputs(TUnitCheck& check, const TFluidObject& object, const std::string& name) {
    --check.Count;
    for (int32_t i = object.NumInputs; i >= 1 && ErrorCode <= 0; --i) {
        if (check.Count < 1) {
            ErrorCode = ErrMissingOperator;
            return;
        }
        const TPropertyIndicator kind = object.InputKinds[static_cast<std::size_t>(i) - 1];
        if (!InputAgrees(check.Top(), kind) && ErrorCode <= 0) {
            SetMessageParam(1, name);
            ErrorCode = ErrComposedText;
            MessageText = LoadMessageText(ErrPropertyInputUnits);
        }
        --check.Count;
    }
    ++check.Count;
}

void SetResult(TUnitCheck& check, const std::string& units, const std::string& text, uint8_t constant) {
    TUnitEntry& r = check.Top();
    r.Value = 1;
    r.Units = units;
    r.Text = text;
    r.IsConstant = constant;
    ParseEntryUnits(r);
}

struct TPropertyResult {
    int32_t Opcode;
    const char* Name;
    TQuantityCode Quantity;  // 0: dimensionless
    uint8_t Constant;
};
constexpr TPropertyResult kResults[] = {
    {OpcodeTemperature, "Temperature", qcTemperature, 0},
    {OpcodePressure, "Pressure", qcPressure, 0},
    {OpcodeEnthalpy, "Enthalpy", qcEnthalpy, 0},
    {OpcodeIntEnergy, "IntEnergy", qcEnthalpy, 0},
    {OpcodeEntropy, "Entropy", qcEntropy, 0},
    {OpcodeVolume, "Volume", qcVolume, 0},
    {OpcodeQuality, "Quality", 0, 1},
    {OpcodeWetBulb, "WetBulb", qcTemperature, 0},
    {OpcodeDewPoint, "DewPt", qcTemperature, 0},
    {OpcodeHumRat, "HumRat", 0, 1},
    {OpcodeRelHum, "RelHum", 0, 1},
    {OpcodeDensity, "Density", qcDensity, 0},
};

// The transport and other properties of 216, by sub-opcode: name, SI and English
// units (mass basis, then molar basis where they differ).
struct TTransportResult {
    const char* Name;
    const char* Text;
    const char* SI;
    const char* SIMolar;
    const char* English;
    const char* EnglishMolar;
};
constexpr TTransportResult kTransport[] = {
    {"SpecHeat", "SpecHeat", "kJ/kg-K", "kJ/kmol-K", "Btu/lbm-R", "Btu/lbmol-R"},
    {"Viscosity", "Viscosity", "kg/m-s", "kg/m-s", "lb_m/ft-hr", "lb_m/ft-hr"},
    {"Conductivity", "Conductivity", "W/m-K", "W/m-K", "Btu/hr-ft-R", "Btu/hr-ft-R"},
    {"Prandtl", "Prandtl", "", "", "", ""},
    {"IsentropicIndex", "Cp/Cv", "", "", "", ""},
    {"SurfaceTension", "SurfaceTension", "N/m", "N/m", "lbf/ft", "lbf/ft"},
    {"VolExpCoef", "VolExpCoef", "1/K", "1/K", "1/R", "1/R"},
};

void Transport(TUnitCheck& check, const TFluidObject& object) {
    const int32_t subSlot = check.Count - object.NumInputs - 1;
    const int32_t sub = check.WholeAt(subSlot);
    const bool known = sub >= 1 && sub <= static_cast<int32_t>(std::size(kTransport));
    const TTransportResult* t = known ? &kTransport[sub - 1] : nullptr;
    CheckPropertyInputs(check, object, t ? t->Name : "");
    if (ErrorCode > 0) return;
    if (--check.Count < 1) {
        ErrorCode = ErrMissingOperator;
        return;
    }
    if (!t) return;
    const bool molar = UnitSettings.MolarBasis == 1;
    std::string units;
    if (UnitSettings.UnitSystem == 0) units = molar ? t->SIMolar : t->SI;
    else if (UnitSettings.UnitSystem == 1) units = molar ? t->EnglishMolar : t->English;
    SetResult(check, units, t->Text, 0);
}

// MOLARMASS, T_CRIT, P_CRIT, V_CRIT and ISIDEALGAS take the substance only.
void SubstanceOnly(TUnitCheck& check) {
    const int32_t sub = check.WholeAt(check.Count - 1);
    if (--check.Count < 1) {
        ErrorCode = ErrMissingOperator;
        return;
    }
    const bool english = UnitSettings.UnitSystem == 1;
    switch (sub) {
    case SubMolarMass: SetResult(check, english ? "lbm/lbmol" : "g/gmol", "MolarMass", 0); break;
    case SubTCrit: SetResult(check, UnitLabel(qcTemperature), "T_Crit", 0); break;
    case SubPCrit: SetResult(check, UnitLabel(qcPressure), "P_Crit", 0); break;
    case SubVCrit: SetResult(check, UnitLabel(qcVolume), "V_Crit", 0); break;
    default: ParseEntryUnits(check.Top()); break;
    }
}

// The property object of the call: the cursor, or the equation's first object of
// that code when the cursor belongs to another function.
const TFluidObject* MatchCursor(TUnitCheck& check, int32_t opcode) {
    if (check.PropertyCursor && check.PropertyCursor->PropertyCode == opcode) return check.PropertyCursor;
    for (const TFluidObject* o = check.Equation->PropertyObjects; o; o = o->Next) {
        if (o->PropertyCode == opcode) return o;
    }
    return nullptr;
}

}  // namespace

void ApplyPropertyUnitRule(TUnitCheck& check, int32_t opcode) {
    if (opcode == OpcodeIsIdealGas) return;
    if (opcode == OpcodeSubstanceOnly) {
        SubstanceOnly(check);
        if (const TFluidObject* o = MatchCursor(check, opcode)) check.PropertyCursor = o->Next;
        return;
    }
    const TFluidObject* object = MatchCursor(check, opcode);
    if (!object) {
        // Without its object the kinds of the inputs are unknown: the rest of the
        // equation cannot be checked, which is not an error of the model.
        check.Ended = true;
        return;
    }
    check.PropertyCursor = object->Next;
    if (opcode == OpcodeTransport) {
        Transport(check, *object);
        return;
    }
    for (const TPropertyResult& r : kResults) {
        if (r.Opcode != opcode) continue;
        CheckPropertyInputs(check, *object, r.Name);
        if (ErrorCode > 0) return;
        SetResult(check, r.Quantity ? UnitLabel(r.Quantity) : std::string(), r.Name, r.Constant);
        return;
    }
}

}  // namespace qel
