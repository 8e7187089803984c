// TRefrigR23: Trifluoromethane (R23), a member of the English-unit Martin-Hou family.
#pragma once
#include "coldmere/fluids/MartinHouMember.h"
#include "coldmere/fluids/MartinHouUK.h"

namespace coldmere {

class TRefrigR23 : public TMartinHouMember<TMartinHouUK> {
public:
    TRefrigR23();
    // Its own dew curve: log10 P' a polynomial in T (R).
    double PDewT(double T) override;
    double DPDewDT(double T) override;
    double VISG(double T, double P) override;
    double TCONG(double T, double P) override;
    double VISBub(double T) override;
    double TCONBub(double T) override;
};

}  // namespace coldmere
