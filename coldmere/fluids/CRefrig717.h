// TRefrigR717: Ammonia (R717), by a reduced Benedict-Webb-Rubin form in delta = Vck/v and
// Tr = T/Tck, with its own dew curve and liquid volume.
#pragma once
#include "coldmere/fluids/Member.h"
#include "coldmere/fluids/Refrigerant.h"

namespace coldmere {

class TRefrigR717 : public TMember<TRefrigerant> {
public:
    TRefrigR717();
    double PDewT(double T) override;
    double DPDewDT(double T) override;
    double PTV(uint8_t xLiqGas, double T, double V) override;
    double HGTV(uint8_t xLiqGas, double T, double V) override;
    double SGTV(uint8_t xLiqGas, double T, double V) override;
    // The series up to 0.35 K below Tck, a straight line to Vck above it, exactly Vck
    // within 0.02 K of Tck.
    double VBubT(double T) override;
    double VISG(double T, double P) override;
    double TCONG(double T, double P) override;
    double VISBub(double T) override;
    double TCONBub(double T) override;
};

}  // namespace coldmere
