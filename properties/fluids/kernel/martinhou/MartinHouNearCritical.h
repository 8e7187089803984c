// Next to its critical point the Martin-Hou equation of state answers each error of
// its pressure with a volume error many times larger, where its isotherm is nearly
// flat: R12 at 1.0008 Tc and 1.002 Pc had a volume 33 % below its published equation's,
// R13 and R14 alike. Its states there hold only where the isotherm's reduced slope
// reaches the fluid's limit (above and below Pc alike); its specific heat, a second
// derivative of the same equation, only where the slope is steeper still and the
// fluid no denser than its own limit, and in the compressed liquid only below a
// temperature that falls with the pressure above saturation (the liquid's Tait
// constants are not made for their temperature derivatives: R22 at 0.9497 Tc and 2.9 Pc
// had a cp 66 % high). Here: whether a state holds by the limits of the context, and
// along an isobar the temperatures between which it does not, for the messages.
#pragma once
#include "properties/fluids/kernel/martinhou/MartinHouSolve.h"

namespace qel::martinhou {

// The compressed liquid's cp holds up to this fraction of Tc at its saturation
// pressure, and LiquidSpecHeatFallInTc of Tc lower per critical pressure above it.
inline constexpr Real LiquidSpecHeatEndInTc = 0.935L, LiquidSpecHeatFallInTc = 0.008L;

// The reduced slope of the equation's isotherm at (T, v), (dPr/d(vc/v)) at constant T:
// 0 at the critical point, about T/(Zc Tc) in a dilute gas.
Real MartinHouReducedStiffness(const TMartinHouContext& k, Real T, Real v);

// The equation's state at (T, v) is steep enough to hold (true without limits).
bool MartinHouStiffEnough(const TMartinHouContext& k, Real T, Real v);

// After a pair routine: a vapour or supercritical state at or below Pc (above it the
// routines of MartinHouAboveCritical.h judge) that is not steep enough is refused
// (mhNearCritical; mhOtherRoot where (T, P) answers another state of the equation).
void MartinHouHoldNearCritical(TMartinHouContext& k, bool blend, const TMartinHouStateValues& st);

// The model answers (T, P) by the limits of the context: the liquid within its end
// (and its top next to Tc), the equation's states where they hold, the saturation line.
bool MartinHouStateHoldsAt(TMartinHouContext& k, bool blend, Real T, Real P);

// The specific heat of the state st (T, P, v and quality) holds: a liquid (quality up
// to 0) below its temperature limit, a vapour (quality from 1) where the equation's
// slope and density allow. Without limits, always.
bool MartinHouSpecHeatHolds(TMartinHouContext& k, const TMartinHouStateValues& st);
// The same for the state the model answers at (T, P); false where it answers none.
bool MartinHouSpecHeatHoldsAt(TMartinHouContext& k, bool blend, Real T, Real P);

// Along the isobar P around T, where holds fails: the nearest temperatures T1 below
// and T2 above where it holds again, searched from 0.2 Tc up to twice the range's top
// (0 and the top where none is found). specificHeat: the holds of
// MartinHouSpecHeatHoldsAt, else of MartinHouStateHoldsAt.
void MartinHouFailingInterval(TMartinHouContext& k, bool blend, bool specificHeat, Real P, Real T, Real& T1,
                              Real& T2);

}  // namespace qel::martinhou
