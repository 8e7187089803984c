// What the three Reynolds-equation families share: a pressure-explicit equation
// whose density terms give the pressure, the residual enthalpy and entropy in
// closed form (DensityTerms.h), an ideal-gas integral from T0, and a
// saturated-liquid density series. A family supplies its terms, its ideal part
// and its dew curve; a member's constructor stores its record. xLiqGas is
// accepted and ignored.
#pragma once
#include "coldmere/fluids/DensityTerms.h"
#include "coldmere/fluids/Differences.h"
#include "coldmere/fluids/Refrigerant.h"
#include "coldmere/fluids/ReynoldsForms.h"

namespace coldmere {

template <class TFields>
class TReynoldsFamily : public TRefrigerant {
public:
    double PTV(uint8_t, double T, double V) override { return Terms(T, V).Pressure(); }
    // P v + u_res + the ideal-gas energy integral + H0 + HOffset.
    double HGTV(uint8_t, double T, double V) override {
        return Terms(T, V).Enthalpy() + IdealIntegral(1, T) + H0 + HOffset;
    }
    // s_res - R ln rho + the ideal-gas entropy integral + S0 + SOffset.
    double SGTV(uint8_t, double T, double V) override {
        return Terms(T, V).Entropy() + IdealIntegral(2, T) + S0 + SOffset;
    }
    double VBubT(double T) override { return LiquidVolumeSeries(T, FTck, Fields.DL); }

    // The derivatives from the density terms themselves, and the relations between
    // them that the one equation behind P, h and s keeps:
    //   (dh/dT)_v = cv + v (dP/dT)_v, (dh/dv)_T = T (dP/dT)_v + v (dP/dv)_T,
    //   (ds/dT)_v = cv / T, (ds/dv)_T = (dP/dT)_v.
    double DPDT(double T, double V) override { return Terms(T, V).PressureSlopeT(); }
    double DPDV(double T, double V) override {
        const double rho = CheckedDivide(1, V);
        return -rho * rho * Terms(T, V).PressureSlopeRho();
    }
    // cv0, the slope of the ideal-gas energy integral, and the residual cv.
    double CVGas(double T, double V) override {
        return CentralDifference([this](double t) { return IdealIntegral(1, t); }, T) + Terms(T, V).ResidualCv();
    }
    double DHDT(double T, double V) override { return CVGas(T, V) + V * DPDT(T, V); }
    double DHDV(double T, double V) override { return T * DPDT(T, V) + V * DPDV(T, V); }
    double DSDT(double T, double V) override { return CVGas(T, V) / T; }
    double DSDV(double T, double V) override { return DPDT(T, V); }

protected:
    // The density terms of the pressure equation at T and v.
    virtual TDensityTerms Terms(double T, double V) const = 0;
    // The ideal-gas integrals from T0 to T: of cv0 dT with Selector 1, of cv0/T
    // dT otherwise.
    virtual double IdealIntegral(uint8_t Selector, double T) = 0;

    TFields Fields{};
};

}  // namespace coldmere
