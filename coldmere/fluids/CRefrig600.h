// TRefrigR600: Butane (R600), a member of the eleven-constant family.
#pragma once
#include "coldmere/fluids/Member.h"
#include "coldmere/fluids/ReynoldsPTV2.h"

namespace coldmere {

class TRefrigR600 : public TMember<TReynoldsEquationPTV2> {
public:
    TRefrigR600();
    double VISG(double T, double P) override;
    double TCONG(double T, double P) override;
    double VISBub(double T) override;
    double TCONBub(double T) override;
};

}  // namespace coldmere
