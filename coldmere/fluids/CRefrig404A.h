// TRefrigR404A: R404A (R125/143a/134a 44/52/4) by the Peng-Robinson-Stryjek-Vera
// equation, with its own saturation pressures and transport.
#pragma once
#include "coldmere/mixture/PengRobinson.h"

namespace coldmere {

class TRefrigR404A : public TPengRobinson {
public:
    TRefrigR404A();
    // Its correlations at the composition it was built with, else the equation of state.
    bool OwnSaturationCurves() const override { return AtConstructedComposition(); }
    double PDewT(double T) override;
    double PBubT(double T) override;
    // Of temperature alone: the pressure is not used.
    double VISG(double T, double P) override;
    double TCONG(double T, double P) override;
    double VISBub(double T) override;
    double TCONBub(double T) override;
};

}  // namespace coldmere
