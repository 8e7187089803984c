/*
 * Builds the property object of a built-in Martin-Hou refrigerant and answers its property calls.
 * A basic property goes through StateValue, which makes this fluid the current one, has the state
 * evaluated and picks the wanted entry out of the shared MartinHouState. Specific heats and the
 * expansion coefficient are finite differences: they first evaluate the state of the inputs, then
 * step the temperature through the same basic properties. Since those steps overwrite the object's
 * input kinds and the shared state, TSavedCall puts both back afterwards. Cv depends on this,
 * because it starts from the state already stored.
 */
#include "properties/fluids/martinhou/MartinHouFluid.h"

#include <algorithm>
#include <cmath>
#include <new>
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/functions/BuiltinFluids.h"
#include "core/functions/Substances.h"
#include "core/text/NumberFormat.h"
#include "core/units/PropertyUnits.h"
#include "properties/fluids/martinhou/MartinHouCallScope.h"
#include "properties/fluids/TwoPhaseFault.h"
#include "properties/fluids/martinhou/MartinHouStateEvaluation.h"

namespace qel {

using martinhou_object::EnergyWanted;
using martinhou_object::TSavedCall;

namespace {

// One row per substance number, not per fluid: ammonia and R717 are separate rows that share data
// set 10, as propane and R290 share 15. The blend flag is handed on to the state evaluation and to
// the near-critical test of cp.
struct TMartinHouSubstance {
    int32_t number;
    int32_t dataSet;
    Extended molarWeight;
    bool blend;
    Extended sigmaTMin, sigmaTMax, sigma0, sigmaExponent;  // -999: no surface-tension data
};

constexpr Extended None = -999;
// Substance, data set, molar mass and surface-tension data of each substance.
constexpr TMartinHouSubstance kSubstances[] = {
    {fluid::R11, 1, 137.38L, false, None, None, None, None},
    {fluid::R12, 2, 120.91L, false, 173.1L, 383.15L, 0.0564527L, 1.27005L},
    {fluid::R13, 3, 104.47L, false, None, None, None, None},
    {fluid::R14, 4, 88.01L, false, 145.2L, 223.15L, 0.046313L, 1.361L},
    {fluid::R22, 5, 86.476L, false, 123.15L, 363.15L, 0.061918L, 1.2348L},
    {fluid::R114, 6, 170.94L, false, None, None, None, None},
    {fluid::R500, 7, 99.31L, false, None, None, None, None},
    {fluid::R502, 8, 111.64L, false, None, None, None, None},
    {fluid::R134a, 9, 102.03L, false, 170, 374.1L, 0.06015L, 1.2596L},
    {fluid::Ammonia, 10, 17.031L, false, None, None, None, None},
    {fluid::R717, 10, 17.031L, false, None, None, None, None},
    {fluid::R123, 11, 152.93L, false, None, None, None, None},
    {fluid::Propane, 15, 44.097L, false, 86, 369.8L, 0.05326L, 1.2453L},
    {fluid::R290, 15, 44.097L, false, 86, 369.8L, 0.05326L, 1.2453L},
    {fluid::NButane, 18, 58.124L, false, 135, 425, 0.05418L, 1.26L},
    {fluid::R600, 18, 58.124L, false, 135, 425, 0.05418L, 1.26L},
    {fluid::R141b, 20, 116.95L, false, None, None, None, None},
    {fluid::R407C, 21, 86.202L, true, None, None, None, None},
    {fluid::R410A, 22, 72.584L, true, None, None, None, None},
    {fluid::R404A, 23, 97.6L, true, None, None, None, None},
};

}  // namespace

// Returns null both for a substance without a row in the table and when the object cannot be
// allocated, and raises no error itself. The caller receives a new object.
TMartinHouFluid* TMartinHouFluid::InitMartinHouFluid(int32_t substanceIndex) {
    const auto* found = std::find_if(std::begin(kSubstances), std::end(kSubstances),
                                     [&](const TMartinHouSubstance& s) { return s.number == substanceIndex; });
    if (found == std::end(kSubstances)) return nullptr;
    auto* object = new (std::nothrow) TMartinHouFluid();
    if (!object) return nullptr;
    object->DataSet = found->dataSet;
    // The record belongs to the coefficient cache and is shared by objects of the same data set,
    // so the object must not delete it. The pointer is good only until that cache slot is freed.
    object->Coefficients = FillMartinHouCoefficients(found->dataSet);
    object->MolarWeight = found->molarWeight;
    object->Blend = found->blend;
    object->SigmaTMin = found->sigmaTMin;
    object->SigmaTMax = found->sigmaTMax;
    object->Sigma0 = found->sigma0;
    object->SigmaExponent = found->sigmaExponent;
    return object;
}

// The evaluation works on global copies, which another fluid's call may have replaced, so this has
// to run before each evaluation. The substance index is set apart from the data set because two
// substances can share one set.
void TMartinHouFluid::SelectFluid() const {
    CurrentDataSet = DataSet;
    CurrentSubstance = FluidIndex;
    std::copy_n(Coefficients->begin(), CurrentCoefficients.size(), CurrentCoefficients.begin());
}

// InputKinds says what the first two inputs mean, so a caller that changes the kind of input must
// set it beforehand. The indicator of the wanted property is also its index in MartinHouState.
Extended TMartinHouFluid::StateValue(int32_t wanted, const TPropertyInputs& inputs, bool checking) {
    SelectFluid();
    EvaluateMartinHouState(checking, Blend, NumInputs, MolarWeight, wanted, InputKinds[0], InputKinds[1], inputs[0],
                           inputs[1]);
    return MartinHouState[wanted];
}

// The record holds English units, and the value is converted in place to the user's. The property
// numbers 1, 2 and 6 used by the three critical constants match the entries for T, P and v in
// MartinHouState.
Extended TMartinHouFluid::TCrit() {
    Extended value = (*Coefficients)[martinhou::mhTc];
    ConvertOutputFromEnglish(1, value, MolarWeight);
    return value;
}

Extended TMartinHouFluid::PCrit() {
    Extended value = (*Coefficients)[martinhou::mhPc];
    ConvertOutputFromEnglish(2, value, MolarWeight);
    return value;
}

Extended TMartinHouFluid::VCrit() {
    Extended value = (*Coefficients)[martinhou::mhVc];
    ConvertOutputFromEnglish(6, value, MolarWeight);
    return value;
}

Extended TMartinHouFluid::Temperature(const TPropertyInputs& inputs) { return StateValue(piTemperature, inputs, Checking); }
Extended TMartinHouFluid::Pressure(const TPropertyInputs& inputs) { return StateValue(piPressure, inputs, Checking); }
Extended TMartinHouFluid::Enthalpy(const TPropertyInputs& inputs) { return StateValue(piEnthalpy, inputs, Checking); }
Extended TMartinHouFluid::IntEnergy(const TPropertyInputs& inputs) { return StateValue(piIntEnergy, inputs, Checking); }
Extended TMartinHouFluid::Entropy(const TPropertyInputs& inputs) { return StateValue(piEntropy, inputs, Checking); }
Extended TMartinHouFluid::Volume(const TPropertyInputs& inputs) { return StateValue(piVolume, inputs, Checking); }

// T and P away from saturation fix a single-phase state: 100 for the vapour, -100
// for the liquid. At the vapour pressure of T the state is refused when computed.
Extended TMartinHouFluid::Quality(const TPropertyInputs& inputs) { return StateValue(piQuality, inputs, Checking); }

Extended TMartinHouFluid::SpecHeat(const TPropertyInputs& inputs) { return SpecHeatAs("SpecHeat", inputs); }

// cp is the slope of h over a step of 0.001 degree at constant pressure, in the user's units. The
// property name only decides what a refusal is called, which lets IsentropicIndex share this code.
Extended TMartinHouFluid::SpecHeatAs(const char* property, const TPropertyInputs& inputs) {
    {
        // The compiler's trial call evaluates its inputs of 1 as they are.
        TMartinHouRangeWaiver trial(Checking != 0);
        StateValue(EnergyWanted(*this), inputs, false);
    }
    if (ErrorCode > 0) return FailureValue;
    const Extended x = MartinHouState[7];
    if (!RaiseIfFault(TwoPhaseFault(property, x))) return FailureValue;
    const Extended T0 = MartinHouState[1];
    Extended P0 = MartinHouState[2];
    // A saturated state is taken on the side of its phase.
    if (x >= 0 && x <= 0.01L) P0 *= 1.0001L;
    // Qualities of single-phase states, 100 and -100, lie outside both bands and leave P0 alone. A
    // saturated vapour at 1000 kPa is moved to 999.9 kPa, a saturated liquid to 1000.1 kPa.
    if (x >= 0.999L && x <= 1) P0 *= 0.9999L;
    if (Checking) return FailureValue;
    // Next to the critical point, and in the liquid close to it, the model's cp is
    // refused rather than answered wrong.
    if (!RaiseIfFault(MartinHouSpecHeatFault(property, Blend, MolarWeight))) return FailureValue;
    // Taken after the evaluation above, so what is restored on return is the state of the caller's
    // inputs, which IsentropicIndex then hands to Cv.
    TSavedCall saved(*this);
    // A step from a state at the end of the fluid's range can land just outside it.
    TMartinHouRangeWaiver steps;
    InputKinds[0] = piTemperature;
    InputKinds[1] = piPressure;
    const Extended H1 = Enthalpy({T0, P0, 0});
    const Extended X1 = MartinHouState[7];
    const Extended H2 = Enthalpy({T0 - 0.001L, P0, 0});
    const Extended X2 = MartinHouState[7];
    if (ErrorCode > 0) return FailureValue;
    // Equal qualities mean the lower step stayed in the same phase. If a vapour (100) turns to
    // liquid (-100) on cooling, the difference would contain the latent heat, so the step is taken
    // upwards instead.
    if (X2 == X1) return (H1 - H2) / 0.001L;
    const Extended H3 = Enthalpy({T0 + 0.001L, P0, 0});
    return (H3 - H1) / 0.001L;
}

// Ignores its inputs and reads T, u, v and x from MartinHouState, so the state must have been
// evaluated just before. The slope of u is taken over 0.01 degree.
Extended TMartinHouFluid::Cv(const TPropertyInputs&) {
    TSavedCall saved(*this);
    TMartinHouRangeWaiver steps;
    if (Checking || ErrorCode > 0) return FailureValue;
    // Folds a liquid at quality 0 and one marked -100 into the same value, so that passing between
    // them does not count as a change of phase.
    const auto phase = [](Extended x) { return x < 1e-6L ? -100.0L : x; };
    const Extended T0 = MartinHouState[1], U0 = MartinHouState[4], V0 = MartinHouState[6];
    const Extended X0 = phase(MartinHouState[7]);
    const Extended dT = 0.01L;
    const bool saturatedLiquid = std::fabs(X0) < 0.001L;
    InputKinds[0] = piTemperature;
    InputKinds[1] = saturatedLiquid ? piQuality : piVolume;
    const Extended second = saturatedLiquid ? 0 : V0;
    const Extended U1 = IntEnergy({T0 - dT, second, 0});
    const Extended X1 = phase(MartinHouState[7]);
    if (ErrorCode > 0) return FailureValue;
    // Cooling a vapour at constant volume can bring it into the two-phase region, for example from
    // 100 to 0.98; the slope is then taken on the warmer side.
    if (X1 == X0) return (U0 - U1) / dT;
    const Extended U2 = IntEnergy({T0 + dT, second, 0});
    return (U2 - U0) / dT;
}

Extended TMartinHouFluid::IsentropicIndex(const TPropertyInputs& inputs) {
    // A two-phase state, a liquid and a state next to the critical point are refused
    // under this function's name; the other messages keep their own (a range, a value).
    const Extended cp = SpecHeatAs("IsentropicIndex", inputs);
    if (ErrorCode > 0 || Checking) return FailureValue;
    // Must follow the cp call directly, with no other evaluation between them, since Cv works from
    // the stored state.
    const Extended cv = Cv(inputs);
    if (ErrorCode > 0) return FailureValue;
    return cp / cv;
}

// Relative fall of density per degree at constant pressure, from densities 0.001 degree apart. It
// follows the same course as SpecHeatAs, but moves a saturated state by 1 % in pressure.
Extended TMartinHouFluid::VolExpCoef(const TPropertyInputs& inputs) {
    {
        TMartinHouRangeWaiver trial(Checking != 0);
        StateValue(EnergyWanted(*this), inputs, false);
    }
    TSavedCall saved(*this);
    if (ErrorCode > 0) return FailureValue;
    const Extended x = MartinHouState[7];
    if (!RaiseIfFault(TwoPhaseFault("VolExpCoef", x))) return FailureValue;
    const Extended T0 = MartinHouState[1];
    Extended P0 = MartinHouState[2];
    if (x >= 0 && x <= 0.001L) P0 *= 1.01L;
    if (x >= 0.99L && x <= 1) P0 *= 0.99L;
    if (Checking) return FailureValue;
    TMartinHouRangeWaiver steps;
    InputKinds[0] = piTemperature;
    InputKinds[1] = piPressure;
    const Extended R1 = 1 / Volume({T0, P0, 0});
    const Extended X1 = MartinHouState[7];
    const Extended R2 = 1 / Volume({T0 - 0.001L, P0, 0});
    const Extended X2 = MartinHouState[7];
    if (ErrorCode > 0) return FailureValue;
    // Density normally falls on heating, so the minus sign makes the result positive: R1 = 1000
    // and R2 = 1000.002 give 0.002 per degree. The upward step below swaps the operands instead.
    if (X2 == X1) return -(R1 - R2) / (R1 * 0.001L);
    const Extended R3 = 1 / Volume({T0 + 0.001L, P0, 0});
    return (R1 - R3) / (R1 * 0.001L);
}

}  // namespace qel
