// TRefrigR729: Air (R729), a member of the 32-term family computed as one
// pseudo-pure fluid: separate dew and bubble curves, an ideal part mixed from
// nitrogen, argon and oxygen, and its pressure equation and liquid density fitted
// to the reference tables (no published 32-term rows were found).
#pragma once
#include "coldmere/fluids/Member.h"
#include "coldmere/fluids/ReynoldsPTV4.h"
#include "coldmere/fluids/WithoutTransport.h"

namespace coldmere {

class TRefrigR729 : public TWithoutTransport<TMember<TReynoldsEquationPTV4>> {
public:
    TRefrigR729();
    // Above the tables its pressure equation was fitted to and next to the critical
    // point, a warning (FittedEquationRange.h).
    std::string StateNote(double T, double P, double V, bool saturated) override;
    double IdealGasPart(uint8_t Selector, double T) override;
    double PDewT(double T) override;
    double DPDewDT(double T) override;
    double PBubT(double T) override;
    // Newton from 0.7 Tck whatever the guess.
    double TBubP(double P, double TGuess) override;
    double HBubT(double T, double VGuess) override;
    double SBubT(double T, double VGuess) override;
    // From the saturated liquid at the bubble temperature of the dew pressure of
    // T to the saturated vapour at T: the liquid is colder than T.
    double RT(double T) override;

protected:
    // Air's overrides on another 32-term record (for the tests).
    explicit TRefrigR729(const TReynoldsPTV4Fields& record);
};

}  // namespace coldmere
