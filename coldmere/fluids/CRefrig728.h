// TRefrigR728: Nitrogen (R728), a member of the 32-term family.
#pragma once
#include "coldmere/fluids/Member.h"
#include "coldmere/fluids/ReynoldsPTV4.h"
#include "coldmere/fluids/WithoutTransport.h"

namespace coldmere {

class TRefrigR728 : public TWithoutTransport<TMember<TReynoldsEquationPTV4>> {
public:
    TRefrigR728();
};

}  // namespace coldmere
