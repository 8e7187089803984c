#include "properties/fluids/CompressedLiquidTransportRange.h"

#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/text/NumberFormat.h"
#include "properties/fluids/kernel/transport/CompressedLiquidTransport.h"

namespace qel {

bool CompressedLiquidTransportCovered(const char* property, Extended T, Extended P, Extended Psat, Extended Tc,
                                      Extended Pc) {
    if (transport::CompressedLiquidCovered(T / Tc, (P - Psat) / Pc)) return true;
    const Extended rise = T / Tc <= transport::CompressedLiquidMaxTr ? transport::CompressedLiquidMaxRise
                                                                     : transport::CompressedLiquidNearCriticalRise;
    const auto format = [](Extended value) { return FormatNumber(value, TNumberFormat{FormatAutomatic, 4}); };
    SetMessageParam(1, property);
    SetMessageParam(2, format(Psat + rise * Pc));
    SetMessageParam(3, format(T));
    SetMessageParam(4, format(P));
    ErrorCode = ErrCompressedLiquidRange;
    return false;
}

}  // namespace qel
