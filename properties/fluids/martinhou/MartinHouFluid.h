// The property objects of the Martin-Hou refrigerants and blends: each operation
// selects its fluid as the current one, evaluates the state in English units and
// answers in the user's units; the heat capacities and the expansion coefficient
// come from finite differences of the state.
#pragma once
#include <cstdint>
#include "core/functions/FluidObject.h"
#include "properties/fluids/martinhou/MartinHouCaches.h"

namespace qel {

class TMartinHouFluid : public TFluidObject {
public:
    // The object of a built-in substance index (R11 ... R404A); nullptr for any other
    // index or when memory runs out.
    static TMartinHouFluid* InitMartinHouFluid(int32_t substanceIndex);

    Extended IsIdealGas() override { return 0; }
    Extended MolarMass() override { return MolarWeight; }
    Extended TCrit() override;
    Extended PCrit() override;
    Extended VCrit() override;
    Extended Temperature(const TPropertyInputs& inputs) override;
    Extended Pressure(const TPropertyInputs& inputs) override;
    Extended Enthalpy(const TPropertyInputs& inputs) override;
    Extended IntEnergy(const TPropertyInputs& inputs) override;
    Extended Entropy(const TPropertyInputs& inputs) override;
    Extended Volume(const TPropertyInputs& inputs) override;
    Extended Quality(const TPropertyInputs& inputs) override;
    Extended SpecHeat(const TPropertyInputs& inputs) override;
    Extended IsentropicIndex(const TPropertyInputs& inputs) override;
    Extended VolExpCoef(const TPropertyInputs& inputs) override;
    // cv by a difference of u at constant volume from the state left by the call before.
    virtual Extended Cv(const TPropertyInputs& inputs);

    bool Blend = false;
    int32_t DataSet = 0;
    Extended MolarWeight = 0;
    TMartinHouCoefficients* Coefficients = nullptr;  // owned by MartinHouCoefficientCache
    Extended SigmaTMin = -999, SigmaTMax = -999, Sigma0 = -999, SigmaExponent = -999;

protected:
    // Makes this object's fluid the current one.
    void SelectFluid() const;
    // Selects the fluid, evaluates the state for wanted and returns its entry.
    Extended StateValue(int32_t wanted, const TPropertyInputs& inputs, bool checking);
};

}  // namespace qel
