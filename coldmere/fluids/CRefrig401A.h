// TRefrigR401A: R401A (R22/152a/124 53/13/34) by the Peng-Robinson-Stryjek-Vera
// equation, with its own saturation pressures and liquid density.
#pragma once
#include "coldmere/mixture/PengRobinson.h"

namespace coldmere {

class TRefrigR401A : public TPengRobinson {
public:
    TRefrigR401A();
    // Its correlations at the composition it was built with, else the equation of state.
    bool OwnSaturationCurves() const override { return AtConstructedComposition(); }
    double PDewT(double T) override;
    double PBubT(double T) override;
    double VBubT(double T) override;
};

}  // namespace coldmere
