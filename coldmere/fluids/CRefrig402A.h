// TRefrigR402A: R402A (R125/290/22 60/2/38) by the Peng-Robinson-Stryjek-Vera
// equation, with its own saturation pressures and liquid density.
#pragma once
#include "coldmere/mixture/PengRobinson.h"

namespace coldmere {

class TRefrigR402A : public TPengRobinson {
public:
    TRefrigR402A();
    // Its correlations at the composition it was built with, else the equation of state.
    bool OwnSaturationCurves() const override { return AtConstructedComposition(); }
    double PDewT(double T) override;
    double PBubT(double T) override;
    double VBubT(double T) override;
};

}  // namespace coldmere
