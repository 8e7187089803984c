// TRefrigR23: Trifluoromethane (R23), a member of the English-unit Martin-Hou family.
#pragma once
#include "coldmere/fluids/MartinHouMember.h"
#include "coldmere/fluids/MartinHouUK.h"
#include "coldmere/fluids/WithoutTransport.h"

namespace coldmere {

// No transport correlation was published for it.
class TRefrigR23 : public TWithoutTransport<TMartinHouMember<TMartinHouUK>> {
public:
    TRefrigR23();
    // Its own dew curve: log10 P' a polynomial in T (R).
    double PDewT(double T) override;
    double DPDewDT(double T) override;
};

}  // namespace coldmere
