// TRefrigR508A: R508A (R508A), a member of the SI Martin-Hou family.
#pragma once
#include "coldmere/fluids/MartinHou.h"
#include "coldmere/fluids/MartinHouMember.h"

namespace coldmere {

// Solves a L^3 + b L^2 + c L + d = T for P with L = ln(P / 1 bar): Newton steps with a
// second-order correction from 1 bar, until two estimates differ by less than 1e-5 bar
// or after 51 steps; the result (Pa) is the estimate before the last step.
double SaturationPressureFromCubic(double a, double b, double c, double d, double T);

class TRefrigR508A : public TMartinHouMember<TMartinHou> {
public:
    TRefrigR508A();
    // Saturation temperatures as cubics in ln(P/1 bar); the pressures invert them.
    double PDewT(double T) override;
    double TDewP(double P, double TGuess) override;
    double PBubT(double T) override;
    double TBubP(double P, double TGuess) override;
    // No slope of the dew curve is given.
    double DPDewDT(double T) override;
    double VBubT(double T) override;
    // Its own correlation of the heat of evaporation.
    double RT(double T) override;
    double VISG(double T, double P) override;
    double TCONG(double T, double P) override;
    double VISBub(double T) override;
    double TCONBub(double T) override;
};

}  // namespace coldmere
