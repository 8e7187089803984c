// TRefrigR123: Dichlorotrifluoroethane (R123), a member of the SI Martin-Hou family.
#pragma once
#include "coldmere/fluids/MartinHou.h"
#include "coldmere/fluids/MartinHouMember.h"
#include "coldmere/fluids/WithoutTransport.h"

namespace coldmere {

// No transport correlation was published for it.
class TRefrigR123 : public TWithoutTransport<TMartinHouMember<TMartinHou>> {
public:
    TRefrigR123();
    double PDewT(double T) override;
    double DPDewDT(double T) override;
    double VBubT(double T) override;
    // By bisection on v between its two bounds; the guess is not used.
    double VTS(uint8_t xLiqGas, double T, double S, double VGuess) override;
};

}  // namespace coldmere
