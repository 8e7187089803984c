// The compressed liquid from inputs other than T with P: its volume, entropy and
// internal energy fall as its pressure rises, so a value beyond the saturated liquid's
// at a temperature belongs to a compressed liquid of that temperature; at a pressure,
// each value rises with the temperature up to the saturated liquid's.
#pragma once
#include <cstdint>
#include "properties/fluids/kernel/martinhou/MartinHouSolve.h"

namespace qel::martinhou {

// The compressed liquids of T whose value of kind (h, u, s or v) is value, at pressures
// from the saturation pressure up to PTop: how many there are (0, 1, or 2 for two or
// more: h can fall and rise again along an isotherm), the first from below in st and
// the next in second. The status is left clear when there is none.
int MartinHouLiquidAtTemperature(TMartinHouContext& k, bool blend, Real T, int32_t kind, Real value, Real PTop,
                                 TMartinHouStateValues& st, TMartinHouStateValues& second);

// The compressed liquid at P whose value of kind is value, at a temperature below
// THigh, where the liquid at P ends (its saturation temperature, or the liquid's end
// above Pc), searched down to 0.1 Tc (so that the range can name a temperature below
// its own). False, with the status clear, when there is none.
bool MartinHouLiquidAtPressure(TMartinHouContext& k, bool blend, Real P, int32_t kind, Real value, Real THigh,
                               TMartinHouStateValues& st);

// The compressed liquid with two values, neither of them T or P: Newton in T and P
// from (T, P). False, with the status clear, when it ends on no liquid.
bool MartinHouLiquidOfValues(TMartinHouContext& k, bool blend, int32_t kind1, Real value1, int32_t kind2, Real value2,
                             Real T, Real P, TMartinHouStateValues& st);

// The highest pressure a liquid search goes to: the range's, or ten critical pressures
// without limits.
Real MartinHouLiquidSearchTop(const TMartinHouContext& k);

}  // namespace qel::martinhou
