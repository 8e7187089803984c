// TRefrigR407C: R407C (R32/125/134a 23/25/52) by the Peng-Robinson-Stryjek-Vera
// equation, with its own saturation pressures, liquid density and transport.
#pragma once
#include "coldmere/mixture/PengRobinson.h"

namespace coldmere {

class TRefrigR407C : public TPengRobinson {
public:
    TRefrigR407C();
    // Its correlations at the composition it was built with, else the equation of state.
    bool OwnSaturationCurves() const override { return AtConstructedComposition(); }
    double PDewT(double T) override;
    double PBubT(double T) override;
    double VBubT(double T) override;
    // Between 1 bar and the dew pressure: viscosity linear in ln P, conductivity in P.
    double VISG(double T, double P) override;
    double TCONG(double T, double P) override;
    // At the mean of T and the dew temperature of its bubble pressure.
    double VISBub(double T) override;
    double TCONBub(double T) override;
};

}  // namespace coldmere
