// TRefrigR732: Oxygen (R732), a member of the 32-term family.
#pragma once
#include "coldmere/fluids/Member.h"
#include "coldmere/fluids/ReynoldsPTV4.h"
#include "coldmere/fluids/WithoutTransport.h"

namespace coldmere {

class TRefrigR732 : public TWithoutTransport<TMember<TReynoldsEquationPTV4>> {
public:
    TRefrigR732();
};

}  // namespace coldmere
