// Where next to its critical point a high-accuracy fluid's specific heat has not been
// shown to hold within the figure its help states: measured against the published
// equations of the reference tables (near-critical-MartinHou.csv and
// compressed-supercritical-MartinHou.csv), the differenced cp of the same equation
// included. Inside the band cp, IsentropicIndex and Prandtl are answered with a warning.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include "core/functions/FluidObject.h"

namespace qel {

struct TNearCriticalBand {
    Extended TLow = 0, THigh = 0;  // K; THigh not included
    Extended PLow = 0, PHigh = 0;  // kPa; PHigh not included
    const char* worst = "";        // the largest deviation of cp measured inside, or the reason
};

// The band of substance (TCritical and PCritical in K and kPa); none where every
// measured state holds its figure (Ammonia_ha).
bool NearCriticalBandOf(int32_t substance, Extended tCritical, Extended pCritical, TNearCriticalBand& band);

// The text of the warning for a cp of name computed at T (K) and P (kPa), when that
// state lies in the band; none outside it.
std::optional<std::string> NearCriticalWarning(const TNearCriticalBand& band, const std::string& name, Extended T,
                                               Extended P);

}  // namespace qel
