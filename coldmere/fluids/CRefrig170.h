// TRefrigR170: Ethane (R170), a member of the eleven-constant family.
#pragma once
#include "coldmere/fluids/Member.h"
#include "coldmere/fluids/ReynoldsPTV2.h"
#include "coldmere/fluids/WithoutTransport.h"

namespace coldmere {

class TRefrigR170 : public TWithoutTransport<TMember<TReynoldsEquationPTV2>> {
public:
    TRefrigR170();
};

}  // namespace coldmere
