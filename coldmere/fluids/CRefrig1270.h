// TRefrigR1270: Propene (R1270), a member of the 19-term family.
#pragma once
#include "coldmere/fluids/Member.h"
#include "coldmere/fluids/ReynoldsPTV3.h"
#include "coldmere/fluids/WithoutTransport.h"

namespace coldmere {

class TRefrigR1270 : public TWithoutTransport<TMember<TReynoldsEquationPTV3>> {
public:
    TRefrigR1270();
};

}  // namespace coldmere
