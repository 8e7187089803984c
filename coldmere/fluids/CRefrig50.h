// TRefrigR50: Methane (R50), a member of the 32-term family.
#pragma once
#include "coldmere/fluids/Member.h"
#include "coldmere/fluids/ReynoldsPTV4.h"
#include "coldmere/fluids/WithoutTransport.h"

namespace coldmere {

class TRefrigR50 : public TWithoutTransport<TMember<TReynoldsEquationPTV4>> {
public:
    TRefrigR50();
    // Its own dew curve from the triple point (90.68 K, 11743.5675 Pa), its own
    // liquid density from the triple-point liquid (451.562 kg/m3) and cv0 in
    // powers of T^(1/3).
    double IdealGasPart(uint8_t Selector, double T) override;
    double PDewT(double T) override;
    double DPDewDT(double T) override;
    double VBubT(double T) override;
};

}  // namespace coldmere
