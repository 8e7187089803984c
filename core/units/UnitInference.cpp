#include "core/units/UnitInference.h"
#include <cmath>
#include <string>
#include <vector>
#include "core/functions/CodeLayout.h"
#include "core/model/EquationRecords.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/settings/Settings.h"
#include "core/text/StringPool.h"
#include "core/text/TextCase.h"
#include "core/text/TextNumbers.h"
#include "core/units/PropertyUnits.h"
#include "core/units/UnitCheck.h"

namespace qel {

namespace {

constexpr std::size_t kUnitsLength = 30;

// The unit of a property function's result; false when the code gives none.
bool PropertyFunctionUnits(TTokenCode code, const std::string& text, std::string& units) {
    const std::string upper = UpperCaseAscii(text);
    auto has = [&](const char* word) { return upper.find(word) != std::string::npos; };
    TQuantityCode quantity = 0;
    switch (code) {
    case OpcodeTemperature: case OpcodeWetBulb: case OpcodeDewPoint: quantity = qcTemperature; break;
    case OpcodePressure: quantity = qcPressure; break;
    case OpcodeEnthalpy: case OpcodeIntEnergy: quantity = qcEnthalpy; break;
    case OpcodeEntropy: quantity = qcEntropy; break;
    case OpcodeVolume: quantity = qcVolume; break;
    case OpcodeDensity: quantity = qcDensity; break;
    case OpcodeTransport:
        if (has("VISCOSITY")) quantity = qcViscosity;
        else if (has("CONDUCTIVITY")) quantity = qcConductivity;
        else if (has("SURFACETENSION")) quantity = qcSurfaceTension;
        else if (has("SPECHEAT")) quantity = qcEntropy;
        else if (has("VOLEXPCOEF")) {
            units = IsEnglishUnits() ? "1/R" : "1/K";
            return true;
        }
        break;
    case OpcodeSubstanceOnly:
        if (has("T_CRIT")) quantity = qcTemperature;
        else if (has("P_CRIT")) quantity = qcPressure;
        else if (has("V_CRIT")) quantity = qcVolume;
        else if (has("MOLARMASS")) quantity = qcMolarMass;
        break;
    default: break;
    }
    if (quantity == 0) return false;
    QuantityUnitLabel(quantity, units);
    return true;
}

// Whether the opcode that ends the equation's code reads a table value that carries
// its column's units: LOOKUP (not LOOKUP$), TABLEVALUE and the interpolations (not
// the derivatives, whose units are the quotient of two columns).
bool EndsWithTableValue(const TEquationRecord* e) {
    const std::vector<int32_t>& t = e->Tokens;
    const TTokenCode code = t[t.size() - 2];
    if (code == OpcodeTableValue) return true;
    if (code != OpcodeLookup && code != OpcodeInterpolate) return false;
    // The sub-opcode is the call's first argument and the equation's first constant.
    if (t[2] != tkConstant || e->Constants.empty()) return false;
    const Extended sub = e->Constants[0];
    return code == OpcodeLookup ? sub == 1 : (sub >= 1 && sub <= 3);
}

}  // namespace

void AssignUnitsFromEquation(TEquationRecord* e, int32_t varIndex) {
    TModuleRecord* m = CurrentModule;
    TVariableRecord* v = VariableAt(m, varIndex);
    if (!e || !v) return;
    if (!v->Units.empty() && v->UnitsPending == 0) return;
    v->Units.clear();
    v->UnitsPending = 0;
    const std::vector<int32_t>& t = e->Tokens;
    const std::size_t size = t.size();

    // a = b + k, a = b - k and a = b: the solved one of the two takes the other's units.
    const bool offsetForm = size == 7 && (t[5] == tkPlus || t[5] == tkMinus);
    const bool plainForm = size == 5 && t[4] == tkEquals;
    if ((offsetForm || plainForm) && t[0] == tkVariable && t[2] == tkVariable) {
        TVariableRecord* a = VariableAt(m, t[1]);
        TVariableRecord* b = VariableAt(m, t[3]);
        if (a && b) {
            if (v == a)
                v->Units = b->Units;
            else if (v == b)
                v->Units = a->Units;
        }
        CutText(v->Units, kUnitsLength);
        v->UnitsPending = 1;
        return;
    }

    // v = a property function: the unit of the quantity it returns.
    if (size >= 3 && t[0] == tkVariable && t[1] == varIndex && IsPropertyFunctionCode(t[size - 2])) {
        std::string units;
        if (PropertyFunctionUnits(t[size - 2], e->Text, units)) {
            v->Units = CutCopy(units, kUnitsLength);
            v->UnitsPending = 1;
        }
        return;
    }

    // v = a table function: the units of the column it reads.
    if (size >= 5 && t[0] == tkVariable && t[1] == varIndex && t[size - 1] == tkEquals && !v->IsString &&
        EndsWithTableValue(e)) {
        std::string units;
        if (UnitsOfCodeRange(e, 2, size - 1, units) && !units.empty()) {
            v->Units = CutCopy(units, kUnitsLength);
            v->UnitsPending = 1;
        }
        return;
    }

    // v = k * CONVERT(from, to): the unit converted to.
    if (size == 11 && t[8] == OpcodeConvert && t[9] == tkTimes && t[6] == tkConstant && e->Constants.size() == 4) {
        Extended raw = std::round(e->Constants[3]);
        if (raw > FixedTextOffset) raw -= FixedTextOffset;
        if (raw >= 1 && raw <= static_cast<Extended>(StringPool.size())) {
            v->Units = CutCopy(StringPool[static_cast<std::size_t>(raw) - 1], kUnitsLength);
            v->UnitsPending = 1;
        }
    }
}

void AssignUnitsOfCallResults() {
    if (!CurrentModule) return;
    for (TEquationRecord* e = CurrentModule->FirstEquation; e; e = e->Next) {
        const std::vector<int32_t>& t = e->Tokens;
        const bool twoVariables = (t.size() == 5 || t.size() == 7) && t.size() >= 3 && t[2] == tkVariable;
        if (t.size() >= 3 && t[0] == tkVariable && !twoVariables) AssignUnitsFromEquation(e, t[1]);
    }
}

}  // namespace qel
