// Moist air (AirH2O): dry air with water vapour, per unit amount of dry air. Every
// operation takes three inputs: the pressure, a temperature or enthalpy, and one
// measure of humidity (relative humidity, humidity ratio, wet bulb or dew point).
#pragma once
#include <memory>
#include "properties/basic/gases/AirFluid.h"

namespace qel {

// The known values of a moist-air state in internal units (K, kPa, kJ/kg or kJ/kmol
// of dry air).
struct TPsychState {
    bool HasT = false, HasP = false, HasH = false, HasW = false, HasR = false, HasB = false, HasD = false;
    Extended T = 0, P = 0, H = 0, W = 0, R = 0, B = 0, D = 0;
};

class TAirH2OFluid : public TAirFluid {
public:
    // The substance AirH2O.
    static std::unique_ptr<TFluidObject> InitAirH2OFluid();

    Extended MolarMass() override;
    Extended Temperature(const TPropertyInputs& inputs) override;
    Extended Pressure(const TPropertyInputs& inputs) override;
    Extended Enthalpy(const TPropertyInputs& inputs) override;
    Extended IntEnergy(const TPropertyInputs& inputs) override;
    Extended Entropy(const TPropertyInputs& inputs) override;
    Extended Volume(const TPropertyInputs& inputs) override;
    Extended SpecHeat(const TPropertyInputs& inputs) override;
    Extended Viscosity(const TPropertyInputs& inputs) override;
    Extended Conductivity(const TPropertyInputs& inputs) override;
    Extended WetBulb(const TPropertyInputs& inputs) override;
    Extended DewPoint(const TPropertyInputs& inputs) override;
    Extended HumRat(const TPropertyInputs& inputs) override;
    Extended RelHum(const TPropertyInputs& inputs) override;
    Extended Prandtl(const TPropertyInputs& inputs) override;
    Extended IsentropicIndex(const TPropertyInputs& inputs) override;
    Extended VolExpCoef(const TPropertyInputs& inputs) override;
    void PlotData(int32_t request, int32_t& n, TPlotValues& values, int32_t& count, std::vector<Extended>& xs,
                  std::vector<Extended>& ys) override;

    // The operations on a sorted state, in internal units; each sets its own
    // message when the state lacks what it needs.
    Extended TemperatureOf(TPsychState s);
    Extended EnthalpyOf(TPsychState s);
    Extended HumRatOf(TPsychState s);
    Extended RelHumOf(TPsychState s);
    Extended WetBulbOf(TPsychState s);
    Extended DewPointOf(TPsychState s);

private:
    // Moist enthalpy of dry-air temperature T with humidity ratio w.
    Extended MixtureEnthalpy(Extended kelvin, Extended w);
    // The two components' share of one transport property.
    Extended TransportMix(const TPropertyInputs& inputs, bool viscosity);
};

}  // namespace qel
