// TRefrigR744: Carbon dioxide (R744), a member of the 19-term family.
#pragma once
#include "coldmere/fluids/Member.h"
#include "coldmere/fluids/ReynoldsPTV3.h"

namespace coldmere {

class TRefrigR744 : public TMember<TReynoldsEquationPTV3> {
public:
    TRefrigR744();
    double IdealGasPart(uint8_t Selector, double T) override;
    double VISG(double T, double P) override;
    double TCONG(double T, double P) override;
    double VISBub(double T) override;
    double TCONBub(double T) override;
};

}  // namespace coldmere
