// The property objects of the alkanes with the modified Benedict-Webb-Rubin equation
// (Propane_ha, Isobutane, n-Butane_ha), and their common parent, which holds the
// alkanes' record of constants (triple point, ancillaries, transport, equation).
#pragma once
#include <array>
#include "properties/fluids/highaccuracy/HighAccuracyFluid.h"
#include "properties/fluids/kernel/highaccuracy/AlkaneEquation.h"

namespace qel {

class TAlkaneFluid : public THighAccuracyFluid {
public:
    // number: the substance the object is made for.
    TAlkaneFluid(int32_t number, const highaccuracy::HelmholtzEquation& equation,
                 const highaccuracy::AlkaneRecord& record);

    // The kinetic-theory correlations of the record, for gas and liquid alike.
    Extended Viscosity(const TPropertyInputs& inputs) override;
    Extended Conductivity(const TPropertyInputs& inputs) override;

    Extended TripleTemperature = 0;    // K
    Extended TriplePressure = 0;       // MPa
    Extended TripleLiquidDensity = 0;  // mol/L
    Extended TripleVaporDensity = 0;   // mol/L
    Extended CollisionDiameter = 0, EpsilonOverK = 0, DiluteViscosityFactor = 0;
    Extended VaporDensityExponent = 0;
    std::array<Extended, 5> VaporPressureCoeffs{};
    Extended VaporPressureExponent = 0;
    std::array<Extended, 6> VaporDensityCoeffs{};
    std::array<Extended, 7> LiquidDensityCoeffs{};
    std::array<Extended, 4> InitialViscosityCoeffs{};
    std::array<Extended, 7> ExcessViscosityCoeffs{};
    std::array<Extended, 8> ExcessConductivityCoeffs{};
    std::array<Extended, 2> EuckenCoeffs{};
    std::array<Extended, 9> IdealCpCoeffs{};

private:
    const highaccuracy::AlkaneRecord* Record;
};

class TPropaneHaFluid : public TAlkaneFluid {
public:
    TPropaneHaFluid();
    // The factory's constructor; nullptr when memory runs out.
    static TPropaneHaFluid* InitPropaneHaFluid();
};

class TIsobutaneFluid : public TAlkaneFluid {
public:
    TIsobutaneFluid();
    static TIsobutaneFluid* InitIsobutaneFluid();
};

class TNButaneHaFluid : public TAlkaneFluid {
public:
    TNButaneHaFluid();
    static TNButaneHaFluid* InitNButaneHaFluid();
};

}  // namespace qel
