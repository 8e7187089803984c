// TRefrigR600a: Isobutane (R600a), a member of the eleven-constant family.
#pragma once
#include "coldmere/fluids/Member.h"
#include "coldmere/fluids/ReynoldsPTV2.h"

namespace coldmere {

class TRefrigR600a : public TMember<TReynoldsEquationPTV2> {
public:
    TRefrigR600a();
    double VISG(double T, double P) override;
    double TCONG(double T, double P) override;
    double VISBub(double T) override;
    double TCONBub(double T) override;
};

}  // namespace coldmere
