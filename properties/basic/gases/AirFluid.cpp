#include "properties/basic/gases/AirFluid.h"

#include <cmath>
#include <functional>
#include "core/base/NumericHelpers.h"
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/functions/Substances.h"
#include "core/settings/Settings.h"
#include "core/text/NumberFormat.h"
#include "core/text/TextNumbers.h"
#include "core/units/PropertyUnits.h"
#include "properties/basic/gases/GasTemperatureSearch.h"
#include "properties/basic/gases/IdealGasRecords.h"
#include "properties/fluids/InputPairCheck.h"

namespace qel {

bool MolarBasisOn() { return UnitSettings.MolarBasis == 1; }
bool EnglishUnitsOn() { return UnitSettings.UnitSystem == 1; }

namespace {

// Air's specific heat in kJ/kg-K, T in K: 1.8101e7/T^3 - 853030/T^2 + 118180/T^1.5
// - 6447.8/T + 150.36/sqrt(T) - 0.13861 + 6.9614e-5 T.
const TCpTerm kAirCp[] = {{1.8101e7L, -3}, {-853030, -2},      {118180, -1.5},   {-6447.8L, -1},
                          {150.36L, -0.5}, {-0.13861L, 0},     {6.9614e-5L, 1}};
constexpr Extended AirMolWeight = 28.9669L;
// Below this the fit is meaningless (its terms blow up); a tiny value keeps
// iterations that pass through it finite.
constexpr Extended AirFitFloor = 10;
// The range the fit is meant for.
constexpr Extended AirRangeLow = 100;
constexpr Extended AirRangeHigh = 3500;
const char* const AirEnthalpyRange = "100<T<3500 K";
const char* const AirEntropyRange = "100<T<3500";

// What sorting does with an input of one kind.
constexpr int16_t kStore = 0;   // the value is one of the state's knowns
constexpr int16_t kForT = -1;   // h or u standing for the temperature
constexpr int16_t kIgnore = -2; // counts for nothing (the pair test then refuses)

// Per operation: the action for each kind 1..7 (T P h u s v x; slot 0 for any other
// kind) with one input and with two, and the message for other input counts.
struct TInputRules {
    std::array<int16_t, 8> One;
    std::array<int16_t, 8> Two;
    int16_t OtherCount;      // message for three inputs (or none, or more)
    bool OnlyTwo;            // a count other than 2 is OtherCount
};

//                          other  T     P     h     u     s     v     x
const TInputRules kTemperatureRules{{101, 101, 104, 0, 0, 105, 106, 103},
                                    {kIgnore, 101, kStore, 102, 102, kStore, kStore, 103}, 102, false};
const TInputRules kPressureRules{{},
                                 {kIgnore, kStore, 101, kForT, kForT, kStore, kStore, 103}, 201, true};
const TInputRules kEnthalpyRules{{101, kStore, 109, 101, kForT, 111, 112, 103},
                                 {kIgnore, 102, kStore, 101, 102, kStore, kStore, 103}, 102, false};
const TInputRules kIntEnergyRules{{101, kStore, 113, kForT, 101, 114, 115, 103},
                                  {kIgnore, 102, kStore, 102, 101, kStore, kStore, 103}, 102, false};
const TInputRules kEntropyRules{{107, 107, 107, 107, 107, 107, 107, 107},
                                {kIgnore, kStore, kStore, kForT, kForT, 101, kStore, 103}, 102, false};
const TInputRules kVolumeRules{{},
                               {kIgnore, kStore, kStore, kForT, kForT, kStore, 101, 103}, 201, true};

int32_t InternalKind(TPropertyIndicator kind) { return kind >= piTemperature && kind <= piQuality ? kind : 0; }

}  // namespace

Extended AirEnthalpyCorrelation(Extended temperature) { return CpSeriesEnthalpy(kAirCp, 1, temperature); }

std::unique_ptr<TFluidObject> TAirFluid::InitAirFluid() {
    auto air = std::make_unique<TAirFluid>();
    air->RecordId = AirRecordId;
    air->RefTemperature = 300;
    air->RefPressure = 100;
    air->RefEnthalpy = 8702.525767L;
    air->RefEntropy = 165.157677L;
    air->StartCp = 29.0L;
    air->GasConstant = IdealGasConstant;
    air->MolWeight = AirMolWeight;
    air->Coefficients = BuildIdealGasRecord(AirRecordId);
    air->SetReferenceOffsets();
    return air;
}

void TAirFluid::SetReferenceOffsets() {
    MolarBasis = MolarBasisOn();
    if (!MolarBasis) {
        GasConstant /= MolWeight;
        StartCp /= MolWeight;
        RefEnthalpy /= MolWeight;
        RefEntropy /= MolWeight;
    }
    // A constructor whose file could not be read stops here: nothing of it is used.
    if (ErrorCode <= 0) {
        Checking = 0;
        EnthalpyOffset = 0;
        EnthalpyOffset = RefEnthalpy - IdealGasEnthalpy(RefTemperature);
        EntropyOffset = 0;
        EntropyOffset = RefEntropy - IdealGasEntropy(RefTemperature);
    }
    Checking = 1;
}

void TAirFluid::WarnOutsideRange(const std::string& gasName, const std::string& rangeText) {
    if (ErrorCode != 0 || Checking) return;
    ErrorCode = WarnComposed;
    MessageText = CutCopy(gasName + LoadMessageText(MsgCorrelationRangeNote) + rangeText);
}

// Below the fit's floor the tiny value stands alone: the offset belongs to the fit
// (about 42,800 kJ/kg), and added to 0.001 |T| it would make air at 5 K hotter
// than at 3000 K.
Extended TAirFluid::IdealGasEnthalpy(Extended temperature) {
    if (temperature < AirRangeLow || temperature > AirRangeHigh) WarnOutsideRange("Air", AirEnthalpyRange);
    const bool fitted = temperature >= AirFitFloor;
    Extended h = fitted ? CpSeriesEnthalpy(kAirCp, 1, temperature) : 0.001L * std::fabs(temperature);
    if (MolarBasis) h *= MolWeight;
    return fitted ? h + EnthalpyOffset : h;
}

Extended TAirFluid::IdealGasEntropy(Extended temperature) {
    if (temperature < AirRangeLow || temperature > AirRangeHigh) WarnOutsideRange("Air", AirEntropyRange);
    const bool fitted = temperature >= AirFitFloor;
    Extended s = fitted ? CpSeriesEntropy(kAirCp, 1, temperature) : 0.001L * std::fabs(temperature);
    if (MolarBasis) s *= MolWeight;
    return fitted ? s + EntropyOffset : s;
}

Extended TAirFluid::IsIdealGas() { return 1; }
Extended TAirFluid::MolarMass() { return MolWeight; }

Extended TAirFluid::TCrit() {
    SetError(ErrNoCriticalProperties);
    return FailureValue;
}
Extended TAirFluid::PCrit() { return TCrit(); }
Extended TAirFluid::VCrit() { return TCrit(); }

Extended TAirFluid::Quality(const TPropertyInputs&) {
    SetError(ErrQualityNotForIdealGas);
    return 1;
}

Extended TAirFluid::SurfaceTension(const TPropertyInputs&) {
    SetMessageParam(1, "Surface tension");
    SetError(ErrNotForIdealGas);
    return FailureValue;
}

// ---- internal state relations ----

Extended TAirFluid::EnthalpyAtTemperature(Extended temperature) {
    if (temperature < 0) {
        SetError(ErrNegativeAbsoluteTemperature);
        return RefEnthalpy;
    }
    return IdealGasEnthalpy(temperature);
}

Extended TAirFluid::EntropyAt(Extended temperature, Extended pressure) {
    return IdealGasEntropy(temperature) - GasConstant * SafeLn(pressure / RefPressure);
}

Extended TAirFluid::PressureFromTemperatureEntropy(Extended temperature, Extended entropy) {
    return RefPressure * SafeExp((IdealGasEntropy(temperature) - entropy) / GasConstant);
}

// The temperature iterations: the root inside the fit's own range, or beyond it
// only while the fit keeps rising; none there is a failure to converge, never a
// root on the far side of the fit's turn. Range warnings met on the way are dropped
// and the correlation is evaluated once more at the result, so that a warning
// describes the temperature returned, not an intermediate guess.
Extended TAirFluid::SolveTemperature(const std::function<Extended(Extended)>& residual,
                                     const std::function<void(Extended)>& recheck) {
    const bool warningBefore = ErrorCode < 0;
    Extended low = 0, high = 0;
    FitRange(low, high);
    Extended t = RefTemperature;
    const bool found = FindGasTemperature(residual, low, high, t);
    if (ErrorCode > 0) return t;
    if (!found || !CheckFiniteNumber(t)) {
        SetMessageParam(1, "The Temperature");
        SetError(ErrPropertyFunctionNotConverged);
        return t;
    }
    if (ErrorCode < 0 && !warningBefore) {
        ClearErrorState();
        recheck(t);
    }
    return t;
}

void TAirFluid::FitRange(Extended& low, Extended& high) const {
    low = AirRangeLow;
    high = AirRangeHigh;
}

Extended TAirFluid::TemperatureFromEnthalpy(Extended enthalpy) {
    return SolveTemperature([&](Extended t) { return enthalpy - EnthalpyAtTemperature(t); },
                            [&](Extended t) { IdealGasEnthalpy(t); });
}

Extended TAirFluid::TemperatureFromIntEnergy(Extended intEnergy) {
    return SolveTemperature([&](Extended t) { return intEnergy + GasConstant * t - EnthalpyAtTemperature(t); },
                            [&](Extended t) { IdealGasEnthalpy(t); });
}

Extended TAirFluid::TemperatureFromPressureEntropy(Extended pressure, Extended entropy) {
    const Extended lnRatio = SafeLn(pressure / RefPressure);
    if (ErrorCode > 0) return RefTemperature;
    return SolveTemperature([&](Extended t) { return entropy - IdealGasEntropy(t) + GasConstant * lnRatio; },
                            [&](Extended t) { IdealGasEntropy(t); });
}

Extended TAirFluid::TemperatureFromEntropyVolume(Extended entropy, Extended volume) {
    const Extended refVolume = GasConstant * RefTemperature / RefPressure;
    const Extended lnRatio = SafeLn(volume / refVolume);
    if (ErrorCode > 0) return RefTemperature;
    // s(T, v) = s0(T) - R ln(T / Tref) + R ln(v / vref).
    return SolveTemperature(
        [&](Extended t) {
            return entropy - IdealGasEntropy(t) + GasConstant * (std::log(t / RefTemperature) - lnRatio);
        },
        [&](Extended t) { IdealGasEntropy(t); });
}

// ---- sorting the inputs ----

namespace {

// No gas has a negative absolute temperature or pressure, nor a volume that is not
// above zero: the relations would give a number all the same (a negative volume at a
// negative pressure).
bool GasValueCanExist(const TAirFluid& gas, TPropertyIndicator kind, Extended value) {
    if (kind == piTemperature && value < 0) {
        SetError(ErrNegativeAbsoluteTemperature);
        return false;
    }
    if (kind == piPressure && value < 0) {
        SetError(ErrNegativeAbsolutePressure);
        return false;
    }
    const std::string& name = gas.FluidIndex > 0 ? Substances[gas.FluidIndex].Name : "Air";
    return kind != piVolume || RaiseIfFault(InputValuesFault(kind, value, kind, value, name));
}

// Converts and sorts the inputs by rules; false with ErrorCode set when refused.
// An h or u standing for T is turned into T (not while Checking: nothing is computed
// then). Two inputs must leave exactly two knowns.
bool SortGasInputs(TAirFluid& gas, const TPropertyInputs& inputs, const TInputRules& rules, TGasState& state) {
    const int32_t count = gas.NumInputs;
    if (count != 1 && count != 2) {
        SetError(rules.OtherCount);
        return false;
    }
    if (count == 1 && rules.OnlyTwo) {
        SetError(rules.OtherCount);
        return false;
    }
    const auto& actions = count == 1 ? rules.One : rules.Two;
    for (int32_t k = 0; k < count; ++k) {
        const TPropertyIndicator kind = gas.InputKinds[k];
        const int16_t action = actions[InternalKind(kind)];
        if (action > 0) {
            SetError(action);
            return false;
        }
        if (action == kIgnore) continue;
        Extended value = inputs[k];
        ConvertInputToSI(kind, value);
        if (!gas.Checking && !GasValueCanExist(gas, kind, value)) return false;
        if (action == kForT) {
            state.HasT = true;
            if (!gas.Checking) state.T = gas.TemperatureFromEnergy(kind, value);
            if (ErrorCode > 0) return false;
            continue;
        }
        switch (kind) {
            case piTemperature: state.HasT = true; state.T = value; break;
            case piPressure: state.HasP = true; state.P = value; break;
            case piEntropy: state.HasS = true; state.S = value; break;
            case piVolume: state.HasV = true; state.V = value; break;
            default: break;
        }
    }
    if (count == 2 && state.Known() != 2) {
        SetError(ErrInsufficientPropertyInputs);
        return false;
    }
    return true;
}

Extended Converted(TQuantityCode code, Extended value) {
    ConvertOutputFromSI(code, value);
    return value;
}

bool DivisorIsZero(Extended divisor) {
    if (divisor != 0) return false;
    SetError(ErrDivisionByZero);
    return true;
}

}  // namespace

// ---- state operations ----

Extended TAirFluid::TemperatureFromEnergy(TPropertyIndicator kind, Extended value) {
    return kind == piEnthalpy ? TemperatureFromEnthalpy(value) : TemperatureFromIntEnergy(value);
}

// The temperature of the pairs (P, v), (P, s) and (s, v).
Extended TAirFluid::TemperatureOfPair(const TGasState& state) {
    if (state.HasP && state.HasV) return state.P * state.V / GasConstant;
    if (state.HasP) return TemperatureFromPressureEntropy(state.P, state.S);
    return TemperatureFromEntropyVolume(state.S, state.V);
}

Extended TAirFluid::Temperature(const TPropertyInputs& inputs) {
    const Extended placeholder = RefTemperature;
    TGasState state;
    if (NumInputs == 1 && (InputKinds[0] == piEnthalpy || InputKinds[0] == piIntEnergy)) {
        if (Checking) return placeholder;
        Extended value = inputs[0];
        ConvertInputToSI(InputKinds[0], value);
        const Extended t = TemperatureFromEnergy(InputKinds[0], value);
        return ErrorCode > 0 ? placeholder : Converted(qcTemperature, t);
    }
    if (!SortGasInputs(*this, inputs, kTemperatureRules, state) || Checking) return placeholder;
    const Extended t = TemperatureOfPair(state);
    return ErrorCode > 0 ? placeholder : Converted(qcTemperature, t);
}

Extended TAirFluid::Pressure(const TPropertyInputs& inputs) {
    const Extended placeholder = 100;
    TGasState state;
    if (!SortGasInputs(*this, inputs, kPressureRules, state) || Checking) return placeholder;
    Extended p;
    if (state.HasT && state.HasS) {
        p = PressureFromTemperatureEntropy(state.T, state.S);
    } else {
        Extended t = state.HasT ? state.T : TemperatureFromEntropyVolume(state.S, state.V);
        if (ErrorCode > 0 || DivisorIsZero(state.V)) return placeholder;
        p = GasConstant * t / state.V;
    }
    return ErrorCode > 0 ? placeholder : Converted(qcPressure, p);
}

Extended TAirFluid::Enthalpy(const TPropertyInputs& inputs) {
    const Extended placeholder = RefEnthalpy;
    TGasState state;
    if (!SortGasInputs(*this, inputs, kEnthalpyRules, state) || Checking) return placeholder;
    Extended t = state.T;
    if (!state.HasT) {
        t = TemperatureOfPair(state);
        if (ErrorCode > 0) return placeholder;
    }
    const Extended h = EnthalpyAtTemperature(t);
    return ErrorCode > 0 ? placeholder : Converted(qcEnthalpy, h);
}

Extended TAirFluid::IntEnergy(const TPropertyInputs& inputs) {
    const Extended placeholder = 100;
    TGasState state;
    if (!SortGasInputs(*this, inputs, kIntEnergyRules, state) || Checking) return placeholder;
    Extended t = state.T;
    if (!state.HasT) {
        t = TemperatureOfPair(state);
        if (ErrorCode > 0) return placeholder;
    }
    const Extended u = EnthalpyAtTemperature(t) - GasConstant * t;
    return ErrorCode > 0 ? placeholder : Converted(qcInternalEnergy, u);
}

Extended TAirFluid::Entropy(const TPropertyInputs& inputs) {
    const Extended placeholder = RefEntropy;
    TGasState state;
    if (!SortGasInputs(*this, inputs, kEntropyRules, state) || Checking) return placeholder;
    Extended t = state.T, p = state.P;
    if (!state.HasP) {
        if (DivisorIsZero(state.V)) return placeholder;
        p = GasConstant * t / state.V;
    } else if (!state.HasT) {
        t = p * state.V / GasConstant;
    }
    const Extended s = EntropyAt(t, p);
    return ErrorCode > 0 ? placeholder : Converted(qcEntropy, s);
}

Extended TAirFluid::Volume(const TPropertyInputs& inputs) {
    const Extended placeholder = 1;
    TGasState state;
    if (!SortGasInputs(*this, inputs, kVolumeRules, state) || Checking) return placeholder;
    Extended t = state.T, p = state.P;
    if (!state.HasP) {
        p = PressureFromTemperatureEntropy(t, state.S);
    } else if (!state.HasT) {
        t = TemperatureFromPressureEntropy(p, state.S);
    }
    if (ErrorCode > 0 || DivisorIsZero(p)) return placeholder;
    return Converted(qcVolume, GasConstant * t / p);
}

// ---- derived and transport properties ----

bool TAirFluid::SingleTemperatureInput(const char* function) {
    if (NumInputs == 1 && InputKinds[0] == piTemperature) return true;
    SetMessageParam(1, std::string("ideal gas ") + function);
    SetError(ErrTemperatureOnly);
    return false;
}

Extended TAirFluid::SpecHeat(const TPropertyInputs& inputs) {
    if (!SingleTemperatureInput("SpecHeat") || Checking) return 1;
    Extended t = inputs[0];
    ConvertInputToSI(qcTemperature, t);
    if (t < 0) {
        SetError(ErrNegativeAbsoluteTemperature);
        return 1;
    }
    // A central difference over 2 K, kept inside the fit's range at its ends (a
    // one-sided difference of the same order): cp at the end of the range is no
    // reason for a range warning.
    Extended low = 0, high = 0;
    FitRange(low, high);
    Extended cp;
    if (t >= low && t - 1 < low && t + 2 <= high)
        cp = (-3 * IdealGasEnthalpy(t) + 4 * IdealGasEnthalpy(t + 1) - IdealGasEnthalpy(t + 2)) / 2;
    else if (t <= high && t + 1 > high && t - 2 >= low)
        cp = (3 * IdealGasEnthalpy(t) - 4 * IdealGasEnthalpy(t - 1) + IdealGasEnthalpy(t - 2)) / 2;
    else
        cp = (IdealGasEnthalpy(t + 1) - IdealGasEnthalpy(t - 1)) / 2;
    return ErrorCode > 0 ? 1 : Converted(qcSpecificHeat, cp);
}

Extended TAirFluid::TransportValue(const TPropertyInputs& inputs, bool viscosity) {
    if (!SingleTemperatureInput(viscosity ? "Viscosity" : "Conductivity") || Checking) return 1;
    const TIdealGasRecord* record = Record();
    if (!record) return 1;
    Extended t = inputs[0];
    ConvertInputToSI(qcTemperature, t);
    const Extended low = viscosity ? record->ViscosityLow : record->ConductivityLow;
    const Extended high = viscosity ? record->ViscosityHigh : record->ConductivityHigh;
    if (t < low || t > high) {
        const TNumberFormat format{FormatAutomatic, 3};
        SetMessageParam(1, FormatNumber(low, format) + " < T [K] < " + FormatNumber(high, format));
        SetMessageParam(2, FormatNumber(t, format) + " K");
        SetError(ErrTemperatureRange);
        return 1;
    }
    return viscosity ? Converted(qcViscosity, Polynomial(record->Viscosity, t))
                     : Converted(qcConductivity, Polynomial(record->Conductivity, t));
}

Extended TAirFluid::Viscosity(const TPropertyInputs& inputs) { return TransportValue(inputs, true); }
Extended TAirFluid::Conductivity(const TPropertyInputs& inputs) { return TransportValue(inputs, false); }

Extended TAirFluid::Prandtl(const TPropertyInputs& inputs) {
    if (!SingleTemperatureInput("Prandtl") || Checking) return FailureValue;
    Extended cp = SpecHeat(inputs);
    const Extended mu = Viscosity(inputs);
    Extended k = Conductivity(inputs);
    if (ErrorCode > 0) return FailureValue;
    if (MolarBasis) cp /= MolWeight;
    // cp in kJ: the conductivity in W (J/s) has to be taken in kJ/s as well.
    if (!EnglishUnitsOn()) k /= 1000;
    return cp * mu / k;
}

Extended TAirFluid::IsentropicIndex(const TPropertyInputs& inputs) {
    if (!SingleTemperatureInput("IsentropicIndex") || Checking) return FailureValue;
    const Extended cp = SpecHeat(inputs);
    if (ErrorCode > 0) return FailureValue;
    Extended r = EnglishUnitsOn() ? 1.9858L : IdealGasConstant;
    if (!MolarBasis) r /= MolWeight;
    return cp / (cp - r);
}

Extended TAirFluid::VolExpCoef(const TPropertyInputs& inputs) {
    if (Checking) return FailureValue;
    const Extended t = NumInputs == 1 && InputKinds[0] == piTemperature ? inputs[0] : Temperature(inputs);
    if (ErrorCode > 0) return FailureValue;
    if (UnitSettings.AbsoluteTemperature == 1) return 1 / t;
    return EnglishUnitsOn() ? 1 / (t + PropertyUnitFactors::RankineOfZeroFahrenheit)
                            : 1 / (t + PropertyUnitFactors::KelvinOfZeroCelsius);
}

}  // namespace qel
