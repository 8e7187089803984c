// TRefrigR134a: 1,1,1,2-tetrafluoroethane (R134a), by a Martin-Hou equation in kPa and
// kJ with its own dew curve and liquid density; its transport depends on T alone.
#pragma once
#include "coldmere/fluids/MartinHouSets.h"
#include "coldmere/fluids/Member.h"
#include "coldmere/fluids/Refrigerant.h"

namespace coldmere {

class TRefrigR134a : public TMember<TRefrigerant> {
public:
    TRefrigR134a();
    double PDewT(double T) override;
    double DPDewDT(double T) override;
    double PTV(uint8_t xLiqGas, double T, double V) override;
    // 1000 times the kJ/kg value, plus HOffset.
    double HGTV(uint8_t xLiqGas, double T, double V) override;
    double SGTV(uint8_t xLiqGas, double T, double V) override;
    double VBubT(double T) override;
    double VISG(double T, double P) override;
    double TCONG(double T, double P) override;
    double VISBub(double T) override;
    double TCONBub(double T) override;

private:
    TMartinHouFields Set{};
};

}  // namespace coldmere
