// The built-in ideal gases besides Air: CH4, C2H6, C3H8, C4H10, CO, CO2, H2, H2O,
// N2, NO2, O2, SO2 and NO. Each has its specific heat as a short sum of power terms
// and takes every operation from the ideal-gas family.
#pragma once
#include <memory>
#include "properties/basic/gases/AirFluid.h"

namespace qel {

struct TBuiltinGasData;

class TIdealGasFluid : public TAirFluid {
public:
    explicit TIdealGasFluid(const TBuiltinGasData& gas) : Gas(&gas) {}
    Extended IdealGasEnthalpy(Extended temperature) override;
    Extended IdealGasEntropy(Extended temperature) override;
    Extended Viscosity(const TPropertyInputs& inputs) override;
    Extended Conductivity(const TPropertyInputs& inputs) override;

protected:
    void FitRange(Extended& low, Extended& high) const override;

private:
    const TBuiltinGasData* Gas;
};

// The constructors of the built-in gases, by substance index (4..14, 25, 27).
std::unique_ptr<TFluidObject> InitIdealGasCH4();
std::unique_ptr<TFluidObject> InitIdealGasC2H6();
std::unique_ptr<TFluidObject> InitIdealGasC3H8();
std::unique_ptr<TFluidObject> InitIdealGasC4H10();
std::unique_ptr<TFluidObject> InitIdealGasCO();
std::unique_ptr<TFluidObject> InitIdealGasCO2();
std::unique_ptr<TFluidObject> InitIdealGasH2();
std::unique_ptr<TFluidObject> InitIdealGasH2O();
std::unique_ptr<TFluidObject> InitIdealGasN2();
std::unique_ptr<TFluidObject> InitIdealGasNO2();
std::unique_ptr<TFluidObject> InitIdealGasO2();
std::unique_ptr<TFluidObject> InitIdealGasSO2();
std::unique_ptr<TFluidObject> InitIdealGasNO();

}  // namespace qel
