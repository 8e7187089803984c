// TRefrigR152a: 1,1-difluoroethane (R152a), by a molar virial form with two terms in MPa
// and kJ/kmol (a Martin-Hou form whose covolume and other constants are 0): it
// describes the vapour only.
#pragma once
#include "coldmere/fluids/Member.h"
#include "coldmere/fluids/Refrigerant.h"

namespace coldmere {

class TRefrigR152a : public TMember<TRefrigerant> {
public:
    TRefrigR152a();
    double PDewT(double T) override;
    double DPDewDT(double T) override;
    // An arithmetic fault inside gives ErrorValue here already.
    double PTV(uint8_t xLiqGas, double T, double V) override;
    double HGTV(uint8_t xLiqGas, double T, double V) override;
    double SGTV(uint8_t xLiqGas, double T, double V) override;
    // ErrorValue above 371.15 K.
    double VBubT(double T) override;
    double VISG(double T, double P) override;
    double TCONG(double T, double P) override;
    double VISBub(double T) override;
    double TCONBub(double T) override;
};

}  // namespace coldmere
