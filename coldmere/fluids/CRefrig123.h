// TRefrigR123: Dichlorotrifluoroethane (R123), a member of the SI Martin-Hou family.
#pragma once
#include "coldmere/fluids/MartinHou.h"
#include "coldmere/fluids/MartinHouMember.h"

namespace coldmere {

class TRefrigR123 : public TMartinHouMember<TMartinHou> {
public:
    TRefrigR123();
    double PDewT(double T) override;
    double DPDewDT(double T) override;
    double VBubT(double T) override;
    // By bisection on v between its two bounds; the guess is not used.
    double VTS(uint8_t xLiqGas, double T, double S, double VGuess) override;
    double VISG(double T, double P) override;
    double TCONG(double T, double P) override;
    double VISBub(double T) override;
    double TCONBub(double T) override;
};

}  // namespace coldmere
