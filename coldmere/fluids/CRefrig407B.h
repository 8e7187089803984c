// TRefrigR407B: R407B (R32/125/134a 10/70/20) by the Peng-Robinson-Stryjek-Vera
// equation, with its own transport correlations.
#pragma once
#include "coldmere/mixture/PengRobinson.h"

namespace coldmere {

class TRefrigR407B : public TPengRobinson {
public:
    TRefrigR407B();
    // Between 1 bar and the dew pressure: viscosity linear in ln P, conductivity in P.
    double VISG(double T, double P) override;
    double TCONG(double T, double P) override;
    // At the mean of T and the dew temperature of its bubble pressure.
    double VISBub(double T) override;
    double TCONBub(double T) override;
};

}  // namespace coldmere
