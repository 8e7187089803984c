// The stand-in of a catalogue row whose fluid class is still to come: it carries
// the row's number and texts, and every operation that needs its equations raises
// TDataNotAvailable, so the wrapper answers ErrorValue instead of a number made
// from missing coefficients.
#pragma once
#include "coldmere/Catalogue.h"
#include "coldmere/fluids/Refrigerant.h"

namespace coldmere {

class TPendingFluid : public TRefrigerant {
public:
    TPendingFluid(int32_t number, const TCatalogueRow& row);

    double PDewT(double T) override;
    double DPDewDT(double T) override;
    double PTV(uint8_t xLiqGas, double T, double V) override;
    double HGTV(uint8_t xLiqGas, double T, double V) override;
    double SGTV(uint8_t xLiqGas, double T, double V) override;
    double VISG(double T, double P) override;
    double TCONG(double T, double P) override;
    double VBubT(double T) override;
    double VISBub(double T) override;
    double TCONBub(double T) override;
};

}  // namespace coldmere
