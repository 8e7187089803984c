// TRefrigR22: Chlorodifluoromethane (R22), a member of the English-unit Martin-Hou family.
#pragma once
#include "coldmere/fluids/MartinHouMember.h"
#include "coldmere/fluids/MartinHouUK.h"

namespace coldmere {

class TRefrigR22 : public TMartinHouMember<TMartinHouUK> {
public:
    TRefrigR22();
    double VISG(double T, double P) override;
    double TCONG(double T, double P) override;
    double VISBub(double T) override;
    double TCONBub(double T) override;
};

}  // namespace coldmere
