/*
 * Measures how far a pressure lies above saturation in units of the critical pressure, and returns
 * either nothing or a fault quoting the highest covered pressure.
 */
#include "properties/fluids/CompressedLiquidTransportRange.h"

#include "core/errors/MessageIds.h"
#include "core/text/NumberFormat.h"

namespace qel {

std::optional<TFault> CompressedLiquidTransportFault(const char* property, Extended T, Extended P, Extended Psat,
                                                     Extended Tc, Extended Pc, bool capped, Extended maxRise) {
    const Extended Tr = T / Tc, dPr = (P - Psat) / Pc;
    // The -1 is never compared, since both uses of cap test capped first.
    const Extended cap = capped ? transport::CompressedLiquidConductivityCapRise(Tr) : -1;
    if (transport::CompressedLiquidCovered(Tr, dPr, maxRise) && !(capped && dPr > cap)) return std::nullopt;
    const Extended covered = Tr <= transport::CompressedLiquidMaxTr ? maxRise : transport::CompressedLiquidNearCriticalRise;
    const bool byCap = capped && cap < covered;
    // The lower limit is reported, converted back to kPa: Psat 500, rise 0.5 and Pc 4000 give
    // 2500.
    const Extended rise = byCap ? cap : covered;
    const auto format = [](Extended value) { return FormatNumber(value, TNumberFormat{FormatAutomatic, 4}); };
    return TFault(byCap ? ErrCompressedConductivityRange : ErrCompressedLiquidRange,
                  {property, format(Psat + rise * Pc), format(T), format(P)});
}

}  // namespace qel
