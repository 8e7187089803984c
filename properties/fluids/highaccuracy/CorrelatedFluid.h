// The parents of the high-accuracy fluids whose transport properties are table-driven
// fits: TCorrelatedFluid holds the gas and liquid fits of viscosity and conductivity,
// TRefrigerantHaFluid adds the hard-sphere constants its liquid side uses.
#pragma once
#include <array>
#include "properties/fluids/highaccuracy/HighAccuracyFluid.h"
#include "properties/fluids/kernel/transport/CompressedLiquidTransport.h"

namespace qel {

// The transport record; a negative lower temperature means the fit has no data.
struct TCorrelatedTransport {
    Extended GasConductivityForm = 2;
    Extended GasConductivityTMin = -1, GasConductivityTMax = -1;
    std::array<Extended, 4> GasConductivityCoeffs{};
    Extended LiquidConductivityTMin = -1, LiquidConductivityTMax = -1;
    std::array<Extended, 4> LiquidConductivityCoeffs{};
    // Tens digit: the dilute-gas viscosity form; units digit: 2 for powers of 1/T in the
    // liquid fit, any other for powers of T.
    Extended ViscosityForms = 21;
    Extended GasViscosityTMin = -1, GasViscosityTMax = -1;
    std::array<Extended, 4> GasViscosityCoeffs{};
    Extended LiquidViscosityTMin = -1, LiquidViscosityTMax = -1;
    std::array<Extended, 4> LiquidViscosityCoeffs{};
    // How far above its saturation pressure (in Pc) the rise of the liquid's values with
    // pressure covers the fluid (kernel/transport/CompressedLiquidTransport.h).
    Extended LiquidRiseCovered = transport::CompressedLiquidMaxRise;
};

// The dilute-gas fits of a record at T (K), by their forms (1 for a form that is
// neither 1 nor 2): viscosity in Pa s, conductivity in W/(m K). Ranges are not checked.
Extended DiluteGasViscosityFit(const TCorrelatedTransport& t, Extended T);
Extended DiluteGasConductivityFit(const TCorrelatedTransport& t, Extended T);

class TCorrelatedFluid : public THighAccuracyFluid {
public:
    TCorrelatedFluid(const highaccuracy::HelmholtzEquation& equation, const THighAccuracyTypeData& data,
                     const TCorrelatedTransport& transport);

    // The gas side (quality 0.999 and above, supercritical states included) adds the
    // dense-gas terms to the dilute-gas fits; the liquid side takes the liquid fits.
    Extended Viscosity(const TPropertyInputs& inputs) override;
    Extended Conductivity(const TPropertyInputs& inputs) override;

    TCorrelatedTransport Transport;

protected:
    // Gas-side values in Pa s and W/(m K) at T (K) and density rho (kg/m3); a fault
    // when a fit has no data, T is outside its range or the state is denser than the
    // dense-gas terms go.
    TOutcome<Extended> GasViscosity(Extended T, Extended rho);
    TOutcome<Extended> GasConductivity(Extended T, Extended rho);
    // Whether the state of the last transport flash is on the liquid side.
    static bool LiquidSide();
    // The rise of the liquid fits (made on the saturated liquid) at T (K) and P (kPa)
    // above the saturation pressure; a fault beyond what the rise covers.
    TOutcome<Extended> CompressedLiquidRise(bool conductivity, Extended T, Extended P);
};

struct THardSphereConstants {
    // Close-packed molar volume V0 = h1 + h2 Tr + h3 Tr^2 in cm3/mol.
    std::array<Extended, 3> HardSphereVolumeCoeffs{};
    // Roughness r1 + r2 (Tr - 1); r1 = -999: no liquid conductivity.
    std::array<Extended, 2> ConductivityRoughness{};
};

class TRefrigerantHaFluid : public TCorrelatedFluid {
public:
    TRefrigerantHaFluid(const highaccuracy::HelmholtzEquation& equation, const THighAccuracyTypeData& data,
                        const TCorrelatedTransport& transport, const THardSphereConstants& hardSphere);

    // The liquid side follows the hard-sphere scheme instead of the liquid fits.
    Extended Viscosity(const TPropertyInputs& inputs) override;
    Extended Conductivity(const TPropertyInputs& inputs) override;

    std::array<Extended, 3> HardSphereVolumeCoeffs;
    std::array<Extended, 2> ConductivityRoughness;
};

}  // namespace qel
