// TRefrigR113: Trichlorotrifluoroethane (R113), a member of the English-unit Martin-Hou family.
#pragma once
#include "coldmere/fluids/MartinHouMember.h"
#include "coldmere/fluids/MartinHouUK.h"

namespace coldmere {

class TRefrigR113 : public TMartinHouMember<TMartinHouUK> {
public:
    TRefrigR113();
    // Its own liquid density: a quadratic in T (R), no critical guard.
    double VBubT(double T) override;
    double VISG(double T, double P) override;
    double TCONG(double T, double P) override;
    double VISBub(double T) override;
    double TCONBub(double T) override;
};

}  // namespace coldmere
