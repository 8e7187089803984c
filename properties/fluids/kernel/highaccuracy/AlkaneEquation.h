// The alkanes whose equation of state is the 32-term modified Benedict-Webb-Rubin
// equation written as a reduced Helmholtz energy (Propane_ha, Isobutane, n-Butane_ha):
// one form with the constants of each fluid in a record, and vapour-pressure and
// saturated-density ancillaries referred to the triple point.
#pragma once
#include "properties/fluids/kernel/highaccuracy/HelmholtzEquation.h"

namespace qel::highaccuracy {

// Every constant of one alkane, as its property object stores them. Units: K, kPa,
// m3/kg, kg/kmol; the triple-point pressure in MPa and its densities in mol/L.
struct AlkaneRecord {
    const char* Name = "";
    Real PlotTMin = 0, PlotTMax = 0, SigmaTMin = 0, SigmaTMax = 0, Sigma0 = 0, SigmaExponent = 0;
    Real GasConstant = 0, TCritical = 0, PCritical = 0, VCritical = 0, MolarWeight = 0;
    Real TMin = 0, TMax = 0, PMax = 0;
    Real TripleTemperature = 0, TriplePressure = 0, TripleLiquidDensity = 0, TripleVaporDensity = 0;
    Real CollisionDiameter = 0, EpsilonOverK = 0, DiluteViscosityFactor = 0;
    Real VaporDensityExponent = 0;
    Real VaporPressureCoeffs[5] = {};
    Real VaporPressureExponent = 0;
    Real VaporDensityCoeffs[6] = {};
    Real LiquidDensityCoeffs[7] = {};
    Real InitialViscosityCoeffs[4] = {};
    Real ExcessViscosityCoeffs[7] = {};
    Real ExcessConductivityCoeffs[8] = {};
    Real EuckenCoeffs[2] = {};
    Real IdealCpCoeffs[9] = {};
    Real IdealCoeffs[11] = {};
    Real ResidualCoeffs[37] = {};
};

const AlkaneRecord& PropaneHaRecord();
const AlkaneRecord& IsobutaneRecord();
const AlkaneRecord& NButaneHaRecord();
// Records holding only the transport constants (collision diameter to ideal cp) of the
// two alkanes whose equations are tables of their own.
const AlkaneRecord& MethaneTransportRecord();
const AlkaneRecord& EthaneTransportRecord();

class AlkaneEquation : public HelmholtzEquation {
public:
    explicit AlkaneEquation(const AlkaneRecord& record);
    const AlkaneRecord& Record() const { return R; }

    Real Phi0(Real tau, Real delta) const override;
    Real PhiR(Real tau, Real delta) const override;
    Real PhiRDelta(Real tau, Real delta) const override;
    Real Phi0Tau(Real tau, Real delta) const override;
    Real PhiRTau(Real tau, Real delta) const override;
    // T = 0 gives -999 (the property object reports the division by zero).
    Real SatPressure(Real T) const override;
    Real SatLiquidDensity(Real T) const override;
    Real SatVaporDensity(Real T) const override;

private:
    const AlkaneRecord& R;
};

}  // namespace qel::highaccuracy
