// TRefrigR406A: R406A (R406A), a member of the SI Martin-Hou family.
#pragma once
#include "coldmere/fluids/MartinHou.h"
#include "coldmere/fluids/MartinHouMember.h"
#include "coldmere/fluids/WithoutTransport.h"

namespace coldmere {

// No transport correlation was published for it.
class TRefrigR406A : public TWithoutTransport<TMartinHouMember<TMartinHou>> {
public:
    TRefrigR406A();
    // Two Antoine equations in bar, for the dew and the bubble line; guesses are not used.
    double PDewT(double T) override;
    double TDewP(double P, double TGuess) override;
    double PBubT(double T) override;
    double TBubP(double P, double TGuess) override;
    // No slope of the dew curve is given.
    double DPDewDT(double T) override;
    double VBubT(double T) override;
    // The heat taken up at constant pressure from saturated liquid to saturated vapour.
    double RT(double T) override;
    // Its own liquid enthalpy and entropy (on the IIR scale), shifted by the offsets.
    double HBubT(double T, double VGuess) override;
    double SBubT(double T, double VGuess) override;
};

}  // namespace coldmere
