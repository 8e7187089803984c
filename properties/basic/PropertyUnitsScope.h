// The property-value conversion flag set for a stretch of code, and conversions of
// values that must be in the user's units (plot data) or internal ones.
#pragma once
#include "core/base/RunState.h"
#include "core/units/PropertyUnits.h"

namespace qel {

// Sets ConvertPropertyUnits for its lifetime: 1 so that values are converted between
// the user's units and internal ones, 0 for calls that pass internal values.
class TPropertyUnitsScope {
public:
    explicit TPropertyUnitsScope(uint8_t convert) : Saved(ConvertPropertyUnits) { ConvertPropertyUnits = convert; }
    ~TPropertyUnitsScope() { ConvertPropertyUnits = Saved; }
    TPropertyUnitsScope(const TPropertyUnitsScope&) = delete;
    TPropertyUnitsScope& operator=(const TPropertyUnitsScope&) = delete;

private:
    uint8_t Saved;
};

inline Extended ToUser(TQuantityCode code, Extended value) {
    ConvertOutputFromSI(code, value);
    return value;
}

inline Extended ToInternal(TQuantityCode code, Extended value) {
    ConvertInputToSI(code, value);
    return value;
}

}  // namespace qel
