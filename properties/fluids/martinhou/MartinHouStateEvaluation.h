// The whole state of the current Martin-Hou fluid from two of T, P, h, u, s, v, x in
// the user's units, left in MartinHouState; a repeated request is served from it.
#pragma once
#include <cstdint>
#include <optional>
#include "core/base/Types.h"
#include "core/errors/Fault.h"

namespace qel {

// Checks the inputs (ErrTwoInputs, ErrSameInputs, ErrInputIsWanted), and unless
// checking, solves the state of (kind1, value1), (kind2, value2) for the fluid of
// CurrentDataSet and CurrentCoefficients into MartinHouState. Inputs that are no
// numbers or no volume (ErrParameterOutOfRange), and a temperature or pressure
// outside the fluid's range, given or solved for (ErrTemperatureRange,
// ErrPressureRange), are refused. A failure is raised into the global error state
// and leaves MartinHouState and LastStateDataSet as they were.
void EvaluateMartinHouState(bool checking, bool blend, int32_t numInputs, Extended molarMass, int32_t wanted,
                            int32_t kind1, int32_t kind2, Extended value1, Extended value2);

// Wanted 9 or 10 (viscosity, conductivity): (T, P) already in English units give the
// volume (entry 6) and, below Tc, the saturation pressure (entry 8); every other entry
// blank and LastStateDataSet -99, so the next state request is computed afresh; the
// kernel's failure as a fault.
std::optional<TFault> MartinHouTransportState(Extended T, Extended P);

// After a state left in MartinHouState by a call for cp: ErrNearCriticalSpecHeat where
// the model's cp does not hold next to the critical point (or in the liquid close to
// it), naming property (SpecHeat, IsentropicIndex); for IsentropicIndex also
// ErrLiquidIsentropicIndex for a liquid. A state of quality up to 0.01 counts as the
// liquid, from 0.999 as the vapour, as the differences of cp take them.
std::optional<TFault> MartinHouSpecHeatFault(const char* property, bool blend, Extended molarMass);

// While one lives, the state evaluation does not hold states to the fluid's range:
// the finite differences of a derived property step just beyond a state already
// accepted, and the compiler's trial call evaluates its inputs of 1 as they are.
class TMartinHouRangeWaiver {
public:
    explicit TMartinHouRangeWaiver(bool waive = true);
    ~TMartinHouRangeWaiver();
    TMartinHouRangeWaiver(const TMartinHouRangeWaiver&) = delete;
    TMartinHouRangeWaiver& operator=(const TMartinHouRangeWaiver&) = delete;

private:
    bool saved_;
};

// True when |a - b| < 1e-9: the cache key test.
bool ValuesMatch(Extended a, Extended b);

// The message id of a kernel status (0 for none).
int32_t MartinHouMessageId(int32_t status);

}  // namespace qel
