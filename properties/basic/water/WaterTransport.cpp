/*
 * Reduces a temperature in K and a specific volume in ft3/lb by the reference point, passes both
 * ratios to the highaccuracy background functions, and scales the results to English units.
 */
#include "properties/basic/water/WaterTransport.h"

#include <cmath>
#include "properties/fluids/kernel/highaccuracy/SteamIAPWSEquation.h"

namespace qel {

namespace {

constexpr Extended ReferenceTemperatureK = 647.27L;
// 317.763 kg/m3 in lb/ft3.
constexpr Extended ReferenceDensityLbPerFt3 = 19.83687916697879991L;
constexpr Extended ViscosityScale = 0.13322721249L;     // lb/ft-hr
constexpr Extended ConductivityScale = 0.285717155L;    // Btu/hr-ft-R

}  // namespace

Extended WaterViscosityEnglish(Extended tK, Extended vFt3PerLb) {
    // The volume is inverted to a density before reduction, so it must not be zero: 0.016 ft3/lb
    // gives 62.5 lb/ft3, about 3.15 times the reference.
    return ViscosityScale * highaccuracy::SteamViscosityBackground(tK / ReferenceTemperatureK,
                                                                    (1 / vFt3PerLb) / ReferenceDensityLbPerFt3);
}

Extended WaterConductivityEnglish(Extended tK, Extended vFt3PerLb) {
    return ConductivityScale * highaccuracy::SteamConductivityBackground(tK / ReferenceTemperatureK,
                                                                          (1 / vFt3PerLb) / ReferenceDensityLbPerFt3);
}

}  // namespace qel
