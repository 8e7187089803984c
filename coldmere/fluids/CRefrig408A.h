// TRefrigR408A: R408A (R22/143a/125 47/46/7) by the Soave-Redlich-Kwong equation
// with a polar term, with its own saturation pressures and liquid density.
#pragma once
#include "coldmere/mixture/RedlichKwongSoave.h"

namespace coldmere {

class TRefrigR408A : public TRedlichKwongSoave {
public:
    TRefrigR408A();
    // Its correlations at the composition it was built with, else the equation of state.
    bool OwnSaturationCurves() const override { return AtConstructedComposition(); }
    double PDewT(double T) override;
    double PBubT(double T) override;
    double VBubT(double T) override;
};

}  // namespace coldmere
