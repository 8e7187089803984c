// TRefrigR409A: R409A (R22/124/142b 60/25/15) by the Soave-Redlich-Kwong equation
// with a polar term, with its own liquid density.
#pragma once
#include "coldmere/mixture/RedlichKwongSoave.h"

namespace coldmere {

class TRefrigR409A : public TRedlichKwongSoave {
public:
    TRefrigR409A();
    double VBubT(double T) override;
};

}  // namespace coldmere
