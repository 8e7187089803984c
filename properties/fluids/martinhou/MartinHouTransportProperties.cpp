// Viscosity, Conductivity, Prandtl and SurfaceTension of the Martin-Hou objects: the
// state in the user's units, nudged off a saturation line onto its own side, then
// the record's correlations in English units and SI results.
#include <cmath>
#include <optional>
#include "core/base/NumericHelpers.h"
#include "core/errors/ErrorState.h"
#include "core/units/PropertyUnits.h"
#include "properties/fluids/CompressedLiquidTransportRange.h"
#include "properties/fluids/FluidPrandtl.h"
#include "properties/fluids/TwoPhaseFault.h"
#include "properties/fluids/kernel/martinhou/MartinHouEquation.h"
#include "properties/fluids/kernel/martinhou/MartinHouTransport.h"
#include "properties/fluids/martinhou/MartinHouCallScope.h"
#include "properties/fluids/martinhou/MartinHouFluid.h"
#include "properties/fluids/martinhou/MartinHouStateEvaluation.h"

namespace qel {

namespace {

std::string Format3(Extended value) { return FormatNumber(value, TNumberFormat{FormatAutomatic, 3}); }

// The fault of a failed correlation or combination; none for a status that has no
// message of its own.
std::optional<TFault> MartinHouTransportFault(const martinhou::TMartinHouTransportResult& r) {
    using namespace martinhou;
    switch (r.Status) {
    case mhtNoData:
    case mhtBadForm: return TFault(ErrPropertyNotAvailable, {r.Conductivity ? "Conductivity" : "Viscosity"});
    case mhtOutOfRange:
        return TFault(ErrTemperatureRange, {Format3(r.Low) + " < T [K] < " + Format3(r.High), Format3(r.T) + " K"});
    case mhtDensityRange: return TFault(ErrPressureRange, {"reduced density < 2.6"});
    case mhtConductivityRange: return TFault(ErrConductivityPressureRange);
    default: return std::nullopt;
    }
}

// The kernel context of the current fluid.
martinhou::TMartinHouContext CurrentContext() {
    martinhou::TMartinHouContext k;
    k.DataSet = CurrentDataSet;
    k.C = CurrentCoefficients.data();
    return k;
}

}  // namespace

Extended TMartinHouFluid::TransportProperty(bool conductivity, const TPropertyInputs& inputs) {
    SelectFluid();
    if (Checking) return FailureValue;
    StateValue(martinhou_object::EnergyWanted(*this), inputs, false);
    if (ErrorCode > 0) return FailureValue;
    const Extended x = MartinHouState[7];
    if (!RaiseIfFault(TwoPhaseFault(conductivity ? "Conductivity" : "Viscosity", x))) return FailureValue;
    Extended T = MartinHouState[1], P = MartinHouState[2], v = MartinHouState[6];
    // A saturated state stays on its own side of the line (a step in the user's unit).
    if (x <= 0.001L) P += 0.001L;
    if (x >= 0.999L) P -= 0.001L;
    ConvertInputToEnglish(1, T, MolarWeight);
    ConvertInputToEnglish(2, P, MolarWeight);
    ConvertInputToEnglish(6, v, MolarWeight);
    {
        // The transport request leaves only v and the saturation pressure in the state
        // cache, so that the next state request is computed afresh; its own outcome is
        // not used.
        const auto kinds = InputKinds;
        const TErrorStateAside aside;
        EvaluateMartinHouState(false, Blend, 2, MolarWeight, conductivity ? 10 : 9, piTemperature, piPressure, T, P);
        InputKinds = kinds;
    }
    martinhou::TMartinHouContext k = CurrentContext();
    martinhou::TMartinHouTransportState state;
    state.T = T;
    state.P = P;
    state.v = v;
    state.MolarWeight = MolarWeight;
    state.Psat = T < k.Tc() ? martinhou::MartinHouSaturationPressure(k, T) : -1;
    if (Blend && P < state.Psat && P > martinhou::MartinHouDewPressure(k, T)) {
        RaiseFault(TFault(ErrTransportTwoPhase));
        return FailureValue;
    }
    const auto r = conductivity ? martinhou::MartinHouConductivity(*Coefficients, DataSet, state)
                                : martinhou::MartinHouViscosity(*Coefficients, DataSet, state);
    if (r.Status == martinhou::mhtCompressedRange) {
        RaiseIfFault(CompressedLiquidTransportFault(
            conductivity ? "Conductivity" : "Viscosity", T / 1.8L, P / PropertyUnitFactors::PsiaPerKPaEnglishModels,
            state.Psat / PropertyUnitFactors::PsiaPerKPaEnglishModels, k.Tc() / 1.8L,
            k.c(martinhou::mhPc) / PropertyUnitFactors::PsiaPerKPaEnglishModels, conductivity));
        return FailureValue;
    }
    if (r.Status != martinhou::mhtOk) {
        RaiseIfFault(MartinHouTransportFault(r));
        return FailureValue;
    }
    Extended value = r.Value;
    ConvertOutputFromEnglish(conductivity ? 10 : 9, value, MolarWeight);
    return value;
}

Extended TMartinHouFluid::Viscosity(const TPropertyInputs& inputs) { return TransportProperty(false, inputs); }
Extended TMartinHouFluid::Conductivity(const TPropertyInputs& inputs) { return TransportProperty(true, inputs); }

Extended TMartinHouFluid::Prandtl(const TPropertyInputs& inputs) { return FluidPrandtl(*this, inputs, MolarWeight); }

Extended TMartinHouFluid::SurfaceTension(const TPropertyInputs& inputs) {
    const auto sigmaOf = [&]() -> TOutcome<Extended> {
        if (SigmaTMin < 0) return TFault(ErrPropertyNotAvailable, {"Surface tension"});
        if (NumInputs != 1 || InputKinds[0] != piTemperature) return TFault(ErrTemperatureOnly, {"SurfaceTension"});
        Extended T = inputs[0];
        ConvertInputToSI(1, T);
        // Written so that not-a-number lies outside too.
        if (!(T >= SigmaTMin && T <= SigmaTMax))
            return TFault(ErrTemperatureRange,
                          {Format3(SigmaTMin) + " K < T < " + Format3(SigmaTMax) + " K", Format3(T) + " K"});
        Extended sigma = Sigma0 * PowerReal(1 - T / ((*Coefficients)[martinhou::mhTc] / 1.8L), SigmaExponent);
        ConvertOutputFromSI(16, sigma);
        return sigma;
    };
    return sigmaOf().ValueOrRaise(FailureValue);
}

}  // namespace qel
