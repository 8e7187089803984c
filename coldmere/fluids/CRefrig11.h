// TRefrigR11: Trichlorofluoromethane (R11), a member of the English-unit Martin-Hou family.
#pragma once
#include "coldmere/fluids/MartinHouMember.h"
#include "coldmere/fluids/MartinHouUK.h"

namespace coldmere {

class TRefrigR11 : public TMartinHouMember<TMartinHouUK> {
public:
    TRefrigR11();
    double VISG(double T, double P) override;
    double TCONG(double T, double P) override;
    double VISBub(double T) override;
    double TCONBub(double T) override;
};

}  // namespace coldmere
