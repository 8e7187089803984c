// The gas state of a given enthalpy on an isobar, and of a given enthalpy and
// entropy, by bracketed searches over the whole range of the fluid's equations.
// TVHP's and TVHS's Newton iterations start at the critical temperature and can lose
// a state that HGTP and SGTP evaluate (a dense gas above the critical pressure, say);
// these searches find any state whose enthalpy rises with T along its isobar.
#pragma once
#include <functional>
#include "coldmere/fluids/Refrigerant.h"

namespace coldmere {

// The root of f between a and b (f(a) and f(b) of opposite signs) by the Illinois
// form of false position, to a relative width of 1e-12 or |f| <= tolerance; false
// where f is not finite or 200 steps do not reach it.
bool Bracketed(const std::function<double(double)>& f, double a, double fa, double b, double fb, double tolerance,
               double& root);

// T and V of the gas with enthalpy H at pressure P, T between the fluid's TMin (or the
// dew temperature of P below the critical pressure) and TMax; false when H lies
// outside the enthalpies there or the equations fail.
bool SearchIsobar(TRefrigerant& fluid, double H, double P, double& T, double& V);

// T and V of the gas with enthalpy H and entropy S: the pressure at which the isobar's
// state of enthalpy H has entropy S, between the dew pressure at TMin and PMax (ten
// times the critical pressure when that is higher); false when there is none.
bool SearchEnthalpyEntropy(TRefrigerant& fluid, double H, double S, double& T, double& V);

}  // namespace coldmere
