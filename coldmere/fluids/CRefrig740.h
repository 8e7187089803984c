// TRefrigR740: Argon (R740), a member of the 19-term family.
#pragma once
#include "coldmere/fluids/Member.h"
#include "coldmere/fluids/ReynoldsPTV3.h"
#include "coldmere/fluids/WithoutTransport.h"

namespace coldmere {

class TRefrigR740 : public TWithoutTransport<TMember<TReynoldsEquationPTV3>> {
public:
    TRefrigR740();
    // Above the tables its pressure equation was fitted to and next to the critical
    // point, a warning (FittedEquationRange.h).
    std::string StateNote(double T, double P, double V, bool saturated) override;
    // A monatomic gas: cv0 is constant.
    double IdealGasPart(uint8_t Selector, double T) override;
};

// Argon's ideal-gas cv0, J/(kg K).
inline constexpr double ArgonIdealHeatCapacity = 312.192;

}  // namespace coldmere
