// TRefrigRC318: Octafluorocyclobutane (RC318), a member of the English-unit Martin-Hou family.
#pragma once
#include "coldmere/fluids/MartinHouMember.h"
#include "coldmere/fluids/MartinHouUK.h"

namespace coldmere {

class TRefrigRC318 : public TMartinHouMember<TMartinHouUK> {
public:
    TRefrigRC318();
    double VISG(double T, double P) override;
    double TCONG(double T, double P) override;
    double VISBub(double T) override;
    double TCONBub(double T) override;
};

}  // namespace coldmere
