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
    // The object of a user fluid registered from a .MHE file (numbered after the built-ins);
    // nullptr with ErrorCode set when its file cannot be read whole.
    static TMartinHouFluid* InitMartinHouUserFluid(int32_t substanceIndex);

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
    // Single-phase viscosity and conductivity from the record's transport elements.
    Extended Viscosity(const TPropertyInputs& inputs) override;
    Extended Conductivity(const TPropertyInputs& inputs) override;
    Extended Prandtl(const TPropertyInputs& inputs) override;
    Extended SurfaceTension(const TPropertyInputs& inputs) override;
    // Diagram data of the property-plot dialog: values of the families of lines and
    // the points of one line, in the user's units.
    void PlotData(int32_t request, int32_t& n, TPlotValues& values, int32_t& count, std::vector<Extended>& xs,
                  std::vector<Extended>& ys) override;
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
    // The driver of Viscosity and Conductivity.
    Extended TransportProperty(bool conductivity, const TPropertyInputs& inputs);
    // Selects the fluid, evaluates the state for wanted and returns its entry.
    Extended StateValue(int32_t wanted, const TPropertyInputs& inputs, bool checking);
    // cp, refused under the name of the property asked for (SpecHeat, IsentropicIndex).
    Extended SpecHeatAs(const char* property, const TPropertyInputs& inputs);
};

}  // namespace qel
