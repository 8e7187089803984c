// TRefrigR1150: Ethene (R1150), a member of the 19-term family.
#pragma once
#include "coldmere/fluids/Member.h"
#include "coldmere/fluids/ReynoldsPTV3.h"
#include "coldmere/fluids/WithoutTransport.h"

namespace coldmere {

class TRefrigR1150 : public TWithoutTransport<TMember<TReynoldsEquationPTV3>> {
public:
    TRefrigR1150();
    // Above the tables its pressure equation was fitted to and next to the critical
    // point, a warning (FittedEquationRange.h).
    std::string StateNote(double T, double P, double V, bool saturated) override;
};

}  // namespace coldmere
