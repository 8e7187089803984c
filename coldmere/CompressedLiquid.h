// The liquid volume the VLiqTP export gives: the root of the fluid's equation of
// state, held against the saturated liquid at the same temperature. An equation
// that describes only the vapour (or a liquid far from the fluid's) has no liquid
// to give, and a root larger than the saturated liquid's, above the bubble
// pressure, lies on another branch of the isotherm: both are refused.
#pragma once
#include "coldmere/fluids/Refrigerant.h"

namespace coldmere {

// How far the equation's liquid at the bubble pressure may lie from the fluid's
// saturated-liquid volume, relative: the accuracy of the blends' cubic equations in
// the liquid below 100 F. R152a's vapour equation lies 75 to 125 % off, R12's
// Martin-Hou liquid 9 to 115 %, R408A's and R409A's cubic liquid 12 to 21 %.
inline constexpr double LiquidVolumeAgreement = 0.03;

// The volume, ErrorValue where the equation's iteration fails; TStateRefused with
// the reason where the equation has no liquid at T or the root is none.
double CompressedLiquidVolume(TRefrigerant& fluid, double T, double P, double VGuess);

}  // namespace coldmere
