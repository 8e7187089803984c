// TRefrigR13: Chlorotrifluoromethane (R13), a member of the English-unit Martin-Hou family.
#pragma once
#include "coldmere/fluids/MartinHouMember.h"
#include "coldmere/fluids/MartinHouUK.h"

namespace coldmere {

class TRefrigR13 : public TMartinHouMember<TMartinHouUK> {
public:
    TRefrigR13();
    double VISG(double T, double P) override;
    double TCONG(double T, double P) override;
    double VISBub(double T) override;
    double TCONBub(double T) override;
};

}  // namespace coldmere
