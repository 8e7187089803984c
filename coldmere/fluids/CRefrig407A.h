// TRefrigR407A: R407A (R32/125/134a 20/40/40) by the Peng-Robinson-Stryjek-Vera
// equation, with its own transport correlations.
#pragma once
#include "coldmere/mixture/PengRobinson.h"

namespace coldmere {

class TRefrigR407A : public TPengRobinson {
public:
    TRefrigR407A();
    // Between 1 bar and the dew pressure: viscosity linear in ln P, conductivity in P.
    double VISG(double T, double P) override;
    double TCONG(double T, double P) override;
    // At the mean of T and the dew temperature of its bubble pressure.
    double VISBub(double T) override;
    double TCONBub(double T) override;
};

}  // namespace coldmere
