/*
 * Builds each gas object from one entry of constants and evaluates that entry's specific-heat sum
 * for enthalpy and entropy. A constructor function passes its entry to MakeGas, which copies the
 * molar constants into a new object and then calls SetReferenceOffsets, so unit basis and offsets
 * are settled before the caller receives it. From then on the inherited operations reach the gas
 * through its overrides, which read the entry through the Gas pointer. The entries are constant
 * and live as long as the program, so objects of the same gas can share one.
 */
#include "properties/basic/gases/IdealGasFluid.h"

#include "core/errors/Fault.h"
#include "core/errors/MessageIds.h"
#include "properties/basic/gases/IdealGasRecords.h"

namespace qel {

// Constants of one gas: enthalpy of formation and absolute entropy at 298.15 K and
// 100 kPa (kJ/kmol, kJ/kmol-K), a rough cp for first guesses, the molar mass, and
// cp = sum a (T/Scale)^n in kJ/kmol-K with the range of the fit and the texts that
// name it in the warnings of h (slot 26) and s (slot 27).
struct TBuiltinGasData {
    const char* Name;
    int32_t RecordId;
    Extended RefEnthalpy, RefEntropy, StartCp, MolWeight;
    // Divides T before the powers are taken. With scale 100, C2H6 at 300 K has T/Scale = 3 and cp
    // = 6.895 + 51.78 - 5.762 + 0.197 = 53.11 kJ/kmol-K, close to its StartCp of 53.1.
    Extended Scale;
    std::array<TCpTerm, 4> Terms;
    Extended Low, High;
    // Fixed texts, not made from Low and High, so a change of the limits has to be repeated in
    // both.
    const char* EnthalpyRange;
    const char* EntropyRange;
    bool HasTransport;  // NO2 has no transport data at all
};

namespace {

const TBuiltinGasData kCH4{"CH4", 202, -74870, 186.256L, 36.15L, 16.043L, 100,
                           {{{-672.87L, 0}, {439.74L, 0.25L}, {-24.875L, 0.75L}, {323.88L, -0.5L}}},
                           250, 3500, "250 K < T < 3500 K.", "250<T<3500", true};
const TBuiltinGasData kC2H6{"C2H6", 203, -84667, 229.602L, 53.1L, 30.07L, 100,
                            {{{6.895L, 0}, {17.26L, 1}, {-0.6402L, 2}, {0.00728L, 3}}},
                            250, 1500, "250 K < T < 1500 K.", "250<T<1500", true};
const TBuiltinGasData kC3H8{"C3H8", 204, -103847, 270.019L, 74.0L, 44.097L, 100,
                            {{{-4.042L, 0}, {30.46L, 1}, {-1.571L, 2}, {0.03171L, 3}}},
                            250, 1500, "250<T<1500", "250<T<1500", true};
const TBuiltinGasData kC4H10{"C4H10", 205, -126148, 310.227L, 99.5L, 58.124L, 100,
                             {{{3.954L, 0}, {37.12L, 1}, {-1.833L, 2}, {0.03498L, 3}}},
                             250, 1500, "250<T<1500", "250<T<1500 K", true};
// The enthalpy of formation is 0 for N2, O2 and H2 because they are elements in their stable form;
// their absolute entropy is not 0.
const TBuiltinGasData kN2{"N2", 206, 0, 191.502L, 29.0L, 28.013L, 100,
                          {{{39.06L, 0}, {-512.79L, -1.5L}, {1072.7L, -2}, {-820.4L, -3}}},
                          250, 3500, "250<T<3500 K", "250<T<3500 K", true};
const TBuiltinGasData kO2{"O2", 207, 0, 205.033L, 29.5L, 31.999L, 100,
                          {{{37.432L, 0}, {0.020102L, 1.5L}, {-178.57L, -1.5L}, {236.88L, -2}}},
                          250, 3500, "250<T<3500 K", "250<T<3500 K", true};
const TBuiltinGasData kCO2{"CO2", 208, -393520, 213.685L, 37.0L, 44.01L, 100,
                           {{{-3.7357L, 0}, {30.529L, 0.5L}, {-4.1034L, 1}, {0.024198L, 2}}},
                           250, 3500, "250<T<3500 K", "250<T<3500 K", true};
const TBuiltinGasData kCO{"CO", 209, -110530, 197.543L, 29.0L, 28.01L, 100,
                          {{{69.145L, 0}, {-0.70463L, 0.75L}, {-200.77L, -0.5L}, {176.76L, -0.75L}}},
                          250, 3500, "250<T<3500 K", "250<T<3500 K", true};
// The term with exponent -1 integrates to a logarithm in the enthalpy, where the power rule would
// divide by zero. In the entropy the constant term of every gas does the same.
const TBuiltinGasData kH2{"H2", 210, 0, 130.684L, 28.9L, 2.016L, 100,
                          {{{56.505L, 0}, {-702.74L, -0.75L}, {1165.0L, -1}, {-560.7L, -1.5L}}},
                          250, 3500, "250<T<3500 K", "250<T<3500 K", true};
const TBuiltinGasData kH2O{"H2O", 211, -241820, 188.72L, 33.7L, 18.016L, 100,
                           {{{143.05L, 0}, {-183.54L, 0.25L}, {82.751L, 0.5L}, {-3.6989L, 1}}},
                           250, 3500, "250<T<3500 K", "250<T<3500 K", true};
// The false flag makes Viscosity and Conductivity raise a fault for this gas.
const TBuiltinGasData kNO2{"NO2", 212, 33723, 239.953L, 35.0L, 46.006L, 100,
                           {{{46.045L, 0}, {216.1L, -0.5L}, {-363.66L, -0.75L}, {232.55L, -2}}},
                           250, 3500, "250<T<3500 K", "250<T<3500 K", false};
// SO2's fit is in T itself (scale 1 K): cp = 25.78 + 0.05795 T - 3.812e-5 T^2 + 8.612e-9 T^3.
// Its absolute entropy is the JANAF value, 248.223 kJ/kmol-K (225.21 is far from
// every published table and would shift every SO2 entropy by 23 kJ/kmol-K).
const TBuiltinGasData kSO2{"SO2", 213, -297100, 248.223L, 35.0L, 64.063L, 1,
                           {{{25.78L, 0}, {0.05795L, 1}, {-3.812e-5L, 2}, {8.612e-9L, 3}}},
                           250, 1500, "250<T<1500 K", "250<T<1500 K", true};
const TBuiltinGasData kNO{"NO", 214, 90592, 210.761L, 27.0L, 30.006L, 100,
                          {{{59.283L, 0}, {-1.7096L, 0.5L}, {-70.613L, -0.5L}, {74.889L, -1.5L}}},
                          250, 3500, "250<T<3500 K", "250<T<3500 K", true};

std::unique_ptr<TFluidObject> MakeGas(const TBuiltinGasData& gas) {
    auto object = std::make_unique<TIdealGasFluid>(gas);
    object->RecordId = gas.RecordId;
    object->Coefficients = BuildIdealGasRecord(gas.RecordId);
    object->RefTemperature = 298.15L;
    object->RefPressure = 100;
    object->RefEnthalpy = gas.RefEnthalpy;
    object->RefEntropy = gas.RefEntropy;
    object->StartCp = gas.StartCp;
    object->GasConstant = IdealGasConstant;
    object->MolWeight = gas.MolWeight;
    // Has to come last: it works from the constants set above, which must still be molar, and
    // needs the finished object so that its virtual calls reach this gas's own h and s.
    object->SetReferenceOffsets();
    return object;
}

}  // namespace

// A temperature outside the fit only warns; the sum is still evaluated, so a search may look
// beyond the range. The limits themselves, such as 250 K, give no warning.
Extended TIdealGasFluid::IdealGasEnthalpy(Extended temperature) {
    if (temperature < Gas->Low || temperature > Gas->High) WarnOutsideRange(Gas->Name, Gas->EnthalpyRange);
    Extended h = CpSeriesEnthalpy(Gas->Terms, Gas->Scale, temperature);
    // The sum is molar but the offset is already in the object's unit basis, so the division has
    // to come before the offset is added.
    if (!MolarBasis) h /= MolWeight;
    return h + EnthalpyOffset;
}

// Holds at RefPressure only; the effect of any other pressure has to be added by the caller.
Extended TIdealGasFluid::IdealGasEntropy(Extended temperature) {
    if (temperature < Gas->Low || temperature > Gas->High) WarnOutsideRange(Gas->Name, Gas->EntropyRange);
    Extended s = CpSeriesEntropy(Gas->Terms, Gas->Scale, temperature);
    if (!MolarBasis) s /= MolWeight;
    return s + EntropyOffset;
}

// Gives the same limits the warnings test. Handed 250 and 3500 K, FindGasTemperature may go on as
// far as 125 or 7000 K.
void TIdealGasFluid::FitRange(Extended& low, Extended& high) const {
    low = Gas->Low;
    high = Gas->High;
}

// The 1 after the fault is a filler, not a viscosity, so callers have to look at the error state.
Extended TIdealGasFluid::Viscosity(const TPropertyInputs& inputs) {
    if (Gas->HasTransport) return TAirFluid::Viscosity(inputs);
    RaiseFault(TFault(ErrPropertyNotAvailable, {"Viscosity"}));
    return 1;
}

// Tests the same flag as Viscosity, since an entry has data for both properties or for neither.
Extended TIdealGasFluid::Conductivity(const TPropertyInputs& inputs) {
    if (Gas->HasTransport) return TAirFluid::Conductivity(inputs);
    RaiseFault(TFault(ErrPropertyNotAvailable, {"Conductivity"}));
    return 1;
}

std::unique_ptr<TFluidObject> InitIdealGasCH4() { return MakeGas(kCH4); }
std::unique_ptr<TFluidObject> InitIdealGasC2H6() { return MakeGas(kC2H6); }
std::unique_ptr<TFluidObject> InitIdealGasC3H8() { return MakeGas(kC3H8); }
std::unique_ptr<TFluidObject> InitIdealGasC4H10() { return MakeGas(kC4H10); }
std::unique_ptr<TFluidObject> InitIdealGasCO() { return MakeGas(kCO); }
std::unique_ptr<TFluidObject> InitIdealGasCO2() { return MakeGas(kCO2); }
std::unique_ptr<TFluidObject> InitIdealGasH2() { return MakeGas(kH2); }
std::unique_ptr<TFluidObject> InitIdealGasH2O() { return MakeGas(kH2O); }
std::unique_ptr<TFluidObject> InitIdealGasN2() { return MakeGas(kN2); }
std::unique_ptr<TFluidObject> InitIdealGasNO2() { return MakeGas(kNO2); }
std::unique_ptr<TFluidObject> InitIdealGasO2() { return MakeGas(kO2); }
std::unique_ptr<TFluidObject> InitIdealGasSO2() { return MakeGas(kSO2); }
std::unique_ptr<TFluidObject> InitIdealGasNO() { return MakeGas(kNO); }

}  // namespace qel
